#pragma once
// The reports over a range of cash sessions or one session: the period turnover by payment
// method, the day's sales by receipt, and the expenses grouped by session. Rules only, free of
// widgets: rows as plain values and the page reports the screens preview and
// `orlena-admin report` writes.
#include "common/money.h"
#include "data/session.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>

namespace orlena {

// The notice for a range whose last session is below its first.
QString ReversedRangeText();
// The notice for a session field left empty.
QString MissingSessionText();

// --- Period turnover -------------------------------------------------------------------------

// One session of the turnover: what its payments took in by method 1 to 7 and "Outros" (codes
// above 7 and prefixes that are no number).
struct TurnoverLine {
    int session = 0;
    QDate date; // EMISSAO of its last payment in DUPLICATA order
    std::array<Money, 8> amounts;
    Money total() const;
};

// The sessions from `first` to `last` whose payments add up to something, in session order,
// read with one statement over the range however wide it is. The amount is VALOR alone.
QList<TurnoverLine> TurnoverLines(const QSqlDatabase &main, int first, int last);

// "0N" + the first ten characters of the name of method N (just "0N" without one), N = 1 … 7.
QStringList TurnoverMethodTitles(const QSqlDatabase &main);

// "RELATÓRIO DE VENDAS - POR PERIODO DE CAIXA", Letter landscape. `first` <= `last`.
report::Output TurnoverReport(const QSqlDatabase &main, const CompanyValues &company, int first, int last);

// --- Day's sales by receipt ------------------------------------------------------------------

struct SaleReceipt {
    int number = 0; // NOTA
    QDate date;
    QString client;
    Money amount;
};

// The receipts (FATURA) of one session in receipt order.
QList<SaleReceipt> SessionReceipts(const QSqlDatabase &main, int session);

// "RELATÓRIO DE VENDA", Letter portrait.
report::Output DaySalesReport(const QSqlDatabase &main, const CompanyValues &company, int session);

// --- Expenses --------------------------------------------------------------------------------

struct ExpenseRow {
    int session = 0;
    QDate date;
    QString history;
    Money amount;
};

// The expenses (DESPLOJA) of the sessions from `first` to `last`, by session and as recorded.
QList<ExpenseRow> ExpensesOfSessions(const QSqlDatabase &main, int first, int last);

// "Controle de Despesas", Letter portrait: one group per session that has expenses.
report::Output ExpenseReport(const QSqlDatabase &main, const CompanyValues &company, int first, int last);

} // namespace orlena
