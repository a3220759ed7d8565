/*
 * Finds the first installed desktop calculator by searching the executable path for each candidate
 * name in order, then starts it detached; on Windows only calc.exe is looked for.
 */
#include "platform/calculator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace orlena {

QStringList CalculatorCandidates()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("calc.exe")};
#else
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),   QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
#endif
}

QString FindCalculator()
{
    for (const QString &name : CalculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool StartCalculator()
{
    const QString program = FindCalculator();
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {});
}

} // namespace orlena
