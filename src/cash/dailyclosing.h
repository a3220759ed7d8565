#pragma once
// "Fechamento do Caixa": what one cash session took in, split by payment method, with its
// discounts, opening amount, expenses and the receivables settled in it; as the 40-column text
// of the mini printer and as the 80-column page form. Rules only, free of widgets: the figures
// are read once and both forms, the spreadsheet rows and `orlena-admin report daily-closing` are
// made from them.
#include "common/money.h"
#include "data/session.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace orlena {

// A session number typed in a session field: a whole number, or nothing (an empty field,
// letters, a number too large for a session).
std::optional<int> SessionNumberOf(const QString &text);
// The daily closing's rule for its field: anything that is not a whole number is session 0.
int SessionNumberOrZero(const QString &text);

struct ClosingMethod {
    int code = 0;  // FORMAPAGA.CD
    QString name;  // NOME
    Money total;   // VALOR + JUROS of the session's payments whose DUPLICATA starts with the code
};

struct ClosingExpense {
    QString history;
    Money amount;
};

struct SettledReceivable {
    QString duplicata;
    QDate dueDate;
    Money amount; // VALOR3 (VALOR when VALOR3 is 0) + JUROS
};

struct ClosingItem {
    QString receipt;   // NFISCAL
    QString comanda;   // COMANDA
    QString code;      // CODIGO
    QString product;   // the product's name, or HISTORICO for a line without code; 30 characters
    QString staff;     // VENDEDOR
    double quantity = 0; // SAIDA
    double price = 0;    // VALOR
    Money total;         // SAIDA × VALOR, to the cent
};

// The figures of one session, every total in cents.
struct DailyClosing {
    int session = 0;
    QString dateText;          // the session's date as dd/mm/yy: its CONTDATA row, else its first posting
    Money opening;             // O: ABERTURA of its CONTDATA row, 0 without one
    QList<ClosingMethod> methods; // every payment method, in the order they were recorded
    Money sales;               // T: the sum of the methods
    Money discounts;           // X: SERVICO rows of TIPO 6
    QList<ClosingExpense> expenses;
    Money expenseTotal;        // E
    QList<SettledReceivable> settled;
    Money settledTotal;        // R
    QList<ClosingItem> items;  // page form only: the postings with a receipt number
    Money itemTotal;

    Money withOpening() const { return sales + opening; }
    Money grandTotal() const { return sales + opening + settledTotal - expenseTotal; }
};

// Reads the session's figures in one snapshot of the database, so that a comanda closed at the
// same moment is either wholly in them or not at all. Nothing is written: two desks can run it
// together, and while comandas are being closed. `items`: also read the item list of the page
// form. Throws DbError.
DailyClosing ReadDailyClosing(const QSqlDatabase &main, int session, bool items = true);

// The 40-column text, line by line, as the mini printer prints it; `pitchCode` (the printer's
// normal-pitch code) starts the first line.
QStringList DailyClosingText(const DailyClosing &closing, const CompanyValues &company,
                             const QString &pitchCode = QString());

// "Movimento do Caixa - Não Fiscal", the 80-column page form on Letter paper.
report::Report DailyClosingPages(const DailyClosing &closing, const CompanyValues &company);

// Both forms of a session: the page form, its rows (items, payment methods, totals) for a
// spreadsheet, and the 40-column text without a pitch code.
report::Output DailyClosingReport(const QSqlDatabase &main, const CompanyValues &company, int session);

// SQL that reads an amount column as whole cents, rounded half away from zero as the amount
// reads (a missing amount is 0): the sums of the cash reports are made by the server, cent by
// cent, without reading every posting.
QString CentsSql(const QString &column);

} // namespace orlena
