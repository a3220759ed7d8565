#pragma once
// What clients owe (RECARQ): a client's account statement with its running balance, the manual
// debits and credits typed at the account screen (with the release of a paid comanda's held
// commissions), and the deletion of an entry. Rules only, free of widgets.
#include "common/money.h"
#include "platform/connections.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace orlena {

// An act of the account screen refused before anything was stored; `text` is what the operator
// is shown under "ATENÇÃO".
class AccountRefused : public std::runtime_error {
public:
    explicit AccountRefused(const QString &text);
    QString text;
};

// "|     erro no preenchimento...     |"
QString EntryErrorText();
// "|    O caixa precisa ser aberto...      |"
QString CashMustBeOpenText();
// "         Cliente não Cadastrado            "
QString ClientNotFoundText();

// When the statement is built: it decides which rows are shown and the texts of counter titles.
enum class StatementOccasion {
    ClientChosen,    // leaving "Codigo": every row
    OpenItemsButton, // the open-items button: open items
    AfterEntry,      // after a confirmed entry: open items
    AfterDeletion,   // after a deletion: every row
};

// True for the occasions that show open items only.
bool ShowsOpenItemsOnly(StatementOccasion occasion);

struct StatementLine {
    int id = 0;       // "Cod Lanc"
    QDate date;       // "Data"
    QString history;  // "Historico"
    QDate due;        // "Vencimento"
    Money debit;      // "Débito"
    Money credit;     // "Crédito"
    Money balance;    // "Saldo"
    bool isCredit = false; // a credit line (else a debit line)
};

// Whether a RECARQ row is a title the comanda closing wrote (else an entry typed at the account
// screen): the closing numbers every title it writes (DUPLICATA), entries have none. Told by the
// number, not by the name, so that a client renamed afterwards keeps its titles as titles.
bool IsCounterTitle(const QString &duplicata);

// Puts statement lines in date order, then in the order their rows were stored (ID, a row's
// debit before its credit), and writes the running balance from 0: the order the account screen
// and every printed statement share, however the rows were fetched.
void OrderAndBalance(QList<StatementLine> &lines);

// The client's name; nothing when no client has that code.
std::optional<QString> AccountClientName(const QSqlDatabase &main, int client);

// The client's statement: a debit line for every row with a valid issue date that is a counter
// title or has no settlement, a credit line for every row with a valid settlement date, in date
// order with the running balance from 0. Counter titles are the rows the closing wrote, told by
// their title number (DUPLICATA not empty): a client renamed afterwards keeps them.
QList<StatementLine> ClientStatement(const QSqlDatabase &main, int client, StatementOccasion occasion);

// The open cash session (CONTCAIXA.CAIXA); 0 when the cash is closed.
int OpenCashSession(const QSqlDatabase &main);

// The entry row of the account screen, as typed.
struct EntryInput {
    QString client;  // "Codigo"
    QString date;    // "Data" dd/mm/yy
    QString comanda; // "Cupom/Serv"
    QString history; // "Historico"
    QString dc;      // "D/C": "D" debit, anything else credit
    QString lv;      // "LV": "S" releases the comanda's held commissions
    QString value;   // "Valor"
};

struct StoredEntry {
    int id = 0;        // the new RECARQ row
    int released = 0;  // commission rows released
};

// Stores a manual debit or credit. Every value is checked before anything is written (client
// code a registered client, date a date, value an amount, history fitting its column):
// otherwise AccountRefused(EntryErrorText()) or ClientNotFoundText(). Then, in one transaction,
// the open cash session is read as it is at this moment (closed: AccountRefused(CashMustBeOpenText()),
// nothing stored); with "LV" = "S" the comanda's held commission rows (SERVICO, TIPO 7, CONTROLE
// = the comanda) become TIPO 1 in that session, recorded in the audit trail with what they were;
// and the RECARQ row is stored with its VALOR1.
StoredEntry ConfirmEntry(Connections &connections, const EntryInput &input);

// Deletes the entry whose number is typed, among the rows of `client` (0: no client chosen yet,
// every row). A number that is not a whole number counts as 0 and deletes nothing. The deletion
// and the audit row with the values the entry had are one transaction. True when a row went.
bool DeleteEntry(Connections &connections, int client, const QString &numberText);

} // namespace orlena

#include "report/output.h"

namespace orlena {

// The statement the account screen shows, as a page report and its rows ("Cod Lanc", "Data",
// "Historico", "Vencimento", "Débito", "Crédito", "Saldo"): every entry, or the open items.
// Throws AccountRefused(ClientNotFoundText()) for a code no client has.
report::Output ClientStatementReport(const QSqlDatabase &main, const CompanyValues &company, int client, bool openItems);

// The texts of a statement line in the order of its columns; amounts "0.00" as the grid shows
// them, an empty "Débito" or "Crédito" when the line has none.
QStringList StatementLineTexts(const StatementLine &line);

} // namespace orlena
