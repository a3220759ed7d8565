#include "platform/serveraddress.h"

#include "platform/workstation.h"

namespace orlena {

QString kvz(int selector)
{
    return selector == 6 ? QStringLiteral("nil") : QString();
}

QString SetupRedePath()
{
    return WorkstationFile(QStringLiteral("SetupRede.Ini"));
}

QString ChooseServerAddress(const QString &makerAnswer, const LineFile &setupRede, bool consultFileWithoutMakerAddress)
{
    QString address = makerAnswer;
    QString maker = makerAnswer.trimmed();
    if (maker.compare(QStringLiteral("nil"), Qt::CaseInsensitive) == 0 || maker.size() < 6)
        maker.clear();
    if ((!maker.isEmpty() || consultFileWithoutMakerAddress) && setupRede.exists()) {
        const QString first = setupRede.line(1).trimmed();
        if (!first.isEmpty())
            address = first;
    }
    address = address.trimmed();
    if (address.size() < 8)
        return QString();
    if (!address.front().isDigit() || address.front().unicode() > 127)
        return QString();
    return address;
}

QString ChooseServerAddress()
{
    return ChooseServerAddress(kvz(6), LineFile::load(SetupRedePath()), true);
}

} // namespace orlena
