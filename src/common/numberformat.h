#pragma once
// Number and text routines whose exact output is part of receipts, reports and stored texts.
#include <QString>
#include <QVariant>
#include <optional>

namespace orlena {

// Formats a number with a pattern such as "0.00", "##0.00", "#,##0.00", "####0.0", "0000",
// "000000", "#000000": "0" a digit always shown, "#" a digit shown when significant, ","
// thousands grouping, "." the decimal point. Output uses the Brazilian separators (decimal
// comma, thousands point). Rounds half away from zero on the value as a person reads it
// (2.675 gives "2,68"), never on binary noise.
QString FormatNumber(const QString &pattern, double value);

// FormatNumber, preceded by at most 19 blanks so that the whole is `width` long; a result
// longer than width is returned unpadded and uncut.
QString FormatNumberRight(const QString &pattern, int width, double value);

// The text followed by blanks up to width, or its first width characters when longer.
// At most 150 blanks are added.
QString PadRight(const QString &text, int width);

// The text repeated count times; empty for count <= 0.
QString RepeatText(const QString &text, int count);

// Exactly three decimals, point as separator, no grouping: 12.5 -> "12.500", -0.25 -> "-0.250".
QString SqlNumber3(double value);

// "S" when the bit value is set in the rights bit set, else "N".
QString HasRight(int rights, int bit);

// A number typed with the regional settings (decimal comma, no grouping), e.g. "12,5", "-3".
std::optional<double> ParseNumberText(const QString &text);
// Rounded to two decimals as the screens and printed pages show it: formatted "0.00" and read
// back, so that what is added up is what stands on screen and paper.
double RoundCents(double value);
// An amount of a row as a grid or field shows it: "0.00"; empty when the row holds none.
QString AmountText(const QVariant &value);
// "S" when ParseNumberText succeeds, "N" otherwise.
QString IsNumberText(const QString &text);

} // namespace orlena
