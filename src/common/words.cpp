/*
 * Spells an amount or a plain number in Portuguese words. SplitGroups cuts the text into
 * three-digit groups, cents first and then units, thousands and up. InWords spells each nonzero
 * group with HundredsInWords, adds the scale word from CurrencyScale or PlainScale, and joins the
 * groups highest first. AmountInWords and NumberInWords differ only in the scale table and in
 * whether "reais" or "de reais" follows round thousands and higher amounts.
 */
#include "common/words.h"

#include <QStringList>

namespace orlena {

namespace {

// One scale word in both forms; the singular is chosen only when the group is exactly "001".
struct ScaleWords {
    const char *singular;
    const char *plural;
};

// Index 0 is the cents group, 1 the units, then thousands, millions, billions, trillions.
constexpr ScaleWords CurrencyScale[] = {{"centavo", "centavos"}, {"real", "reais"},
                                        {"mil", "mil"},          {"milhão", "milhões"},
                                        {"bilhão", "bilhões"},   {"trilhão", "trilhões"}};
// The same scale without currency: indexes 0 and 1 are empty, so the cents and units groups get no
// word after them.
constexpr ScaleWords PlainScale[] = {{"", ""},
                                     {"", ""},
                                     {"mil", "mil"},
                                     {"milhão", "milhões"},
                                     {"bilhão", "bilhões"},
                                     {"trilhão", "trilhões"}};
constexpr int ScaleCount = 6;

// Keeps only the ASCII digits 0 to 9, dropping signs, spaces and separators.
QString DigitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

// Three-digit groups, the cents group first and then the integer part from the right.
QStringList SplitGroups(const QString &text)
{
    // A comma is the decimal separator first; a point counts only when there is no comma, so
    // "1.234" reads as 1 with 23 cents.
    qsizetype separator = text.indexOf(QLatin1Char(','));
    if (separator < 0)
        separator = text.indexOf(QLatin1Char('.'));

    QString cents = QStringLiteral("000");
    QString integer = DigitsOf(text);
    if (separator >= 0) {
        const QString centDigits = DigitsOf(QStringView(text).mid(separator + 1)).left(2);
        // Cents keep two digits, padded on the right and prefixed with "0": "5" gives "050", "56"
        // gives "056", and no digits give "000".
        cents = QLatin1Char('0') + centDigits + QString(2 - centDigits.size(), QLatin1Char('0'));
        integer = DigitsOf(QStringView(text).left(separator));
    }

    QStringList groups{cents};
    if (integer.isEmpty())
        integer = QStringLiteral("000");
    // Left-pads to a multiple of three so every slice is whole: "1234" becomes "001234" and yields
    // "234" then "001".
    const qsizetype padding = (3 - integer.size() % 3) % 3;
    integer.prepend(QString(padding, QLatin1Char('0')));
    for (qsizetype end = integer.size(); end > 0; end -= 3)
        groups.append(integer.mid(end - 3, 3));
    return groups;
}

QString InWords(const QString &text, const ScaleWords *scale, bool currency)
{
    // For "1234,56" the groups are "056", "234", "001".
    const QStringList groups = SplitGroups(text);
    const QString zero = QStringLiteral("000");
    const QString one = QStringLiteral("001");

    QString result;
    int written = 0;
    for (int index = 0; index < groups.size(); ++index) {
        const QString &group = groups.at(index);
        if (group == zero)
            continue;

        // "um real" only for an amount below two reais: with thousands above, the units
        // group reads "e um reais" ("um mil e um reais").
        const bool hasGroupsAbove = index + 1 < groups.size();
        const bool singular = group == one && !(index == 1 && hasGroupsAbove);
        QString words = HundredsInWords(group) + QLatin1Char(' ');
        // Groups past the trillions (index 6 and up) get no scale word.
        if (index < ScaleCount)
            words += QString::fromUtf8(singular ? scale[index].singular : scale[index].plural);
        if (currency) {
            // Round amounts need the currency name after the highest group: "2000,00" ends in
            // "dois mil reais" and "1000000,00" ends in "um milhão de reais".
            if (index == 2 && groups.at(1) == zero)
                words += QStringLiteral(" reais");
            else if (index >= 3 && groups.at(1) == zero && groups.at(2) == zero)
                words += QStringLiteral(" de reais");
        }

        // Groups come lowest first, so each new one goes in front. Only the lowest two are joined
        // by " e " and all higher ones by ", ", as in "um mil, duzentos ... reais e cinquenta e
        // seis centavos".
        if (written == 0)
            result = words;
        else if (written == 1)
            result = words + QStringLiteral(" e ") + result;
        else
            result = words + QStringLiteral(", ") + result;
        ++written;
    }
    return result;
}

} // namespace

// Uses the last three digits of the group, left-padded, so "5" reads as "005" ("cinco") and "000"
// gives an empty string.
QString HundredsInWords(const QString &group)
{
    static const char *const hundreds[] = {"",           "cento",     "duzentos",
                                           "trezentos",  "quatrocentos", "quinhentos",
                                           "seiscentos", "setecentos", "oitocentos",
                                           "novecentos"};
    static const char *const tens[] = {"",        "",         "vinte",   "trinta",
                                       "quarenta", "cinquenta", "sessenta", "setenta",
                                       "oitenta", "noventa"};
    static const char *const belowTwenty[] = {
        "",       "um",       "dois",   "três",      "quatro",    "cinco",   "seis",
        "sete",   "oito",     "nove",   "dez",       "onze",      "doze",    "treze",
        "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

    QString digits = DigitsOf(group).right(3);
    digits.prepend(QString(3 - digits.size(), QLatin1Char('0')));
    const int d1 = digits.at(0).unicode() - '0';
    const int d2 = digits.at(1).unicode() - '0';
    const int d3 = digits.at(2).unicode() - '0';
    const int tensAndUnits = d2 * 10 + d3;

    QString words;
    // Only exactly 100 is "Cem", capitalized; 101 to 199 use "cento", as in "cento e quinze".
    if (d1 == 1 && tensAndUnits == 0)
        words = QStringLiteral("Cem");
    else if (d1 != 0)
        words = QString::fromUtf8(hundreds[d1]);

    if (tensAndUnits > 0) {
        if (!words.isEmpty())
            words += QStringLiteral(" e ");
        // From 20 up, the tens word is followed by " e " and the unit ("noventa e nove"); 1 to 19
        // are single words from belowTwenty.
        if (tensAndUnits >= 20) {
            words += QString::fromUtf8(tens[d2]);
            if (d3 != 0)
                words += QStringLiteral(" e ") + QString::fromUtf8(belowTwenty[d3]);
        } else {
            words += QString::fromUtf8(belowTwenty[tensAndUnits]);
        }
    }
    return words;
}

QString AmountInWords(const QString &amountText)
{
    return InWords(amountText, CurrencyScale, true);
}

QString NumberInWords(const QString &numberText)
{
    return InWords(numberText, PlainScale, false);
}

} // namespace orlena
