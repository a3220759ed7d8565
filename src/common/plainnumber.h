#pragma once
// A quantity or a percentage typed by a person: a plain decimal number — an optional sign,
// digits and at most one decimal comma (a point is read as the comma) — of a sensible size.
// Exponents ("1e200"), grouping, letters and longer numbers are no such number. Amounts of
// money are read by Money::Parse.
#include <QString>
#include <optional>

namespace orlena {

// At most `integerDigits` digits before the separator (leading zeros aside) and `decimals`
// after it.
std::optional<double> ParsePlainNumber(const QString &text, int integerDigits, int decimals);

} // namespace orlena
