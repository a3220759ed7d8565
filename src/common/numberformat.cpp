/*
 * Produces the exact number texts of receipts and reports. FormatNumber splits a pattern into up
 * to three sections separated by semicolons (positive, negative, zero) and picks one by sign. It
 * rounds the value with RoundDecimal to that section's decimal places, and RenderSection then lays
 * the digits into the section's placeholders; an empty section falls back to GeneralText. All
 * rounding works on the 15 significant digits that ReadSignificantDigits writes out, not on the
 * double. ParseNumberText reads the comma-decimal texts back, which RoundCents relies on to round
 * exactly as "0.00" shows.
 */
#include "common/numberformat.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orlena {

namespace {

// A double carries binary noise below its 15th significant digit (2.675 is stored as
// 2.67499999...). Reading the value with 15 significant digits gives the number the user
// typed; every later step works on that decimal text so no new noise creeps in.
struct SignificantDigits {
    QString digits; // exactly 15 digits, the first one non-zero unless the value is zero
    int exponent = 0; // value = d.dddd... * 10^exponent
};

SignificantDigits ReadSignificantDigits(double magnitude)
{
    // to_chars ignores the C locale, unlike printf: QCoreApplication installs the user's
    // locale, and a Brazilian one would turn the point into a comma.
    char buffer[64];
    // Precision 14 in scientific form gives one digit before the point and fourteen after, the 15
    // significant digits; zero gives fifteen zeros and exponent 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(magnitude),
                                      std::chars_format::scientific, 14);
    SignificantDigits read;
    const char *p = buffer;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            read.digits += QLatin1Char(*p);
    }
    if (p != result.ptr)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, result.ptr, read.exponent);
    return read;
}

struct RoundedDecimal {
    bool negative = false;
    QString integer;  // no leading zeros; empty when the integer part is zero
    QString fraction; // exactly the number of decimals asked for

    bool isZero() const
    {
        if (!integer.isEmpty())
            return false;
        for (const QChar digit : fraction) {
            if (digit != QLatin1Char('0'))
                return false;
        }
        return true;
    }
};

// The value rounded half away from zero to `decimals` places, as decimal digit strings.
RoundedDecimal RoundDecimal(double value, int decimals)
{
    const SignificantDigits read = ReadSignificantDigits(value);
    const int digitCount = int(read.digits.size());
    // The count of digits before the decimal point: 2.675 (digits 267500000000000, exponent 0) has
    // one, while 0.00123 (exponent -3) has -2, meaning two zeros follow the point before the
    // digits start.
    const int integerLength = read.exponent + 1;

    RoundedDecimal rounded;
    rounded.negative = value < 0;
    QString integer;
    QString fraction;
    if (integerLength >= digitCount) {
        integer = read.digits + QString(integerLength - digitCount, QLatin1Char('0'));
    } else if (integerLength <= 0) {
        fraction = QString(-integerLength, QLatin1Char('0')) + read.digits;
    } else {
        integer = read.digits.left(integerLength);
        fraction = read.digits.mid(integerLength);
    }

    bool roundUp = false;
    if (fraction.size() > decimals) {
        // Only the first dropped digit decides: 2.675 to two places keeps "67" and drops "5...",
        // so it rounds up to 2,68.
        roundUp = fraction.at(decimals) >= QLatin1Char('5');
        fraction.truncate(decimals);
    } else {
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    }

    if (roundUp) {
        // The carry runs through the integer and fraction digits as one string: 9.995 to two
        // places turns "999" into "000" with a carry left over, so a "1" is prepended and the
        // result is 10,00.
        QString all = integer + fraction;
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all.at(i) == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
        // With decimals 0 the fraction is empty: 0.7 leaves both strings empty, and the carry
        // alone turns them into integer "1".
        integer = all.left(all.size() - decimals);
        fraction = all.right(decimals);
    }

    qsizetype firstSignificant = 0;
    while (firstSignificant < integer.size() && integer.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    // Zero's digits give integer "0", which is stripped here to empty; isZero and the callers take
    // an empty integer part as zero.
    rounded.integer = integer.mid(firstSignificant);
    rounded.fraction = fraction;
    return rounded;
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// What an empty pattern shows: up to 15 significant digits, scientific notation only for
// numbers too large or too small to read comfortably.
QString GeneralText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const SignificantDigits read = ReadSignificantDigits(value);
    QString digits = read.digits;
    // Trailing zeros are padding of the 15 digits, not digits of the value, so 1234.5 keeps
    // "12345".
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (read.exponent >= -5 && read.exponent < 15) {
        // Exactly the remaining significant digits become decimals: 1234.5 (5 digits, exponent 3)
        // gets one, and 0.000125 (3 digits, exponent -4) gets six, giving "0,000125".
        const int decimals = std::max(0, int(digits.size()) - 1 - read.exponent);
        const RoundedDecimal rounded = RoundDecimal(std::fabs(value), decimals);
        text += rounded.integer.isEmpty() ? QStringLiteral("0") : rounded.integer;
        if (!rounded.fraction.isEmpty())
            text += QLatin1Char(',') + rounded.fraction;
        return text;
    }
    // Outside exponents -5 to 14 the mantissa is written with a comma: 1.5e20 gives "1,5E20" and
    // 1.5e-6 gives "1,5E-6".
    text += digits.left(1);
    if (digits.size() > 1)
        text += QLatin1Char(',') + digits.mid(1);
    text += QLatin1Char('E') + QString::number(read.exponent);
    return text;
}

struct PatternToken {
    enum Kind { Literal, IntegerDigit, DecimalPoint, FractionDigit };
    Kind kind = Literal;
    QString text; // the literal text, or the placeholder character
};

struct PatternSection {
    bool empty = true; // nothing at all was written between the semicolons
    QList<PatternToken> tokens;
    int integerPlaceholders = 0;
    // The integer part is padded with leading zeros up to this count, so "0000" shows 7 as "0007".
    int integerZeros = 0;
    int fractionPlaceholders = 0;
    int fractionMinimum = 0; // position of the last '0' after the point
    bool grouping = false;
    bool hasPoint = false;
};

QList<PatternSection> ParsePattern(const QString &pattern)
{
    // The list starts with one section, so an empty pattern yields one empty section and a
    // trailing ';' yields an empty last one.
    QList<PatternSection> sections(1);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char(';')) {
            sections.append(PatternSection());
            continue;
        }
        PatternSection &section = sections.last();
        section.empty = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote runs to the next quote of the same kind or, when unclosed, to the end of the
            // pattern; a ';' inside it stays literal text.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            section.tokens.append({PatternToken::Literal, pattern.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (section.hasPoint) {
                ++section.fractionPlaceholders;
                if (c == QLatin1Char('0'))
                    section.fractionMinimum = section.fractionPlaceholders;
                section.tokens.append({PatternToken::FractionDigit, QString(c)});
            } else {
                ++section.integerPlaceholders;
                if (c == QLatin1Char('0'))
                    ++section.integerZeros;
                section.tokens.append({PatternToken::IntegerDigit, QString(c)});
            }
        } else if (c == QLatin1Char(',')) {
            section.grouping = true;
        } else if (c == QLatin1Char('.')) {
            // Only the first point separates the decimals; later ones mean nothing.
            if (!section.hasPoint) {
                section.hasPoint = true;
                section.tokens.append({PatternToken::DecimalPoint, QString()});
            }
        } else {
            section.tokens.append({PatternToken::Literal, QString(c)});
        }
    }
    return sections;
}

QString RenderSection(const PatternSection &section, const RoundedDecimal &number, bool showMinus)
{
    QString integer = number.integer;
    if (integer.size() < section.integerZeros)
        integer.prepend(QString(section.integerZeros - integer.size(), QLatin1Char('0')));

    qsizetype shownDecimals = section.fractionPlaceholders;
    // Relies on number.fraction holding exactly fractionPlaceholders digits, since FormatNumber
    // rounds to that count; with "0.0#", 2.5 shows as "2,5".
    while (shownDecimals > section.fractionMinimum
           && number.fraction.at(shownDecimals - 1) == QLatin1Char('0'))
        --shownDecimals;
    const QString fraction = number.fraction.left(shownDecimals);

    QString out;
    bool minusPending = showMinus;
    // The minus goes right before the first digit, comma or decimal written, so literal text at
    // the front of the pattern comes before it.
    const auto writeMinus = [&] {
        if (minusPending) {
            out += QLatin1Char('-');
            minusPending = false;
        }
    };
    const int length = int(integer.size());
    const auto writeIntegerDigit = [&](int position) {
        writeMinus();
        out += integer.at(position);
        const int fromRight = length - 1 - position;
        // A thousands point follows each digit that has a nonzero multiple of three digits to its
        // right: with "#,##0", 1234567 becomes 1.234.567.
        if (section.grouping && fromRight > 0 && fromRight % 3 == 0)
            out += QLatin1Char('.');
    };

    // Integer digits are aligned to the right of the placeholders; the first placeholder
    // also takes every digit the pattern has no room for.
    const int firstPosition = length - section.integerPlaceholders;
    int integerIndex = 0;
    int fractionIndex = 0;
    for (const PatternToken &token : section.tokens) {
        switch (token.kind) {
        case PatternToken::Literal:
            out += token.text;
            break;
        case PatternToken::IntegerDigit:
            // For "#,##0" and 1234567, firstPosition is 3, so the first placeholder writes digits
            // 0 to 3 and each later one writes one more digit. With fewer digits than
            // placeholders, firstPosition is negative and the leading placeholders write nothing.
            if (integerIndex == 0) {
                for (int position = 0; position <= firstPosition; ++position)
                    writeIntegerDigit(position);
            } else if (firstPosition + integerIndex >= 0) {
                writeIntegerDigit(firstPosition + integerIndex);
            }
            ++integerIndex;
            break;
        case PatternToken::DecimalPoint:
            // A pattern such as ".00" has no integer placeholders, so the point writes all the
            // integer digits: 12.5 gives "12,50".
            if (section.integerPlaceholders == 0) {
                for (int position = 0; position < length; ++position)
                    writeIntegerDigit(position);
            }
            // The comma appears only when a decimal is shown, so "0.##" writes 3 as "3".
            if (!fraction.isEmpty()) {
                writeMinus();
                out += QLatin1Char(',');
            }
            break;
        case PatternToken::FractionDigit:
            if (fractionIndex < fraction.size()) {
                writeMinus();
                out += fraction.at(fractionIndex);
            }
            ++fractionIndex;
            break;
        }
    }
    return out;
}

} // namespace

QString FormatNumber(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    const QList<PatternSection> sections = ParsePattern(pattern);
    const auto usable = [&](int index) { return index < sections.size() && !sections.at(index).empty; };

    // A negative value takes the second section when that section has content. That section gets
    // no minus (showMinus stays false), so its own text must carry any sign.
    int index = (value < 0 && usable(1)) ? 1 : 0;
    if (sections.at(index).empty)
        return GeneralText(value);
    RoundedDecimal number = RoundDecimal(value, sections.at(index).fractionPlaceholders);
    bool showMinus = number.negative && index == 0;
    // The test comes after rounding to the section's decimals: -0.004 under "0.00" counts as zero
    // here and takes the third section if it has content, otherwise the first.
    if (number.isZero()) {
        // Whatever its sign, a value that shows as zero is written as zero.
        index = usable(2) ? 2 : 0;
        if (sections.at(index).empty)
            return GeneralText(0);
        number = RoundDecimal(0, sections.at(index).fractionPlaceholders);
        showMinus = false;
    }
    return RenderSection(sections.at(index), number, showMinus);
}

QString FormatNumberRight(const QString &pattern, int width, double value)
{
    const QString text = FormatNumber(pattern, value);
    const int blanks = std::clamp(width - int(text.size()), 0, 19);
    return QString(blanks, QLatin1Char(' ')) + text;
}

QString PadRight(const QString &text, int width)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    const int blanks = std::min(width - int(text.size()), 150);
    return text + QString(blanks, QLatin1Char(' '));
}

QString RepeatText(const QString &text, int count)
{
    return count <= 0 ? QString() : text.repeated(count);
}

QString SqlNumber3(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const RoundedDecimal number = RoundDecimal(value, 3);
    // A value that rounds to zero drops its sign: -0.0004 gives "0.000".
    QString text = (number.negative && !number.isZero()) ? QStringLiteral("-") : QString();
    text += number.integer.isEmpty() ? QStringLiteral("0") : number.integer;
    text += QLatin1Char('.') + number.fraction;
    return text;
}

QString HasRight(int rights, int bit)
{
    // Only 1, 2, 4 and so on up to 128 count as a right. Bit 3 gives "N" even when bits 1 and 2
    // are both set, and 256 or more gives "N".
    const bool singleRight = bit > 0 && bit <= 128 && (bit & (bit - 1)) == 0;
    return (singleRight && (rights & bit) != 0) ? QStringLiteral("S") : QStringLiteral("N");
}

std::optional<double> ParseNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(
        "^([+-]?)([0-9]*)(?:,([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString integer = match.captured(2);
    const QString fraction = match.captured(3);
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    QString cText = match.captured(1) + (integer.isEmpty() ? QStringLiteral("0") : integer);
    if (!fraction.isEmpty())
        cText += QLatin1Char('.') + fraction;
    if (match.hasCaptured(4))
        cText += QLatin1Char('e') + match.captured(4);
    bool ok = false;
    const double value = cText.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString IsNumberText(const QString &text)
{
    return ParseNumberText(text) ? QStringLiteral("S") : QStringLiteral("N");
}

double RoundCents(double value)
{
    // The "0.00" pattern writes no grouping, so its text always matches ParseNumberText; only a
    // non-finite value, written "NAN" or "INF", fails and gives 0.
    return ParseNumberText(FormatNumber(QStringLiteral("0.00"), value)).value_or(0);
}

QString AmountText(const QVariant &value)
{
    // A null or invalid value gives an empty text rather than "0,00".
    return value.isNull() || !value.isValid() ? QString() : FormatNumber(QStringLiteral("0.00"), value.toDouble());
}

} // namespace orlena
