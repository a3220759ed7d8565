#pragma once
// The stock card read back: the entries and the issues of a period, and one product's movement
// card with its opening and running balance. Each builds its lines as plain values and the
// Letter page report the screens preview and `orlena-admin report` writes.
#include "common/money.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace orlena {

// Refuses a period whose end comes before its start (InputRefused with the reason).
void CheckPeriod(const QDate &from, const QDate &to);

// One line of the entries or the issues list.
struct StockListLine {
    QString code;
    QDate date;
    QString product; // the product's name; empty when no product has the code
    QString history;
    double quantity = 0;
    std::optional<Money> value; // the unit value recorded with the movement
    QVariant invoice;           // NFISCAL
};

// Entries (ENTRADA not 0) dated from `from` to `to`, by date and then as recorded.
QList<StockListLine> StockEntryLines(const QSqlDatabase &main, const QDate &from, const QDate &to);
// The issues list's code as typed: a whole number is written with six digits ("12" -> "000012"),
// anything else is trimmed; empty means every product.
QString IssueCodeText(const QString &typed);
// Issues (SAIDA not 0) dated from `from` to `to`, of the product `code` (IssueCodeText; empty: all),
// by date and then as recorded.
QList<StockListLine> StockIssueLines(const QSqlDatabase &main, const QDate &from, const QDate &to,
                                     const QString &code);

// "Controle de Estoque - Relatorio de Entradas" / "... de Saidas". The period is checked first.
report::Output StockEntriesReport(const QSqlDatabase &main, const CompanyValues &company, const QDate &from,
                                  const QDate &to);
report::Output StockIssuesReport(const QSqlDatabase &main, const CompanyValues &company, const QDate &from,
                                 const QDate &to, const QString &typedCode);

// One product's movement card.
struct MovementCardLine {
    QDate date;
    QVariant invoice; // NFISCAL; 0 when the row has none
    QString history;
    double entry = 0;
    double issue = 0;
    double balance = 0; // the running balance after this line
};
struct MovementCard {
    QString code;
    std::optional<QString> productName; // std::nullopt when no product has the code
    double opening = 0;                 // every movement dated before the period, or undated
    QList<MovementCardLine> lines;      // the period's movements by date, then as recorded
};
MovementCard LoadMovementCard(const QSqlDatabase &main, const QString &code, const QDate &from, const QDate &to);

// "Controle de Estoque - Ficha de Movimento". The period is checked first.
report::Output MovementCardReport(const QSqlDatabase &main, const CompanyValues &company, const QString &code,
                                  const QDate &from, const QDate &to);

// "##,##0.0": how the stock reports print a quantity.
QString QuantityText(double quantity);

} // namespace orlena
