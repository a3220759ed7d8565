#pragma once
// The printed lists of what clients owe: every client's debt ("Listagem de Debito", which also
// keeps each debt in CLIENTES.LIMITE), one client's account statement in 80 or 40 columns, and
// the titles of a period by payment method and salesperson. Rules only, free of widgets: the
// screens, the print preview and `orlena-admin report` show the same rows.
#include "common/money.h"
#include "data/session.h"
#include "finance/receivables.h"
#include "finance/titlelisting.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace orlena {

// --- Client debts ---------------------------------------------------------------------------

struct ClientDebt {
    int code = 0;   // CODIGO
    QString name;   // NOME
    QString phone;  // FAX, the main telephone
    Money debt;     // what the client owes; below 0 when the credits exceed the debits
};

// Every client's debt from its RECARQ rows: a row with issue, due and settlement dates (a counter
// title settled at the closing) counts for nothing; otherwise a settled row lowers the debt by its
// amount, an open row with an issue date raises it, any other row changes nothing. Rows of a code
// no client has are passed over. The debts are added up here and only the results are written,
// each to its client's LIMITE alone and only where it changed, in the caller's transaction: two
// desks running the list at once store the same figures, and an edit another desk makes to a
// client meanwhile stays as it was made. Returns the clients whose debt is not 0, by code.
QList<ClientDebt> StoreClientDebts(const QSqlDatabase &db);

// StoreClientDebts in a transaction of its own (run again when another desk changed one of the
// same clients at that moment).
QList<ClientDebt> ClientDebts(const QSqlDatabase &main);

// An amount as plain number text, with no fixed decimals: 30 -> "30", 12,50 -> "12,5".
QString PlainAmountText(Money amount);

// "Contas a Receber - Relatório de clientes em débito": the debts, stored first as above.
report::Output ClientDebtReport(const QSqlDatabase &main, const CompanyValues &company);

// --- The client's account statement ---------------------------------------------------------

enum class StatementWidth { Columns40, Columns80 };

// The width of "Historico" on the printed statement: longer texts are cut.
inline constexpr int PrintedHistoryWidth = 25;

// The printed statement of a client: a debit line ("Fatura do Titulo " and the title number, or
// the entry's own text) for a row with an issue date that is open, or that is a counter title
// with due and settlement dates; a credit line ("Pag do Titulo " and the number, or the entry's
// text) for a row with a settlement date. In date order, then in the order the rows were stored,
// with the running balance from 0: the order and balance of the account screen.
QList<StatementLine> PrintedStatement(const QSqlDatabase &main, int client);

// The statement print of `client`, 80 columns on a page or 40 columns in the monospace font, under
// the client text "<codeText> - <name>" (codeText as typed; empty: the code). Throws
// AccountRefused(ClientNotFoundText()) for a code no client has.
report::Output ClientAccountReport(const QSqlDatabase &main, const CompanyValues &company, int client,
                                   StatementWidth width, const QString &codeText = QString());

// --- Receivables by payment method ----------------------------------------------------------

enum class ListingOrder { Issue, Due };        // "Emissão", "Vencimento"

struct MethodListingChoice {
    QDate from, to;           // the period, both ends included, of the issue or due date
    QString fromText, toText; // as typed, for the page header
    int staff = 0;            // "Vendedor": 0 every salesperson
    QString method;           // two-digit FORMAPAGA code; empty every method
    ListingOrder order = ListingOrder::Issue;
    SettlementStatus titles = SettlementStatus::All;
};


// The choices of "Tipo": "TT - Todos as formas", then each FORMAPAGA row in table order as its
// code in two digits, "-" and its name. The code travels with the entry (empty for all).
struct MethodEntry {
    QString text;
    QString code;
};
QList<MethodEntry> MethodEntries(const QSqlDatabase &main);

// The titles of the period by the chosen date, of one salesperson and one method when chosen,
// open, settled or all, in the order of that date (then as stored). The title numbers the
// closing writes begin with the method's code: that is how a method's titles are found.
QList<ListedTitle> ReceivablesByMethod(const QSqlDatabase &main, const MethodListingChoice &choice);

// "Contas a Receber - Relatório de Titulos Emitidos" on the page of the title listings: grouped
// whenever the issue date changes from one title to the next (also in due-date order), "TOTAL DO
// DIA" under each group and "TOTAL GERAL" at the end.
report::Output ReceivablesByMethodReport(const QSqlDatabase &main, const CompanyValues &company,
                                         const MethodListingChoice &choice);

} // namespace orlena
