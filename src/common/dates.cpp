/*
 * Converts between typed date texts and QDate values. ParseDateText splits the day, the month and
 * an optional year on a single separator, checks each part with ReadDatePart, widens two digit
 * years with ExpandTwoDigitYear and leaves impossible days for QDate to reject. The S/N test and
 * the SQL literal routines all go through it, and the SQL ones throw through DateOrThrow. The
 * remaining routines format an already valid QDate or take it apart.
 */
#include "common/dates.h"

#include <QStringList>

namespace orlena {

QString NotADateMessage(const QString &text)
{
    return QStringLiteral("'") + text + QString::fromUtf8("' não é uma data válida");
}

namespace {

// A date part as typed: blanks around it are tolerated (masked edits leave them), but it
// must hold at least one digit and nothing but digits.
std::optional<int> ReadDatePart(const QString &part, int minDigits, int maxDigits)
{
    // The width is checked after trimming, so " 05" counts as two digits, and an empty or
    // all-blank part fails the minimum of one.
    const QString digits = part.trimmed();
    if (digits.size() < minDigits || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Two digit years fall in the hundred years that start 50 years before the current year.
int ExpandTwoDigitYear(int year, int currentYear)
{
    // With current year 2024 the window starts at 1974: year 80 gives 1980, while year 30 gives
    // 1930, which lies before the window and so becomes 2030.
    const int windowStart = currentYear - 50;
    int expanded = windowStart / 100 * 100 + year;
    if (expanded < windowStart)
        expanded += 100;
    return expanded;
}


QDate DateOrThrow(const QString &text)
{
    // Takes today's year, so the result for a day/month text or a two digit year depends on the
    // date it runs.
    const std::optional<QDate> date = ParseDateText(text);
    if (!date)
        throw DateConversionError(NotADateMessage(text).toStdString());
    return *date;
}

} // namespace

std::optional<QDate> ParseDateText(const QString &text, int currentYear)
{
    const QString trimmed = text.trimmed();
    QChar separator;
    // A separator is chosen by presence alone; repeats of the same one are judged by the part
    // count after the split.
    for (const QChar candidate : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')}) {
        if (trimmed.contains(candidate)) {
            // Mixed separators ("12/05-24") are a typing error, not a date.
            if (!separator.isNull())
                return std::nullopt;
            separator = candidate;
        }
    }
    if (separator.isNull())
        return std::nullopt;

    // Four or more parts ("1/2/3/4") fail here, and an empty part ("12//24") fails in
    // ReadDatePart.
    const QStringList parts = trimmed.split(separator);
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const std::optional<int> day = ReadDatePart(parts.at(0), 1, 2);
    const std::optional<int> month = ReadDatePart(parts.at(1), 1, 2);
    if (!day || !month)
        return std::nullopt;

    int year = currentYear;
    if (parts.size() == 3) {
        const QString yearText = parts.at(2).trimmed();
        // A three digit year fits neither the two digit window nor a full year.
        if (yearText.size() == 3)
            return std::nullopt;
        const std::optional<int> typed = ReadDatePart(yearText, 1, 4);
        if (!typed)
            return std::nullopt;
        year = yearText.size() <= 2 ? ExpandTwoDigitYear(*typed, currentYear) : *typed;
    }

    // QDate yields an invalid date for 31 April or 29 February of a non-leap year, so no calendar
    // check is needed here.
    const QDate date(year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> ParseDateText(const QString &text)
{
    return ParseDateText(text, QDate::currentDate().year());
}

QString ShortDateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yy"));
}

QString IsDateText(const QString &text)
{
    return ParseDateText(text) ? QStringLiteral("S") : QStringLiteral("N");
}

QString SqlDateLong(const QString &dateText)
{
    return QLatin1Char('\'') + DateOrThrow(dateText).toString(QStringLiteral("MM/dd/yyyy"))
        + QLatin1Char('\'');
}

QString SqlDateShort(const QString &dateText)
{
    return QLatin1Char('\'') + DateOrThrow(dateText).toString(QStringLiteral("MM/dd/yy"))
        + QLatin1Char('\'');
}

QString MonthName(const QDate &date)
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",
                                        "Maio",    "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",  "Novembro", "Dezembro"};
    if (!date.isValid())
        return QString();
    // A valid date has a month from 1 to 12, so the index stays within the twelve names.
    return QString::fromLatin1(names[date.month() - 1]);
}

int DatePart(int which, const QDate &date)
{
    switch (which) {
    case 1:
        return date.day();
    case 2:
        return date.month();
    case 3:
        return date.year();
    default:
        return -1;
    }
}

QString WrongDateText()
{
    return QStringLiteral("|        Data Incorreta....       |");
}

} // namespace orlena
