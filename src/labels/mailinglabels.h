#pragma once
// Address labels for letters to clients, three across on Letter sheets: name, street, city with
// state, postal code. The mailing list picks all clients, the clients of a birthday month or one
// client; the return list the clients whose service history falls due inside a period.
#include "report/output.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <array>

namespace orlena {

// EtiHist.INI, line 1: the height of a row of labels in pixels; 100 when the file is missing or
// the line is no whole number above zero.
QString LabelHeightPath();
inline constexpr int DefaultLabelHeight = 100;
int ReadLabelHeight();
// The height a size field's text stands for: the text (trimmed) when it is a whole number above
// zero, else "100".
QString LabelHeightText(const QString &typed);
// Writes the height as the file's only line. False with the reason in *error.
bool WriteLabelHeight(const QString &heightText, QString *error = nullptr);

// One address label as printed.
struct AddressLabel {
    QString name;
    QString street;
    QString city;
    QString state;
    QString postalCode;
    // Line 3: city, two blanks, state.
    QString cityLine() const { return city + QStringLiteral("  ") + state; }
    bool operator==(const AddressLabel &) const = default;
};
using AddressLabelRow = std::array<AddressLabel, 3>;

enum class MailingFilter { All, BirthdayMonth, Client };
// The mailing list's clients in capitals, by code. `value` is the birthday month (1 to 12) or
// the client code.
QList<AddressLabel> MailingClients(const QSqlDatabase &main, MailingFilter filter, int value);
// The value field's number: its whole number, or 1 when it holds none.
int MailingValue(const QString &typed);

// One label per history row whose validity date lies in the period (both days included), in
// the order of those dates, with the client's address as stored. A client no longer on file
// gets an empty label.
QList<AddressLabel> ReturnClients(const QSqlDatabase &history, const QSqlDatabase &main, const QDate &from,
                                  const QDate &to);

// Three labels a row, the last label repeated to fill the last row.
QList<AddressLabelRow> AddressLabelRows(const QList<AddressLabel> &labels);
report::LabelSheet AddressLabelSheet(const QList<AddressLabelRow> &rows, int height, const QString &name);
// The sheet and, for a spreadsheet, one line per label printed.
report::Output AddressLabels(const QList<AddressLabel> &labels, int height, const QString &name);

} // namespace orlena
