#pragma once
// Date texts: the program's short date format is "dd/mm/yy"; SQL date literals are month-first.
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace orlena {

// Raised by the routines that need a date and were given a text that is not one.
class DateConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a date typed with the short date format: day/month/year with one or two digit day
// and month, two or four digit year (a two digit year falls within 50 years before and after
// the current year), or day/month alone for the current year. Blanks around are ignored.
std::optional<QDate> ParseDateText(const QString &text);
// The same, with the year taken as "current" given explicitly (it decides the century of a
// two digit year and the year of a day/month text).
std::optional<QDate> ParseDateText(const QString &text, int currentYear);

// The notice a date field that holds no date gets: "|        Data Incorreta....       |".
QString WrongDateText();

// What a text that should be a date and is not gets said: "'32/13/26' não é uma data válida".
QString NotADateMessage(const QString &text);

// The date as the program shows it: "dd/mm/yy".
QString ShortDateText(const QDate &date);

// "S" when the text converts to a date with the short date format, "N" otherwise.
QString IsDateText(const QString &text);

// '03/25/2024': month/day/four-digit year in single quotes. Throws DateConversionError.
QString SqlDateLong(const QString &dateText);
// 'mm/dd/yy' in single quotes. Throws DateConversionError.
QString SqlDateShort(const QString &dateText);

// "Janeiro" ... "Dezembro" ("Marco" without cedilla); empty for an invalid date.
QString MonthName(const QDate &date);

// which 1: day, 2: month, 3: year; anything else: -1.
int DatePart(int which, const QDate &date);

} // namespace orlena
