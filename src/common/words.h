#pragma once
// Amounts written out in Portuguese words, as receipts and promissory notes print them.
#include <QString>

namespace orlena {

// The words of one three-digit group ("056" -> "cinquenta e seis", "100" -> "Cem").
QString HundredsInWords(const QString &group);

// Amount text as "0.00" formatting produces it (decimal comma): "1234,56" ->
// "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"; "0,00" -> "".
QString AmountInWords(const QString &amountText);

// The same words without the currency words ("reais", "centavos").
QString NumberInWords(const QString &numberText);

} // namespace orlena
