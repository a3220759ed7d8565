#pragma once
// Commissions of the professionals: the report of what one professional performed over a range
// of cash sessions ("RELATÓRIO DE VENDA - COMISSÃO SOBRE SERVIÇO"), and the corrections of the
// service rows behind it (cell edits, deletions, releasing and holding a commission). Free of
// widgets: the screens and `orlena-admin report commissions` call these.
#include "common/money.h"
#include "data/session.h"
#include "platform/dberror.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace orlena {

// The commission types the comanda closing writes on a sale line's SERVICO row.
inline constexpr int ReleasedCommission = 1; // paid in cash, cheque or other means
inline constexpr int HeldCommission = 7;     // sold on the client's account ("Pend C/C")
inline constexpr int CardCommission = 9;     // paid by credit or debit card

enum class CommissionKind {
    Typed,   // "0-Informar Percentual": the percentage typed on the screen
    Product, // "1-Utilizar o informado no cadastro do produto": each row's own COMISSAO
};

enum class PaymentFilter {
    All,  // "Todos tipos de pagamentos": types 1, 7 and 9
    Card, // "Serv pago C/Cartão Cred/Deb": type 9
    Cash, // "Serv pago C/Din/Che/Outros": types 1 and 7
};

// The choices of the report screen, as read from its fields.
struct CommissionChoice {
    int firstCash = 0;
    int lastCash = 0;
    int staffCode = 0;
    CommissionKind kind = CommissionKind::Typed;
    double percent = 0;
    PaymentFilter payments = PaymentFilter::All;
    double fee = 3.5;                           // card fee in percent
    QString feeText = QStringLiteral("3,5");    // as typed, for the header
};

// A number typed in a field of the screen (decimal comma, a point read as the comma); a text
// that is not a number reads as 0, as the fields then show "0".
double TypedNumber(const QString &text);

// One entry of the "Atendente" list: the code in five digits, a blank and the name.
QString StaffEntry(int code, const QString &name);
// Every professional's entry, in code order.
QStringList StaffEntries(const QSqlDatabase &main);

// The payment text of a commission type: "Din/Ch/Out", "Pend C/C" or "Cart Deb/Cre".
QString PaymentText(int type);

struct CommissionLine {
    int id = 0;
    int cash = 0;
    QDate date;
    int control = 0;    // CONTROLE, the sale number ("Nota")
    QString comanda;    // COMANDA ("O.Serv")
    int client = 0;
    QString clientName; // the client's name, empty when no client has that code
    QString serviceCode;
    QString serviceName;
    int type = 0;
    Money gross;        // VALOR
    Money cost;         // the CUSTO of the line's own service; 0 when no product has that code
    Money net;          // the gross less the card fee, except for type 1
    double percent = 0; // P
    Money commission;   // 0 for a held row (type 7)
    QString payment;    // PaymentText(type)
};

// The figures of one line: net N = G for type 1, else G − G × fee / 100 (rounded to the cent
// as printed); commission K = N × P / 100 of the unrounded net, rounded likewise, and 0 for
// type 7.
void ComputeCommission(CommissionLine &line, double fee);

struct CommissionSheet {
    CommissionChoice choice;
    QString staffEntry; // StaffEntry of the professional
    QList<CommissionLine> lines;
    Money totalGross;      // the sums of the figures as printed
    Money totalNet;
    Money totalCommission;
    Money rent;            // VENDEDOR.ALUGUEL
    Money vouchers;        // the balance of every voucher of the professional, of any date
};

// The lines of the chosen professional and sessions, in session order (rows of one session in
// the order they were recorded), with their figures and totals. Throws StaffNotFound, DbError.
CommissionSheet ReadCommissions(const QSqlDatabase &main, const CommissionChoice &choice);

// The page report (Letter) of that sheet, and its lines for a spreadsheet with the totals after
// them.
report::Output CommissionReport(const QSqlDatabase &main, const CompanyValues &company, const CommissionChoice &choice);

// --- Corrections of the service rows ----------------------------------------------------------

// A row of the edit grid: a sale line of type 1 or 7.
struct ServiceRow {
    int id = 0;
    QDate date;
    int control = 0;
    QString serviceName;
    Money value;
    int type = 0;
    // LIBERADO: "SIM" when the commission is released (type 1), else "NAO".
    QString released() const;
};

// The released and held rows (types 1 and 7) of the professional in the sessions, as the edit
// grid shows them; card rows are not offered.
QList<ServiceRow> EditableServiceRows(const QSqlDatabase &main, int firstCash, int lastCash, int staffCode);
// The row as stored now; std::nullopt when it is gone.
std::optional<ServiceRow> ReadServiceRow(const QSqlDatabase &main, int id);

// A correction that could not be stored, in the operator's words; the row stays as it was.
class ServiceRowRefused : public DbError {
public:
    using DbError::DbError;
};

// The columns of the grid an operator may change.
enum class ServiceColumn { Date, Control, ServiceName, Value, Type };

// Stores a value typed in a cell of the row: a date dd/mm/yy, a whole sale number or type, an
// amount with the decimal comma, a name that fits its column. Throws ServiceRowRefused for a
// value that cannot be read or a row that is gone; ValueTooLong, DbError otherwise. Returns the
// row as stored.
ServiceRow ChangeServiceRow(const QSqlDatabase &main, int id, ServiceColumn column, const QString &typed);

// Deletes the row; ServiceRowRefused when it was gone already.
void DeleteServiceRow(const QSqlDatabase &main, int id);

// Releases a held commission (type 7 becomes 1) or holds a released one (1 becomes 7), from the
// type the operator sees: when another desk changed the row meanwhile nothing is written and
// ServiceRowRefused says so. Other types are left alone. Returns the row as stored.
ServiceRow ToggleRelease(const QSqlDatabase &main, const ServiceRow &shown);

} // namespace orlena

// A year's sheet holds some ten thousand lines: the list grows by moving its memory, not line by
// line (each member moves as bytes: texts, dates, cents and numbers).
Q_DECLARE_TYPEINFO(orlena::CommissionLine, Q_RELOCATABLE_TYPE);
