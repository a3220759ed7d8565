/*
 * Checks the date helpers with GoogleTest: parsing typed day-first dates against a given or
 * clock-derived current year, the S/N validity flag, two-digit display, quoted month-first SQL
 * literals that throw DateConversionError on bad text, month names and picking a date part by
 * index. Table-driven tests loop under SCOPED_TRACE so a failure names its input.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include <string>

namespace orlena {
namespace {

// Converts to std::string so EXPECT_EQ compares against plain char literals and prints readable
// failures.
std::string Utf8(const QString &text)
{
    return text.toStdString();
}

TEST(ParseDateText, ReadsTheShortFormatAndItsVariants)
{
    struct Case {
        const char *text;
        QDate expected;
    };
    // Slash, dash and dot all separate fields, and padding spaces are ignored. A one-digit year
    // "5" reads as 2005, and "15/08" with no year takes the passed year 2026.
    const Case cases[] = {
        {"05/01/24", QDate(2024, 1, 5)},
        {"5/1/24", QDate(2024, 1, 5)},
        {" 05/01/2024 ", QDate(2024, 1, 5)},
        {"05-01-24", QDate(2024, 1, 5)},
        {"05.01.24", QDate(2024, 1, 5)},
        {" 5/ 1/24", QDate(2024, 1, 5)}, // as a masked edit leaves it
        {"29/02/2000", QDate(2000, 2, 29)},
        {"31/12/1850", QDate(1850, 12, 31)},
        {"1/1/5", QDate(2005, 1, 1)},
        {"15/08", QDate(2026, 8, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDateText(QString::fromUtf8(c.text), 2026), c.expected);
    }
}

TEST(ParseDateText, TwoDigitYearsFallFiftyYearsAroundTheCurrentYear)
{
    struct Case {
        int currentYear;
        int typed;
        int expected;
    };
    // The result falls within 50 years below and 49 above the current year: in 2026, 75 gives 2075
    // but 76 gives 2076, which is 50 ahead and so becomes 1976; in 2051, 0 gives 2000, which is 51
    // behind and so becomes 2100.
    const Case cases[] = {
        {2026, 76, 1976}, {2026, 99, 1999}, {2026, 0, 2000},
        {2026, 24, 2024}, {2026, 75, 2075}, {2001, 51, 1951},
        {2001, 50, 2050}, {2001, 0, 2000},  {2050, 0, 2000},
        {2051, 0, 2100},  {2051, 1, 2001},
    };
    for (const Case &c : cases) {
        // Zero-pads to two digits so 0 is typed as "00".
        const QString text = QStringLiteral("01/01/%1").arg(c.typed, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(Utf8(text) + " in " + std::to_string(c.currentYear));
        EXPECT_EQ(ParseDateText(text, c.currentYear), QDate(c.expected, 1, 1));
    }
}

TEST(ParseDateText, RejectsWhatIsNotADate)
{
    // Impossible days, zero or out-of-range fields, three- or five-digit years, mixed separators,
    // extra or empty fields and year 0000 all fail.
    const char *const texts[] = {
        "31/02/24", "29/02/23", "00/01/24", "05/13/24", "05/00/24", "  /  /  ",
        "",         "abc",      "05",       "05/01/024", "05/01/20245", "123/01/24",
        "05/01-24", "05/01/24/1", "05//24",  "5/1/2x",   "05/01/",     "05/01/0000",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseDateText(QString::fromUtf8(text), 2026).has_value());
        EXPECT_EQ(Utf8(IsDateText(QString::fromUtf8(text))), "N");
    }
}

TEST(ParseDateText, UsesTheYearOfTheClock)
{
    // Expectations come from the same clock, so the test holds in any year.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(ParseDateText(QStringLiteral("15/08")), QDate(year, 8, 15));
    const QString typed = QStringLiteral("01/01/%1").arg(year % 100, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(ParseDateText(typed), QDate(year, 1, 1));
    EXPECT_EQ(Utf8(IsDateText(QStringLiteral("05/01/24"))), "S");
}

TEST(ShortDateText, IsDayMonthTwoDigitYear)
{
    EXPECT_EQ(Utf8(ShortDateText(QDate(2024, 1, 5))), "05/01/24");
    EXPECT_EQ(Utf8(ShortDateText(QDate(1999, 12, 31))), "31/12/99");
    // An invalid QDate formats as empty text.
    EXPECT_EQ(Utf8(ShortDateText(QDate())), "");
}

TEST(SqlDate, IsMonthFirstAndQuoted)
{
    // Day and month swap places; the long form widens the year to four digits.
    EXPECT_EQ(Utf8(SqlDateLong(QStringLiteral("05/01/24"))), "'01/05/2024'");
    EXPECT_EQ(Utf8(SqlDateShort(QStringLiteral("05/01/24"))), "'01/05/24'");
    EXPECT_EQ(Utf8(SqlDateLong(QStringLiteral(" 25/3/1999 "))), "'03/25/1999'");
    EXPECT_EQ(Utf8(SqlDateShort(QStringLiteral("25/3/1999"))), "'03/25/99'");
}

TEST(SqlDate, ThrowsForATextThatIsNotADate)
{
    // Both converters share the same failure checks through function pointers.
    for (const auto convert : {&SqlDateLong, &SqlDateShort}) {
        try {
            convert(QStringLiteral("31/02/24"));
            ADD_FAILURE() << "no DateConversionError";
        } catch (const DateConversionError &error) {
            // The message quotes the rejected text.
            EXPECT_EQ(std::string(error.what()), "'31/02/24' não é uma data válida");
        }
        EXPECT_THROW(convert(QStringLiteral("  /  /  ")), DateConversionError);
    }
}

TEST(MonthName, NamesEveryMonth)
{
    const char *const names[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",
                                 "Maio",    "Junho",     "Julho",    "Agosto",
                                 "Setembro", "Outubro",  "Novembro", "Dezembro"};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Day 28 exists in every month, February included.
        EXPECT_EQ(Utf8(MonthName(QDate(2024, month, 28))), names[month - 1]);
    }
    EXPECT_EQ(Utf8(MonthName(QDate())), "");
}

TEST(DatePart, PicksDayMonthOrYear)
{
    const QDate date(2024, 3, 25);
    EXPECT_EQ(DatePart(1, date), 25);
    EXPECT_EQ(DatePart(2, date), 3);
    EXPECT_EQ(DatePart(3, date), 2024);
    // Indices outside 1 to 3 yield -1.
    EXPECT_EQ(DatePart(0, date), -1);
    EXPECT_EQ(DatePart(4, date), -1);
}

} // namespace
} // namespace orlena
