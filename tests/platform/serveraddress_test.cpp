/*
 * Checks how the server address is chosen from the maker library's answer and the workstation's
 * SetupRede.Ini. Each case writes the file or leaves it missing, reads it with SetupRedeAddress,
 * and passes the result to ChooseServerAddress with the library's answer. It also checks how
 * ConnectionTarget turns its folders and address into database paths. Last, it checks how
 * DatabaseSettings loads folder, user and password from files under ZENTARO_HOME and from the
 * environment. The settings test changes two environment variables and restores them at its end.
 */
#include "platform/connections.h"
#include "platform/serveraddress.h"
#include "platform/workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;

namespace {
// consultWithoutMaker says whether the file may decide when the library answers "nil". expected is
// the chosen address, empty when none is chosen.
struct AddressCase {
    const char *maker;      // answer of the maker library
    const char *setupFile;  // contents of SetupRede.Ini, nullptr when missing
    bool consultWithoutMaker;
    const char *expected;
};

class ServerAddressRules : public ::testing::TestWithParam<AddressCase> {};
} // namespace

TEST_P(ServerAddressRules, ChoosesAsTheWorkstationIsConfigured)
{
    const AddressCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SetupRede.Ini"));
    // A null setupFile leaves no file, so SetupRedeAddress reads a missing one.
    if (c.setupFile) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.setupFile);
    }
    // ChooseServerAddress gets the file's address already extracted, never the raw file.
    EXPECT_EQ(ChooseServerAddress(QString::fromUtf8(c.maker), SetupRedeAddress(path), c.consultWithoutMaker),
              QString::fromUtf8(c.expected));
}

// Without consult: "nil" or a non-address answer gives empty. A library address is replaced by a
// valid file address, but kept when the file's first line is blank or the file is missing. With
// consult: the file's trimmed first line is used if it is an address of at least 8 characters. A
// host name, a 6-character address or unreadable bytes give empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerAddressRules,
    ::testing::Values(
        // The maker's library alone decides whether the file is read.
        AddressCase{"nil", "192.168.0.10\r\n", false, ""},
        AddressCase{"192.168.0.5", "192.168.0.10\r\n", false, "192.168.0.10"},
        AddressCase{"192.168.0.5", "   \r\n192.168.0.10\r\n", false, "192.168.0.5"},
        AddressCase{"192.168.0.5", nullptr, false, "192.168.0.5"},
        AddressCase{"abc", "192.168.0.10", false, ""},
        // This build's stand-in has no address, so the file configures the workstation.
        AddressCase{"nil", "192.168.0.10\r\n", true, "192.168.0.10"},
        AddressCase{"nil", nullptr, true, ""},
        AddressCase{"nil", "\r\n", true, ""},
        AddressCase{"nil", "servidor.local\r\n", true, ""},  // a host name means local files
        AddressCase{"nil", "10.0.0.1", true, "10.0.0.1"},     // 8 characters are enough
        AddressCase{"nil", "10.0.0", true, ""},               // 6 are not
        AddressCase{"nil", "  127.0.0.1  \r\n", true, "127.0.0.1"},
        AddressCase{"nil", "\xff\xfe garbage", true, ""}));

TEST(ServerAddress, StandInAnswersNil)
{
    EXPECT_EQ(kvz(6), QStringLiteral("nil"));
}

TEST(ConnectionTarget, PathsFollowTheServerAddress)
{
    ConnectionTarget t;
    t.localFolder = QStringLiteral("/home/ana/salao");
    t.serverFolder = QStringLiteral("C:\\Zentaro\\salao");
    // With no server address, the client name is the local folder plus the database file.
    EXPECT_EQ(t.location(Db::Main).clientName(), QStringLiteral("/home/ana/salao/ZENTSALAO22.FDB"));
    t.serverAddress = QStringLiteral("192.168.0.10");
    EXPECT_EQ(t.location(Db::Main).displayName(), QStringLiteral("192.168.0.10:C:\\Zentaro\\salao\\ZENTSALAO22.FDB"));
    // With an address, the client name puts "/3050" between the address and the colon, while the
    // display name has none. asLocal drops the address and goes back to the local folder.
    EXPECT_EQ(t.location(Db::Cheques).clientName(), QStringLiteral("192.168.0.10/3050:C:\\Zentaro\\salao\\ZENTCHEQUES22.FDB"));
    EXPECT_EQ(t.asLocal().location(Db::Agenda).path, QStringLiteral("/home/ana/salao/Agenda22.FDB"));
}

TEST(DatabaseSettings, DefaultsWhenNothingIsConfigured)
{
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("ZENTARO_HOME");
    const QByteArray oldPw = qgetenv("ORLENA_DB_PASSWORD");
    // Tracked separately because qgetenv alone cannot tell an unset variable from an empty one.
    const bool hadPw = qEnvironmentVariableIsSet("ORLENA_DB_PASSWORD");
    qputenv("ZENTARO_HOME", QFile::encodeName(dir.path()));
    qunsetenv("ORLENA_DB_PASSWORD");
    // An empty home folder gives user SYSDBA, a built-in password and defaultServerFolder.
    DatabaseSettings s = DatabaseSettings::load();
    EXPECT_EQ(s.credentials.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.credentials.password, QStringLiteral("pinecrest"));
    EXPECT_EQ(s.serverFolder, DatabaseSettings::defaultServerFolder());

    LineFile::write(dir.filePath(QStringLiteral("BaseDados.ini")), {QStringLiteral("/srv/salao"), QStringLiteral("ORLENA")});
    const QString passwordFile = dir.filePath(QStringLiteral("SenhaBanco.ini"));
    LineFile::write(passwordFile, {QStringLiteral("s3gr3do")});
    // A password file others may read is refused, with the way to mend it; the owner's alone is read.
    for (const auto others : {QFileDevice::ReadOther, QFileDevice::ReadGroup}) {
        QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | others);
        try {
            DatabaseSettings::load();
            ADD_FAILURE() << "a password file others can read was used";
        } catch (const SettingsRefused &refused) {
            EXPECT_TRUE(refused.text().contains(QStringLiteral("chmod 600 ") + passwordFile)) << refused.text().toStdString();
        }
    }
    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    s = DatabaseSettings::load();
    EXPECT_EQ(s.serverFolder, QStringLiteral("/srv/salao"));
    EXPECT_EQ(s.credentials.user, QStringLiteral("ORLENA"));
    EXPECT_EQ(s.credentials.password, QStringLiteral("s3gr3do"));
    // A password in the environment wins over the file.
    qputenv("ORLENA_DB_PASSWORD", "fromenv");
    EXPECT_EQ(DatabaseSettings::load().credentials.password, QStringLiteral("fromenv"));

    qputenv("ZENTARO_HOME", oldHome);
    if (hadPw)
        qputenv("ORLENA_DB_PASSWORD", oldPw);
    else
        qunsetenv("ORLENA_DB_PASSWORD");
}
