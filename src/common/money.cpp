#include "common/money.h"

#include "common/numberformat.h"

#include <QRegularExpression>

#include <cmath>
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

// A factor (quantity, percentage) in millionths, read as a person wrote it: 15 significant
// digits, so 0.1 counts as exactly 100000.
qint64 Millionths(double factor)
{
    if (!std::isfinite(factor) || std::fabs(factor) > 1e12)
        throw std::domain_error("factor out of range");
    return std::llround(ParseNumberText(FormatNumber(QStringLiteral("0.000000"), factor)).value_or(0) * Micro);
}

} // namespace

Money Money::FromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 9e13)
        throw std::domain_error("amount out of range");
    return FromCents(std::llround(RoundCents(value) * 100.0));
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
    return FormatNumber(QStringLiteral("0.00"), toDouble());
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
