#include "common/money.h"

#include <gtest/gtest.h>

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
