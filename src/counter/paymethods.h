#pragma once
// Payment methods (FORMAPAGA) and the administrative fee file (taxaadm.INI): the rules, free of
// widgets. The closing of a comanda offers PaymentMethods() and reads the fee from here.
#include "data/coded.h"

#include <QList>
#include <QString>
#include <optional>

namespace orlena {

inline constexpr CodedTable PaymentMethodTable{"FORMAPAGA", "CD"};

// Code 01 is cash: the closing takes the change out of it.
inline constexpr int CashPaymentCode = 1;

struct PaymentMethod {
    int code = 0;
    QString name;
    QString kind; // BX: "N" current account, "S" settled at once, "C" cards with fees
};

// Every method in code order, as the closing offers them. Throws DbError.
QList<PaymentMethod> PaymentMethods(const QSqlDatabase &main);

// "07": a method code as it is shown and chosen.
QString PaymentCodeText(int code);
// The code a "Codigo" field holds: a whole number of 0 or more; anything else is 0 (no method).
int PaymentCodeOf(const QString &text);

// "N", "S" or "C" (no other settlement kind is stored).
bool IsSettlementKind(const QString &kind);
// The notice for any other BX.
QString SettlementKindMessage();

enum class PaymentSave {
    NoCode,    // the code is not a whole number above 0: nothing stored
    BadKind,   // BX is not N, S or C: nothing stored
    Created,   // a new method with that code
    Updated,   // the method with that code took the changed values
    Unchanged, // the method with that code already holds those values
};

// Stores a method as the screen's "Confirme" does: the method with that code gets the columns of
// `edited` that differ from `loaded` (the values the screen showed for that code; empty when it
// showed none, and then every column is written); a code not on file becomes a new method with
// a new ID. Should another desk store the same new code a moment earlier, its method is updated
// instead of a second one being stored. Throws DbError (ValueTooLong for a name too long).
PaymentSave SavePaymentMethod(Connections &connections, int code, const ColumnValues &loaded,
                              const ColumnValues &edited);

// Creates a method (for a new installation or the demonstration salon). Throws CodeTaken when
// the code is on file, DbError when the kind is not N, S or C or the store fails.
void CreatePaymentMethod(Connections &connections, const PaymentMethod &method);

// The administrative fee of the closing, in percent, from taxaadm.INI in the workstation folder
// (one line, decimal comma: "3,5"). 0 when the file is missing or its line is not a fee from
// 0 to 100.
double ReadAdministrativeFee();
// A fee as typed or stored: a plain decimal number from 0 to 100 (FeeAllowed); none otherwise.
std::optional<double> ParseAdministrativeFee(const QString &text);
// Rewrites the file with the fee field's text as its one line. False with the reason in *error.
bool WriteAdministrativeFee(const QString &fieldText, QString *error = nullptr);
// The fee as the fee field shows it: "3,5", "0".
QString AdministrativeFeeText(double fee);
QString AdministrativeFeePath();

} // namespace orlena
