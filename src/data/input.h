#pragma once
// Typed input the logic refuses before anything is stored, with the text the operator reads.
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace orlena {

// Input that is not stored, with the text the operator reads and the column it concerns (to put
// the cursor there). Nothing was written.
class InputRefused : public std::runtime_error {
public:
    InputRefused(const QString &text, const QString &column = QString());
    QString text;
    QString column;
};

// A number typed with the decimal comma ("12,5"); an empty text is no value (NULL). Anything
// else is refused naming the field by its caption.
std::optional<double> AmountFromText(const QString &text, const QString &caption);

// What an amount may hold: a price, cost, salary or deduction is never below zero; a commission
// is a percentage from 0 to 100.
enum class AmountRule { NotNegative, Percentage };
// Refuses (InputRefused naming the field by `caption`, for `column`) an amount its rule does not
// allow; no value (NULL, an empty text) is always allowed.
void CheckAmount(const QVariant &value, AmountRule rule, const QString &caption, const QString &column = QString());

} // namespace orlena
