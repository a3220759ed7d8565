#pragma once
#include <QString>

namespace orlena {

// The desktop calculators looked for, in order of preference.
QStringList CalculatorCandidates();
// The program of the first installed calculator, or an empty text when there is none.
QString FindCalculator();
// Starts the calculator detached from this program; false when there is none to start.
bool StartCalculator();

} // namespace orlena
