/*
 * Reads a plain number typed with either a comma or a point as the decimal separator, within
 * limits on its integer and decimal digits.
 */
#include "common/plainnumber.h"

#include <QRegularExpression>

namespace orlena {

std::optional<double> ParsePlainNumber(const QString &text, int integerDigits, int decimals)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)0*([0-9]*)(?:[,.]([0-9]*))?$"));
    const QRegularExpressionMatch match = plain.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString integer = match.captured(2);
    const QString fraction = match.captured(3);
    // The pattern drops leading zeros, so "000" leaves both parts empty; its zero digit keeps it
    // valid as 0, while "-" or "," alone fails.
    const bool zeros = text.trimmed().contains(QLatin1Char('0'));
    if ((integer.isEmpty() && fraction.isEmpty() && !zeros) || integer.size() > integerDigits || fraction.size() > decimals)
        return std::nullopt;
    bool ok = false;
    const double value = QString(match.captured(1) + (integer.isEmpty() ? QStringLiteral("0") : integer)
                                 + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                             .toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace orlena
