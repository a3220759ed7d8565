#pragma once
// The open comandas of the counter: headers (CABMESA) and lines (MESA) shared by every desk.
#include "common/money.h"
#include "platform/connections.h"
#include "platform/dberror.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orlena {

struct ComandaHeader {
    int number = 0;
    int client = 0;
    int attendant = 0;
    Money paid;        // amount already paid (CABMESA.VALOR)
    bool closed = false; // STATUS 1 refuses new lines
};

struct ComandaLine {
    int id = 0;
    QString code;
    QString name;
    double quantity = 0;
    Money price;
    int staff = 0;
    QString returns; // "S" when a return was programmed
    int comanda = 0;  // the comanda it belongs to (MESA.MESA)
};

// One row of the counter's list of open comandas.
struct ComandaListEntry {
    int number = 0;
    QString clientName; // "Nao Declarado" when not on file
};

QList<ComandaListEntry> OpenComandas(const QSqlDatabase &main);
std::optional<ComandaHeader> FindComanda(const QSqlDatabase &main, int number);
QList<ComandaLine> ComandaLines(const QSqlDatabase &main, int number);
// Each line's quantity × price to the cent, and the sum of those: what the receipt adds up.
Money LineTotal(const ComandaLine &line);
Money ComandaTotal(const QList<ComandaLine> &lines);

// What "N" proposes: the highest comanda number + 1, 1 when there is none.
int NextComandaNumber(const QSqlDatabase &main);

// The number was opened at another desk a moment ago: nothing was stored. `next` is free.
class ComandaTaken : public DbError {
public:
    ComandaTaken(int number, int next);
    int next;
};
// Opens comanda `number` for a client and an attendant (1 for either when 0). Throws ComandaTaken.
void OpenComanda(Connections &connections, int number, int client, int attendant);

// A line as typed at the counter.
struct NewLine {
    QString code;
    QString name;
    double quantity = 1; // at most MaxQuantity either way
    Money price;
    int staff = 1;
    bool programReturn = false;
};
// The largest quantity a line takes: 9999,999 (four digits and the three decimals stored).
inline constexpr double MaxQuantity = 9999.999;
// A quantity typed at the counter: a plain decimal number (no exponent, no grouping) of at most
// four integer digits and three decimals.
std::optional<double> ParseQuantity(const QString &text);
enum class AddOutcome { Added, NoComanda, ComandaClosed };
// Adding, deleting and changing lines and the client hold the comanda's header in one
// transaction: while another desk closes the comanda they wait, and then find it gone.

// Adds the line to the comanda; a comanda that is not open (or is closed) gets nothing.
AddOutcome AddLine(Connections &connections, int comanda, const NewLine &line);
// Deletes one line of the comanda; false when the line was gone already. Throws ComandaGone
// when the comanda is.
bool DeleteLine(const QSqlDatabase &main, int comanda, int lineId);
// Throws ComandaGone when the comanda is not there any more (nothing changed).
void ChangeClient(const QSqlDatabase &main, int comanda, int client);
// Deletes an open comanda (its header and every line) in one transaction; nothing is posted.
void DeleteComanda(const QSqlDatabase &main, int comanda);
// The same inside the caller's transaction (the closing removes the comanda it posted).
void DeleteComandaRows(const QSqlDatabase &db, int comanda);
// Headers and lines left without a comanda number by an interrupted desk.
void RemoveDebris(const QSqlDatabase &main);

// "Quem Atendeu o cliente p/ultimo": the last four commission rows of the client, newest
// first, as "dd/mm/yy NAME".
QStringList LastAttendants(const QSqlDatabase &main, int client);

// An item typed at the counter: a product or service by its exact code, or "*" + a kit code.
struct Item {
    QString code;
    QString name;  // the first 30 characters
    Money price;
};
// Typed at the counter: "*" + a kit code (its first 20 characters), a combination of up to four
// products or kits ("/12/*K1/", see FindCombination), or a product code that is a number.
// Anything else is no item.
std::optional<Item> FindItem(const QSqlDatabase &main, const QString &typed);
// A combined line: one unit is an equal share of each part (the closing takes 1/n of each from
// stock), so it is offered at the mean of the parts' prices, named by the parts' names. None
// when a part is not on file or the text is not "/" + parts each followed by "/".
std::optional<Item> FindCombination(const QSqlDatabase &main, const QString &typed);
// The code a lookup handed back: a product (whatever its code), or "*" + a kit.
std::optional<Item> ItemFromLookup(const QSqlDatabase &main, const QString &code);

// The attendant's name whole, as the counter's caption and the return programming show it
// (empty when no staff member has the code).
QString AttendantName(const QSqlDatabase &main, int staff);

// "Controle de Clientes": the notes kept on the client (empty when the client is not on file).
QString ClientMemo(const QSqlDatabase &main, int client);

// The return programmed for a client when a line is launched ("Retornar" = "S").
struct ReturnProgram {
    QDate serviceDate;
    QDate returnDate; // invalid: stored without one
    QString service;
    QString staffName;
    QString observation;
    int client = 0;
};
void ProgramReturn(Connections &connections, const ReturnProgram &program);

// Cancels a closed sale by its closing number, in one transaction: its receivables, stock rows,
// sale header and commission rows, giving back to each product the stock its rows had taken
// (a kit's rows, "*" + kit code or none, took none). False (nothing changed) when no row of a
// sale carries the number.
bool CancelSale(const QSqlDatabase &main, int closingNumber);

} // namespace orlena
