#pragma once
// Vouchers, debits and credits of the professionals (VALES): storing a movement, the balance a
// professional owes ("Saldo Devedor"), the statement from a date and the receipt of a voucher.
// Free of widgets: the two screens and `orlena-admin report staff-statement` call these.
#include "common/money.h"
#include "data/session.h"
#include "platform/dberror.h"
#include "report/output.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace orlena {

// "|      Funcionario Não Localizado...        |": no professional has that code.
class StaffNotFound : public DbError {
public:
    explicit StaffNotFound(int code);
    int code;
};
QString StaffNotFoundText();

// "|   Erro no preenchimento...    |": a movement that cannot be stored as typed.
QString VoucherErrorText();

enum class VoucherKind { Debit, Credit };

// What the kind field holds once left: "C" stays a credit, anything else becomes "D".
QString VoucherKindText(const QString &typed);
// The caption beside the amount: "Debito" or "Credito".
QString VoucherKindCaption(const QString &kindText);

struct Voucher {
    int staffCode = 0;
    QDate date;
    QString history; // HISTORICO, up to 40 characters
    Money amount;
    VoucherKind kind = VoucherKind::Debit;
};

// The movement the fields describe, as typed: the code a whole number, the date dd/mm/yy, the
// amount a number with the decimal comma (a point read as the comma), the kind as
// VoucherKindText reads it. std::nullopt when the code, the date or the amount cannot be read:
// nothing is stored then, and the fields keep what was typed.
std::optional<Voucher> ReadVoucher(const QString &code, const QString &date, const QString &history,
                                   const QString &amount, const QString &kind);

// Stores the movement as one VALES row (the amount in DEBITO for a debit, in CREDITO for a
// credit, the other column left empty), in one transaction that first finds the professional.
// Throws StaffNotFound, ValueTooLong for a history wider than its column, DbError otherwise;
// nothing is stored then.
void StoreVoucher(Connections &connections, const Voucher &voucher);

// The professional's name; StaffNotFound when no professional has that code.
QString StaffNameOrThrow(const QSqlDatabase &main, int code);

// Σ (DEBITO − CREDITO) over every movement of the professional, whatever its date.
Money StaffBalance(const QSqlDatabase &main, int staffCode);
// The statement behind StaffBalance, one "?" for the professional's code, for a statement that
// reads the balance beside other values of the professional.
QString StaffBalanceQuery();
// Its value as StaffBalance gives it.
Money StaffBalanceOf(const QVariant &sum);
// The balance as the screens show it: "0.00" right-aligned in 12 characters.
QString BalanceText(Money balance);

struct StaffStatementLine {
    QDate date;
    QString history;
    Money debit;
    Money credit;
    Money balance; // the running balance after this line
};

struct StaffStatement {
    int staffCode = 0;
    QString staffName;
    QDate from;
    QDate to;       // invalid: up to the last movement
    Money opening;  // Σ (DEBITO − CREDITO) of the movements before `from` (and of any without a date)
    QList<StaffStatementLine> lines;
    Money total;    // the running balance after the last line (the opening when there is none)
};

// The statement of a professional from `from` (and up to `to` when it is a date): the lines in
// date order, movements of one day in the order they were recorded, so that a movement typed
// late still falls on its own date in the running balance. Throws StaffNotFound, DbError.
StaffStatement ReadStaffStatement(const QSqlDatabase &main, int staffCode, const QDate &from, const QDate &to = {});

// "Ficha de Controle de Funcionário" (Letter, portrait) of that statement.
report::Output StaffStatementReport(const QSqlDatabase &main, const CompanyValues &company, int staffCode,
                                    const QDate &from, const QDate &to = {});

// The receipt of a movement (A4, portrait): "R E C I B O", the amount, the company, what it
// refers to, the place and the date as typed, and the professional's name to sign over.
report::Output VoucherReceipt(const CompanyValues &company, const QString &staffName, Money amount,
                              const QString &history, const QString &typedDate);

} // namespace orlena
