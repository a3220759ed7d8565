#include "common/money.h"

#include "common/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace orlena {
namespace {

TEST(Money, StoredAmountsBecomeTheCentsAPersonReads)
{
    EXPECT_EQ(Money::FromDouble(2.675).cents(), 268);
    EXPECT_EQ(Money::FromDouble(-2.675).cents(), -268);
    EXPECT_EQ(Money::FromDouble(60.3).cents(), 6030);
    EXPECT_EQ(Money::FromDouble(0.1 + 0.2).cents(), 30);
    EXPECT_EQ(Money::FromDouble(1e-15).cents(), 0);
    EXPECT_THROW(Money::FromDouble(1e200), std::domain_error);
}

TEST(Money, HalfCentsOfStoredDoublesRoundAwayFromZero)
{
    // DOUBLE columns hold these just below or above the half cent; a person reads the half.
    struct Case {
        double stored;
        qint64 cents;
    };
    const Case cases[] = {
        {0.005, 1},        {1.005, 101},       {2.675, 268},      {1.115, 112},     {0.015, 2},
        {0.285, 29},       {8.345, 835},       {1234.565, 123457}, {10.075, 1008},  {0.0049999, 0},
        {-0.005, -1},      {-1.005, -101},     {-2.675, -268},    {-0.004, 0},      {0.0, 0},
        {-0.0, 0},         {99.995, 10000},    {0.994999, 99},    {1e-300, 0},      {4.35, 435},
        {999999999.995, 100000000000},         {123456789012.345, 12345678901235},
        {5e13, 5000000000000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::FromDouble(c.stored).cents(), c.cents) << c.stored;
}

TEST(Money, ConversionsGiveWhatTheFormattedTextGives)
{
    // The figures a person reads on screen and paper ("0.00", and factors to six decimals) are
    // the figures computed with: stored amounts, quantities and percentages of many magnitudes.
    for (int i = 0; i < 60000; ++i) {
        const double magnitude = std::pow(10.0, i % 15 - 4);
        const double value = (i % 2 ? -1 : 1) * magnitude * ((i * 7919) % 100003) / 997.0;
        if (std::fabs(value) > 9e13)
            continue;
        const qint64 read = std::llround(RoundCents(value) * 100.0);
        ASSERT_EQ(Money::FromDouble(value).cents(), read) << value;
        const Money m = Money::FromCents(read);
        ASSERT_EQ(m.text(), FormatNumber(QStringLiteral("0.00"), m.toDouble())) << read;
        if (std::fabs(value) <= 1e5) {
            const double factor = ParseNumberText(FormatNumber(QStringLiteral("0.000000"), value)).value_or(0);
            // 1,00 × the factor shows its millionths rounded to the cent.
            ASSERT_EQ(Money::FromCents(100).times(value).cents(), std::llround(RoundCents(factor) * 100.0)) << value;
        }
    }
    // Around the half cent and the tenths beside it, of small and large amounts, where the
    // quick reading of the double hands over to its digits.
    for (const double whole : {0.0, 7.0, 1234.0, 98765432.0, 9876543210.0}) {
        for (int tenth = 30; tenth <= 70; ++tenth) {
            for (const double nudge : {-1e-9, 0.0, 1e-9}) {
                const double value = whole + (tenth / 10.0 + nudge) / 100.0;
                ASSERT_EQ(Money::FromDouble(value).cents(), std::llround(RoundCents(value) * 100.0)) << value;
                ASSERT_EQ(Money::FromDouble(-value).cents(), std::llround(RoundCents(-value) * 100.0)) << -value;
            }
        }
    }
    EXPECT_EQ(Money::FromCents(Money::MaxCents).text(), QStringLiteral("999999999,99"));
    EXPECT_EQ(Money::FromCents(-5).text(), QStringLiteral("-0,05"));
    EXPECT_EQ(Money::FromCents(0).text(), QStringLiteral("0,00"));
}

TEST(Money, FactorsAreReadToSixDecimalsAsWritten)
{
    // 0.1 counts as exactly a tenth, 0.0000005 as a millionth (half away from zero), less as 0.
    EXPECT_EQ(Money::FromCents(1000000).times(0.1).cents(), 100000);
    EXPECT_EQ(Money::FromCents(100000000).times(0.0000005).cents(), 100);
    EXPECT_EQ(Money::FromCents(100000000).times(0.0000004).cents(), 0);
    EXPECT_EQ(Money::FromCents(100000000).times(-0.0000005).cents(), -100);
    EXPECT_EQ(Money::FromCents(10000).percentOf(96.5).cents(), 9650);
    EXPECT_EQ(Money::FromCents(10000).times(1.0000005).cents(), 10000);
    EXPECT_EQ(Money::FromCents(1).times(5e8).cents(), 500000000);
    EXPECT_THROW(Money::FromCents(1).times(2e12), std::domain_error);
}

TEST(Money, DifferencesOfTypedAmountsAreExactlyZero)
{
    // 60,30 paid 20,10 + 40,20, and 0,30 paid 0,10 + 0,20: in doubles neither leaves exactly 0.
    EXPECT_TRUE((Money::FromDouble(60.3) - Money::FromDouble(20.1) - Money::FromDouble(40.2)).isZero());
    EXPECT_TRUE((Money::FromDouble(0.3) - Money::FromDouble(0.1) - Money::FromDouble(0.2)).isZero());
    EXPECT_LT(Money::FromCents(-1), Money());
}

TEST(Money, ParsesTypedAmounts)
{
    struct Case {
        const char *text;
        std::optional<qint64> cents;
    };
    const Case cases[] = {
        {"12,5", 1250}, {"12.5", 1250}, {" -3 ", -300}, {",05", 5}, {"1,005", 101}, {"1,004", 100},
        {"000000000012,00", 1200}, {"999999999,99", Money::MaxCents},
        {"1000000000", std::nullopt}, {"1e200", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {",", std::nullopt}, {"1.234,56", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<Money> m = Money::Parse(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.cents.has_value()) << c.text;
        if (m) {
            EXPECT_EQ(m->cents(), *c.cents) << c.text;
        }
    }
}

TEST(Money, LineTotalsAndPercentagesRoundToTheCent)
{
    EXPECT_EQ(Money::FromCents(201).times(0.5).cents(), 101);
    EXPECT_EQ(Money::FromCents(333).times(1.5).cents(), 500);
    EXPECT_EQ(Money::FromCents(-201).times(0.5).cents(), -101);
    EXPECT_EQ(Money::FromCents(1999).times(3).cents(), 5997);
    EXPECT_EQ(Money::FromCents(10).times(0.1).cents(), 1);
    EXPECT_EQ(Money::FromCents(10000).percentOf(3.5).cents(), 350);
    EXPECT_EQ(Money::FromCents(9650).percentOf(40).cents(), 3860);
    EXPECT_EQ(Money::FromCents(1).percentOf(50).cents(), 1);
    // A percentage of a percentage is rounded once: 0,30 less 5 % is 0,285 (shown 0,29), and
    // half of that is 0,1425 (0,14), not half of 0,29.
    EXPECT_EQ(Money::FromCents(30).percentOf(95, 50).cents(), 14);
    EXPECT_EQ(Money::FromCents(10000).percentOf(96.5, 40).cents(), 3860);
    EXPECT_EQ(Money::FromCents(-30).percentOf(95, 50).cents(), -14);
    EXPECT_EQ(Money::MaxCents, Money::FromCents(Money::MaxCents).percentOf(100, 100).cents());
    EXPECT_EQ(Money::FromCents(123456).text(), QStringLiteral("1234,56"));
    EXPECT_EQ(Money::FromCents(-30).text(), QStringLiteral("-0,30"));
}

} // namespace
} // namespace orlena
