/*
 * Checks the text formatting helpers: FormatNumber's pattern language, FormatNumberRight,
 * PadRight, RepeatText, SqlNumber3, HasRight, ParseNumberText and IsNumberText. Most FormatNumber
 * checks are rows of FormatCase, grouped by topic, and run through the single parameterized test
 * GivesTheExpectedText. The other helpers each have their own test with a local case table inside
 * a SCOPED_TRACE loop, so a failing row names its input. Every check compares UTF-8 std::string,
 * so a failure prints readable text.
 */
#include "common/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace orlena {
namespace {

// Results are compared as UTF-8 std::string so that a failure prints the text itself.
std::string Utf8(const QString &text)
{
    return text.toStdString();
}

// One row of the FormatNumber table. It uses plain C strings so each group can be written as a
// brace-initialized list.
struct FormatCase {
    const char *pattern;
    double value;
    // The text FormatNumber must return. It uses a decimal comma and '.' as the grouping mark. For
    // example, "#,##0.00" with 1234567.891 gives "1.234.567,89".
    const char *expected;
};

// gtest finds this overload by argument-dependent lookup in the same namespace. It prints a
// failing parameter as the call that was made instead of as raw bytes.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << "FormatNumber(\"" << c.pattern << "\", " << c.value << ")";
}

// Has no state of its own. Every case comes from the INSTANTIATE_TEST_SUITE_P groups that follow.
class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

// Some rows in the groups, traced through: 999.999 with "#,##0.00" rounds up to 1000,00 and so
// gains a grouping point. "0000" only sets a minimum digit count, so 123456 stays whole. "#" shows
// 0 as an empty string and 7.5 as "8".
TEST_P(FormatNumberTest, GivesTheExpectedText)
{
    const FormatCase &c = GetParam();
    // The pattern is read as UTF-8, so non-ASCII literals such as "Nº" reach FormatNumber intact.
    EXPECT_EQ(Utf8(FormatNumber(QString::fromUtf8(c.pattern), c.value)), std::string(c.expected));
}

// The patterns receipts and reports use.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatNumberTest, ::testing::Values(
    FormatCase{"0.00", 5, "5,00"},
    FormatCase{"0.00", 1234.5, "1234,50"},
    FormatCase{"##0.00", 0.5, "0,50"},
    FormatCase{"##0.00", 123456.7, "123456,70"},
    FormatCase{"#,##0.00", 1234567.891, "1.234.567,89"},
    FormatCase{"#,##0.00", 999.999, "1.000,00"},
    FormatCase{"#,##0.00", 12.3, "12,30"},
    FormatCase{"#,##0.00", 0, "0,00"},
    FormatCase{"####0.0", 3.25, "3,3"},
    FormatCase{"0000", 12, "0012"},
    FormatCase{"0000", 123456, "123456"},
    FormatCase{"000000", 42, "000042"},
    FormatCase{"#000000", 5, "000005"},
    FormatCase{"#000000", 12345678, "12345678"},
    FormatCase{"#", 0, ""},
    FormatCase{"#", 7.5, "8"},
    FormatCase{"#,##0", 1e15, "1.000.000.000.000.000"},
    FormatCase{"0.00", 1e15, "1000000000000000,00"}));

// '#' decimals disappear when they are trailing zeros, '0' decimals never do; with no
// decimal left the decimal comma goes too.
INSTANTIATE_TEST_SUITE_P(OptionalDigits, FormatNumberTest, ::testing::Values(
    FormatCase{"0.##", 5, "5"},
    FormatCase{"0.##", 5.1, "5,1"},
    FormatCase{"0.##", 5.126, "5,13"},
    FormatCase{"0.0#", 1.5, "1,5"},
    FormatCase{"0.0#", 1.25, "1,25"},
    FormatCase{"0.0#", 2, "2,0"},
    FormatCase{"#.##", 0.5, ",5"},
    FormatCase{".00", 12.5, "12,50"}));

// Half away from zero on the decimal value as written, never on the binary approximation.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatNumberTest, ::testing::Values(
    FormatCase{"0.00", 2.675, "2,68"},   // stored as 2.67499999...
    FormatCase{"0.00", -2.675, "-2,68"},
    FormatCase{"0.00", 1.005, "1,01"},   // stored as 1.00499999...
    FormatCase{"0.00", 9.995, "10,00"},
    FormatCase{"0.0", 0.15, "0,2"},
    FormatCase{"0.00", 0.125, "0,13"},   // an exact half: away from zero, not to even
    FormatCase{"0", 2.5, "3"},
    FormatCase{"0", 0.5, "1"},
    FormatCase{"0", -0.5, "-1"},
    FormatCase{"0.00", 1.0049999999, "1,00"},
    FormatCase{"0.00", 123456789012.345, "123456789012,35"},
    // Only 15 significant digits count: 0.1249999999999999 reads as 0.125.
    FormatCase{"0.00", 0.1249999999999999, "0,13"},
    FormatCase{"0.0000000000000000", 0.1 + 0.2, "0,3000000000000000"}));

// The minus sign goes right before the first digit, and a value shown as zero has none.
INSTANTIATE_TEST_SUITE_P(Signs, FormatNumberTest, ::testing::Values(
    FormatCase{"0.00", -0.004, "0,00"},
    FormatCase{"0.00", -0.0, "0,00"},
    FormatCase{"#", -0.4, ""},
    FormatCase{"#,##0.00", -1234.5, "-1.234,50"},
    FormatCase{"#.##", -0.5, "-,5"},
    FormatCase{"R$ 0.00", -3, "R$ -3,00"}));

// positive;negative;zero — the negative section brings its own sign, an empty section
// falls back to the first one.
INSTANTIATE_TEST_SUITE_P(Sections, FormatNumberTest, ::testing::Values(
    FormatCase{"0.00;(0.00)", -5, "(5,00)"},
    FormatCase{"0.00;(0.00)", 5, "5,00"},
    FormatCase{"0.00;(0.00)", -0.001, "0,00"},
    FormatCase{"0.00;(0.00);'zero'", 0, "zero"},
    FormatCase{"0.00;(0.00);'zero'", -0.001, "zero"},
    FormatCase{"0.00;(0.00);0.0", 0.001, "0,0"},
    FormatCase{"0.00;;'nada'", -5, "-5,00"},
    FormatCase{"0.00;;'nada'", 0, "nada"},
    FormatCase{"#,##0.00;#,##0.00 D", -1500, "1.500,00 D"}));

// Anything that is not a placeholder is text, kept where it stands; quotes protect
// placeholder characters and semicolons.
INSTANTIATE_TEST_SUITE_P(Literals, FormatNumberTest, ::testing::Values(
    FormatCase{"R$ #,##0.00", 1500, "R$ 1.500,00"},
    FormatCase{"0.00 kg", 2.5, "2,50 kg"},
    FormatCase{"'0.#,'0", 5, "0.#,5"},
    FormatCase{"\"Total: \"0", 7, "Total: 7"},
    FormatCase{"'a;b' 0", 5, "a;b 5"},
    FormatCase{"00-00", 1234, "12-34"},
    FormatCase{"00-00", 5, "00-05"},
    FormatCase{"Nº 000", 7, "Nº 007"}));

TEST(FormatNumber, NonFiniteValuesGiveTheirNames)
{
    // Non-finite values ignore the pattern entirely. NaN gives "NAN" and infinities give "INF" or
    // "-INF", even under a grouping pattern.
    EXPECT_EQ(Utf8(FormatNumber(QStringLiteral("0.00"), std::nan(""))), "NAN");
    EXPECT_EQ(Utf8(FormatNumber(QStringLiteral("#,##0.00"), std::numeric_limits<double>::infinity())),
              "INF");
    EXPECT_EQ(Utf8(FormatNumber(QStringLiteral("0"), -std::numeric_limits<double>::infinity())),
              "-INF");
}

TEST(FormatNumber, EmptyPatternShowsTheValueAsIs)
{
    // With no pattern, the value is written in its shortest form with a decimal comma and no
    // grouping. The case below expects 1e20 in exponent form, "1E20".
    EXPECT_EQ(Utf8(FormatNumber(QString(), 2.5)), "2,5");
    EXPECT_EQ(Utf8(FormatNumber(QString(), -0.1)), "-0,1");
    EXPECT_EQ(Utf8(FormatNumber(QString(), 0)), "0");
    EXPECT_EQ(Utf8(FormatNumber(QString(), 1234567)), "1234567");
    EXPECT_EQ(Utf8(FormatNumber(QString(), 1e20)), "1E20");
}

TEST(FormatNumber, HugeValuesKeepAllTheirDigits)
{
    // A value far beyond 64-bit integer range must still be written out in full, not switched to
    // an exponent.
    const QString text = FormatNumber(QStringLiteral("0.00"), 1e300);
    // 1e300 has 301 integer digits, and ",00" adds three more characters, so the expected length
    // is 304.
    EXPECT_EQ(text.size(), 301 + 3);
    EXPECT_TRUE(text.startsWith(QStringLiteral("10000")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("0,00")));
}

// The blanks added equal width minus the text length, capped at 19. For "5,00" (4 characters):
// width 10 gives 6 blanks, width 30 or 23 gives 19, and a width at or below the length gives none.
TEST(FormatNumberRight, PadsOnTheLeftWithAtMostNineteenBlanks)
{
    struct Case {
        const char *pattern;
        int width;
        double value;
        std::string expected;
    };
    // Text wider than the width, such as "1.234,50" for width 4, is never cut. A zero or negative
    // width also leaves the text unchanged.
    const Case cases[] = {
        {"0.00", 10, 5, std::string(6, ' ') + "5,00"},
        {"0.00", 30, 5, std::string(19, ' ') + "5,00"},
        {"0.00", 23, 5, std::string(19, ' ') + "5,00"},
        {"0.00", 4, 5, "5,00"},
        {"#,##0.00", 4, 1234.5, "1.234,50"},
        {"0.00", 0, 5, "5,00"},
        {"0.00", -3, 5, "5,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " width " + std::to_string(c.width));
        EXPECT_EQ(Utf8(FormatNumberRight(QString::fromUtf8(c.pattern), c.width, c.value)), c.expected);
    }
}

TEST(PadRight, PadsOrCutsToWidth)
{
    struct Case {
        const char *text;
        int width;
        std::string expected;
    };
    // The width counts characters, not UTF-8 bytes, so "Ção" gets two blanks for width 5. A width
    // of zero or less gives an empty string. A width of 300 is expected to give 151 characters:
    // the letter and 150 blanks.
    const Case cases[] = {
        {"AB", 4, "AB  "},
        {"ABCDE", 3, "ABC"},
        {"AB", 2, "AB"},
        {"", 3, "   "},
        {"Ção", 5, "Ção  "},
        {"AB", 0, ""},
        {"AB", -1, ""},
        {"A", 300, "A" + std::string(150, ' ')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " width " + std::to_string(c.width));
        EXPECT_EQ(Utf8(PadRight(QString::fromUtf8(c.text), c.width)), c.expected);
    }
}

TEST(RepeatText, RepeatsOrGivesNothing)
{
    // The text is repeated whole. A count of zero or a negative count gives an empty string.
    EXPECT_EQ(Utf8(RepeatText(QStringLiteral("-"), 3)), "---");
    EXPECT_EQ(Utf8(RepeatText(QStringLiteral("ab"), 2)), "abab");
    EXPECT_EQ(Utf8(RepeatText(QStringLiteral("ab"), 1)), "ab");
    EXPECT_EQ(Utf8(RepeatText(QStringLiteral("ab"), 0)), "");
    EXPECT_EQ(Utf8(RepeatText(QStringLiteral("ab"), -2)), "");
}

// Always three decimals with a point and no grouping. Rounding is half away from zero on the
// decimal value, so ±0.0005 becomes ±0.001 and 2.0005 becomes 2.001. A negative value that rounds
// to zero drops its sign.
TEST(SqlNumber3, ThreeDecimalsWithPointAndNoNegativeZero)
{
    struct Case {
        double value;
        const char *expected;
    };
    const Case cases[] = {
        {12.5, "12.500"},
        {-0.25, "-0.250"},
        {0.0005, "0.001"},
        {-0.0005, "-0.001"},
        {-0.0001, "0.000"},
        {0, "0.000"},
        {2.0005, "2.001"}, // stored as 2.000499999...
        {1234567.8915, "1234567.892"},
        {1e15, "1000000000000000.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Utf8(SqlNumber3(c.value)), c.expected);
    }
}

TEST(HasRight, OnlySingleBitsUpTo128AreRights)
{
    // 0b10101010 sets the bits 2, 8, 32 and 128. The loop tests each of the eight single bits from
    // 1 to 128 against it. It also tests them against -1, which has every bit set.
    const int rights = 0b10101010;
    for (int bit = 1; bit <= 128; bit <<= 1) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(Utf8(HasRight(rights, bit)), (rights & bit) ? "S" : "N");
        // Any single bit in range is granted by -1, because all of its bits are set.
        EXPECT_EQ(Utf8(HasRight(-1, bit)), "S");
    }
    // 40 is 32 + 8, so bit 8 is granted and bit 16 is not.
    EXPECT_EQ(Utf8(HasRight(40, 8)), "S");
    EXPECT_EQ(Utf8(HasRight(40, 16)), "N");
    EXPECT_EQ(Utf8(HasRight(0, 1)), "N");
    // Combinations and bits beyond the eight rights never answer "S".
    EXPECT_EQ(Utf8(HasRight(-1, 3)), "N");
    // 256 is outside the eight rights. So even -1, which has that bit set, must answer "N".
    EXPECT_EQ(Utf8(HasRight(-1, 256)), "N");
    EXPECT_EQ(Utf8(HasRight(-1, 0)), "N");
    // A negative asked-for value is never a single right, even though -128 shares bits with -1.
    EXPECT_EQ(Utf8(HasRight(-1, -128)), "N");
}

TEST(ParseNumberText, AcceptsDecimalCommaWithoutGrouping)
{
    struct Case {
        const char *text;
        std::optional<double> expected;
    };
    // Only a comma is accepted as the decimal mark, with optional outer blanks, an optional sign
    // and an exponent. A point, a grouping mark, an inner blank or trailing junk gives nullopt. So
    // does an exponent that overflows the double range, as with "1e999".
    const Case cases[] = {
        {"12,5", 12.5},
        {"  -3  ", -3},
        {"+7", 7},
        {"0", 0},
        {",5", 0.5},
        {"5,", 5},
        {"1,5E3", 1500},
        {"2e-2", 0.02},
        {"-1,25e+1", -12.5},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.234,56", std::nullopt},
        {"12.5", std::nullopt},
        {"1 234", std::nullopt},
        {"abc", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"E5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"12a", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const std::optional<double> parsed = ParseNumberText(text);
        // ASSERT, so the dereferences below run only when both sides agree that a value exists.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            // EXPECT_DOUBLE_EQ allows a few ULPs, so "2e-2" can match 0.02 without being
            // bit-exact.
            EXPECT_DOUBLE_EQ(*parsed, *c.expected);
        }
        // IsNumberText must answer "S" exactly when ParseNumberText gives a value, and "N"
        // otherwise.
        EXPECT_EQ(Utf8(IsNumberText(text)), c.expected ? "S" : "N");
    }
}

} // namespace
} // namespace orlena
