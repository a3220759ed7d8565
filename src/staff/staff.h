#pragma once
// Professionals (VENDEDOR): the registry's rules and the lists other screens choose from, free
// of widgets. The service counter, the appointment book, commissions and vouchers name a
// professional by CODIGO; these functions are how they find one.
#include "data/coded.h"
#include "data/input.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orlena {

inline constexpr CodedTable StaffTable{"VENDEDOR", "CODIGO"};

// What a professional's registry row holds. Names, addresses, cities and states are kept in
// capitals (the staff search relies on it); an invalid date and an absent amount are stored
// as NULL.
struct StaffValues {
    QString name;
    QString address;
    QString city;
    QString state;
    QString postalCode; // CEP
    QString cpf;        // CNPJ
    QString rg;         // ESTADUAL
    QString phone;      // FONE
    QDate admission;
    std::optional<double> salary;
    QString materials;
    std::optional<double> rent; // ALUGUEL: deducted at the closing of a commission period
};
ColumnValues StaffColumnValues(const StaffValues &values);
// A salary or a materials deduction (SALARIO, ALUGUEL) is never below zero: InputRefused naming
// the field by `caption`. Other columns pass.
void CheckStaffAmount(const QString &column, const QVariant &value, const QString &caption);

// Creates the professional with that code, as the registry does when a new code is confirmed.
// Throws CodeTaken when the code is on file already (with the next free code), InputRefused for
// an amount below zero, ValueTooLong when a text does not fit its column, DbError otherwise.
void CreateStaffMember(Connections &connections, int code, const StaffValues &values);
// The same with the columns as given. A photograph left under the code's key (of a professional
// deleted before) goes in the same act.
void CreateStaffMember(Connections &connections, int code, const ColumnValues &columns);
// Deletes the professional with that code together with the photograph: both go or neither does.
// Commissions and vouchers stay. False when there was no such professional. Throws DbError.
bool DeleteStaffMember(Connections &connections, int code);

// One line of the staff lookups.
struct StaffRow {
    int code = 0;
    QString name;
};

// The first `count` professionals by name (what the staff search opens with).
QList<StaffRow> FirstStaffByName(const QSqlDatabase &main, int count = 20);
// The first `count` professionals whose name holds `text` anywhere, ignoring letter case and
// accents (JESS finds JÉSSICA); "%" and "_"
// are letters like any other. An empty text lists the first `count` professionals with a name.
QList<StaffRow> StaffNamesContaining(const QSqlDatabase &main, const QString &text, int count = 25);
// Every professional, by name (the staff list of the service counter).
QList<StaffRow> AllStaff(const QSqlDatabase &main);

// The key of a professional's photograph in FOTOS: 1000000 + code (1000005 for code 5).
qint64 StaffPhotoKey(int code);

} // namespace orlena
