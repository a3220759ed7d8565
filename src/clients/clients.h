#pragma once
// Clients (CLIENTES): the registry's rules, free of widgets. Several columns carry a meaning other
// than their name (FAX is the main telephone, DEPEN1 the mobile, DEPEN3 / DEPEN4 the birthday),
// and every part of the program relies on the same meanings.
#include "data/coded.h"
#include "platform/connections.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orlena {

inline constexpr CodedTable ClientTable{"CLIENTES", "CODIGO"};

// Columns typed in capitals (name, address, city, state, postal code) and the one in small
// letters (EMAIL).
bool ClientColumnIsUpperCase(const QString &column);
bool ClientColumnIsLowerCase(const QString &column);

// The memo a new client starts with: seven lines of preferences to fill in.
QString NewClientMemo();

// A birthday day or month as typed, the way the registry rewrites it on leaving the field: two
// digits ("5" -> "05"); empty when it is no whole number; "00" with `exceeded` when it is beyond
// the days of a month (31) or the months of a year (12), or below zero.
struct BirthdayPart {
    QString text;
    bool exceeded = false;
};
BirthdayPart BirthdayDay(const QString &typed);
BirthdayPart BirthdayMonth(const QString &typed);
// The notices the registry shows for those.
QString DayExceededText();
QString MonthExceededText();

// A client's columns with the registry's rules applied: capitals where the registry types
// capitals, EMAIL in small letters, the birthday as two digits. Throws std::invalid_argument
// for a column the registry does not edit, or a birthday day or month out of range.
ColumnValues ClientWithRules(const ColumnValues &columns);

// Creates the client with that code, as the registry does when a new code is confirmed, with
// `columns` as given. A photograph left under the code (of a client deleted before) goes in the
// same act. Throws CodeTaken when the code is on file (the photograph then stays), DbError.
void CreateClient(Connections &connections, int code, const ColumnValues &columns);
// Deletes the client with that code and the client's photograph together: both go, or, when
// either cannot, neither does. Its history and accounts stay. False when there was no such
// client. Throws DbError.
bool DeleteClient(const QSqlDatabase &main, int code);

// Creates clients in one transaction, each as the registry creates one: the next free code
// (highest + 1, in the order given), a new ID, the memo template unless MEMO is given, and the
// rules of ClientWithRules. Either all are stored or none (a text too long for its column, a
// birthday out of range ...). When another desk takes one of the codes meanwhile, the whole
// creation starts again with fresh codes. Returns the codes given, in order. Throws DbError.
QList<int> CreateClients(Connections &connections, const QList<ColumnValues> &clients);

} // namespace orlena
