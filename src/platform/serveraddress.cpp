#include "platform/serveraddress.h"

#include "platform/settingsfile.h"

namespace orlena {

namespace {
// SetupRede.Ini: line 1, the server's address.
struct SetupRede {
    QString address;
};
SettingsFile<SetupRede> setupRedeFile(const QString &path)
{
    // text returns a reference to the temporary, so std::move makes the return move from it before
    // the temporary is destroyed.
    return std::move(SettingsFile<SetupRede>(path, true).text(1, &SetupRede::address));
}
} // namespace

QString kvz(int selector)
{
    return selector == 6 ? QStringLiteral("nil") : QString();
}

QString SetupRedePath()
{
    return WorkstationFile(QStringLiteral("SetupRede.Ini"));
}

QString SetupRedeAddress(const QString &path)
{
    return setupRedeFile(path).read().address;
}

bool SaveSetupRedeAddress(const QString &address, QString *error)
{
    return setupRedeFile(SetupRedePath()).write({address}, error);
}

QString ChooseServerAddress(const QString &makerAnswer, const QString &configuredAddress,
                            bool consultFileWithoutMakerAddress)
{
    QString address = makerAnswer;
    QString maker = makerAnswer.trimmed();
    // For example, "nil", "NIL" or " 1.2 " all count as no answer.
    if (maker.compare(QStringLiteral("nil"), Qt::CaseInsensitive) == 0 || maker.size() < 6)
        maker.clear();
    if ((!maker.isEmpty() || consultFileWithoutMakerAddress) && !configuredAddress.trimmed().isEmpty())
        address = configuredAddress.trimmed();
    address = address.trimmed();
    if (address.size() < 8)
        return QString();
    // QChar::isDigit also accepts non-Latin digits; the check against 127 limits the first
    // character to ASCII 0 to 9.
    if (!address.front().isDigit() || address.front().unicode() > 127)
        return QString();
    return address;
}

QString ChooseServerAddress()
{
    // The flag is true, so the file's address is used even though kvz(6) only gives "nil".
    return ChooseServerAddress(kvz(6), SetupRedeAddress(), true);
}

ConnectionTarget WorkstationTarget()
{
    const DatabaseSettings settings = DatabaseSettings::load();
    ConnectionTarget t;
    t.serverAddress = ChooseServerAddress();
    t.localFolder = WorkstationFolder();
    t.serverFolder = settings.serverFolder;
    t.credentials = settings.credentials;
    return t;
}

} // namespace orlena
