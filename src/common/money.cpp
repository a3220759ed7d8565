#include "common/money.h"

#include "common/numberformat.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace orlena {

namespace {

constexpr qint64 Micro = 1'000'000;

// Products of cents and millionths pass 2^63; the compiler's 128-bit integer holds them.
__extension__ typedef __int128 Wide;

// numerator / denominator rounded half away from zero; denominator > 0.
qint64 DivideRounded(Wide numerator, Wide denominator)
{
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    const Wide q = (magnitude + denominator / 2) / denominator;
    return qint64(negative ? -q : q);
}

// |value| × 10^decimals read as a person wrote the value, in whole units rounded half away from
// zero: the value's 15 significant digits (its binary noise lies below them, so 2.675 is read
// 2.675, not 2.67499...), scaled and rounded in integers. The same figure as formatting the
// value with that many decimals and reading the text back, without the texts: the amounts of a
// report are converted thousands of times. For |value| × 10^decimals below 10^14.
qint64 ScaledMagnitude(double value, int decimals)
{
    // to_chars ignores the locale; "d.dddddddddddddde±x" holds the 15 significant digits.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::uint64_t digits = 0;
    const char *p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + std::uint64_t(*p - '0');
    }
    int exponent = 0;
    if (p != written.ptr)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, written.ptr, exponent);
    // value = digits × 10^(exponent − 14); the units asked for are digits × 10^shift.
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            digits *= 10;
        return qint64(digits);
    }
    if (shift < -15) // below a tenth of a unit
        return 0;
    std::uint64_t divisor = 1;
    for (int i = 0; i < -shift; ++i)
        divisor *= 10;
    // Half away from zero: the first digit dropped decides, as when the text is rounded.
    return qint64(digits / divisor + (digits % divisor >= divisor / 2 ? 1 : 0));
}

// Below 10^14 units the integer reading gives what the text round trip gives (the round trip's
// double holds such whole numbers exactly); above, the round trip itself is kept, whose last
// digits are a double's.
qint64 Scaled(double value, int decimals, double scale, const QString &pattern)
{
    const double scaled = std::fabs(value) * scale;
    // Most amounts lie far from a half unit once scaled: below 10^12 units their 15 significant
    // digits differ from the double by less than 0.006 of a unit, so they round to the nearest
    // whole unit either way, and the digits need not be written out.
    if (scaled < 1e12) {
        const double nearest = std::round(scaled);
        if (std::fabs(scaled - nearest) < 0.4)
            return value < 0 ? -qint64(nearest) : qint64(nearest);
    }
    if (scaled < 1e14) {
        const qint64 magnitude = ScaledMagnitude(value, decimals);
        return value < 0 ? -magnitude : magnitude;
    }
    return std::llround(ParseNumberText(FormatNumber(pattern, value)).value_or(0) * scale);
}

// A factor (quantity, percentage) in millionths, read as a person wrote it: 15 significant
// digits, so 0.1 counts as exactly 100000.
qint64 Millionths(double factor)
{
    if (!std::isfinite(factor) || std::fabs(factor) > 1e12)
        throw std::domain_error("factor out of range");
    return Scaled(factor, 6, double(Micro), QStringLiteral("0.000000"));
}

} // namespace

Money Money::FromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 9e13)
        throw std::domain_error("amount out of range");
    return FromCents(Scaled(value, 2, 100.0, QStringLiteral("0.00")));
}

std::optional<Money> Money::Parse(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^([+-]?)([0-9]*)(?:[,.]([0-9]*))?$"));
    const QRegularExpressionMatch match = amount.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString integer = match.captured(2);
    QString fraction = match.captured(3);
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() > 9)
        return std::nullopt;
    const bool roundUp = fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5');
    fraction = QString(fraction + QStringLiteral("00")).left(2);
    qint64 cents = integer.toLongLong() * 100 + fraction.toLongLong() + (roundUp ? 1 : 0);
    if (cents > MaxCents)
        return std::nullopt;
    return FromCents(match.captured(1) == QLatin1String("-") ? -cents : cents);
}

QString Money::text() const
{
    // What "0.00" shows, written from the cents: below 10^14 cents the formatted double reads
    // back exactly these digits.
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    if (magnitude >= 100'000'000'000'000)
        return FormatNumber(QStringLiteral("0.00"), toDouble());
    char buffer[24];
    char *end = buffer + sizeof buffer;
    char *p = end;
    *--p = char('0' + magnitude % 10);
    *--p = char('0' + magnitude / 10 % 10);
    *--p = ',';
    qint64 units = magnitude / 100;
    do {
        *--p = char('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (m_cents < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

Money Money::times(double quantity) const
{
    return FromCents(DivideRounded(Wide(m_cents) * Millionths(quantity), Micro));
}

Money Money::percentOf(double percent) const
{
    return FromCents(DivideRounded(Wide(m_cents) * Millionths(percent), Wide(Micro) * 100));
}

Money Money::percentOf(double percent, double thenPercent) const
{
    // Beyond 100.000 % either way the product would outgrow 128 bits; no price list has such.
    if (std::fabs(percent) > 1e5 || std::fabs(thenPercent) > 1e5)
        throw std::domain_error("percentage out of range");
    const Wide hundredMillionths = Wide(Micro) * 100;
    return FromCents(DivideRounded(Wide(m_cents) * Millionths(percent) * Millionths(thenPercent),
                                   hundredMillionths * hundredMillionths));
}

} // namespace orlena
