/*
 * Turns operator input into amounts, or refuses it with InputRefused. AmountFromText parses typed
 * text through ParseNumberText. CheckAmount tests a value already held in a QVariant against its
 * AmountRule and passes the column on, so the caller can put the cursor there.
 */
#include "data/input.h"

#include "common/numberformat.h"

namespace orlena {

InputRefused::InputRefused(const QString &t, const QString &c) : std::runtime_error(t.toStdString()), text(t), column(c) {}

std::optional<double> AmountFromText(const QString &text, const QString &caption)
{
    // Blank or whitespace-only text is no value, not a refusal.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (const auto value = ParseNumberText(text))
        return value;
    throw InputRefused(QStringLiteral("O campo \"%1\" deve conter um número (por exemplo 12,50).").arg(caption));
}

void CheckAmount(const QVariant &value, AmountRule rule, const QString &caption, const QString &column)
{
    // NULL and blank strings pass before any conversion, so an empty field never meets the number
    // test.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        throw InputRefused(QStringLiteral("O campo \"%1\" deve conter um número (por exemplo 12,50).").arg(caption), column);
    switch (rule) {
    case AmountRule::NotNegative:
        if (v < 0)
            throw InputRefused(QStringLiteral("O campo \"%1\" não aceita valor negativo (foi digitado %2).")
                                   .arg(caption, FormatNumber(QStringLiteral("0.00"), v)),
                               column);
        break;
    case AmountRule::Percentage:
        // Both bounds are allowed: 0 and 100 pass, while 100.5 is refused and shown with the 0.00
        // pattern.
        if (v < 0 || v > 100)
            throw InputRefused(QStringLiteral("O campo \"%1\" é um percentual: deve estar entre 0 e 100 (foi digitado %2).")
                                   .arg(caption, FormatNumber(QStringLiteral("0.00"), v)),
                               column);
        break;
    }
}

} // namespace orlena
