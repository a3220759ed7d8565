// orlena-admin as a technician runs it.
#include "adminrun.h"
#include "dbfixture.h"
#include "endsignals.h"
#include "olderdb.h"
#include "platform/connections.h"
#include "platform/sql.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

TEST(Admin, InitCreatesTheFiveDatabasesAndPrintsARandomPasswordOnce)
{
    QTemporaryDir dir;
    // A company name with "&" and a lowercase state; the state is expected back in upper case and
    // the name unchanged.
    const AdminRun r = RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--company"),
                         QString::fromUtf8("BELEZA & CIA"), QStringLiteral("--state"), QStringLiteral("sp")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Every database in AllDatabases must have its file in the folder.
    for (Db d : AllDatabases)
        EXPECT_TRUE(QFile::exists(dir.filePath(DatabaseFileName(d)))) << DatabaseFileName(d).toStdString();
    // The generated password is printed once after "anote", as eight capital letters or digits.
    const QRegularExpression pw(QStringLiteral("anote.*: ([A-Z0-9]{8})"));
    EXPECT_TRUE(pw.match(r.out).hasMatch()) << r.out.toStdString();

    Connections c(QStringLiteral("admin-check/"));
    ConnectionTarget t;
    t.localFolder = dir.path();
    // The embedded engine takes the user's name for its rights: the owner of what init made.
    t.credentials = DatabaseSettings::load().credentials;
    c.setTarget(t);
    // Opening returns an empty optional on success.
    ASSERT_FALSE(c.open(StartOrder).has_value());
    EXPECT_EQ(ValueOf(c.db(Db::Main), QStringLiteral("SELECT EMPRESA || '/' || ESTADO FROM EMPRESA")).toString(),
              QStringLiteral("BELEZA & CIA/SP"));
    c.closeAll();

    // A second init into the same folder fails with code 2 and names the database file that is
    // already there.
    const AdminRun again = RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), dir.path()});
    EXPECT_EQ(again.code, 2);
    EXPECT_TRUE(again.err.contains(QStringLiteral("ZENTSALAO22.FDB"))) << again.err.toStdString();
}

TEST(Admin, PasswordFromStandardInputAndBadOptions)
{
    QTemporaryDir dir;
    // The password is read from standard input; it must not be echoed, while the user name is
    // printed in upper case.
    const AdminRun r = RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--user"),
                         QStringLiteral("gerente"), QStringLiteral("--password-stdin")},
                        "segredo1\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("segredo1"), Qt::CaseInsensitive));
    EXPECT_TRUE(r.out.contains(QStringLiteral("GERENTE")));

    QTemporaryDir empty;
    // A three-letter state is refused with code 1, and nothing is written into the folder, as
    // checked below.
    EXPECT_EQ(RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), empty.path(), QStringLiteral("--state"),
                     QStringLiteral("SAO")})
                  .code,
              1);
    EXPECT_EQ(RunAdmin({QStringLiteral("init"), QStringLiteral("--bogus")}).code, 1);
    // An unknown option and no arguments at all also give code 1; help gives 0 and lists
    // --server-folder.
    EXPECT_EQ(RunAdmin({}).code, 1);
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
    const AdminRun help = RunAdmin({QStringLiteral("init"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--server-folder")));
}

TEST(Admin, TheEndOfTheProgramDuringInitLeavesNoDatabaseBehind)
{
    // Each end signal from EndSignals is sent in turn, to a new init in a fresh folder.
    for (const EndSignal &sig : EndSignals) {
        SCOPED_TRACE(sig.name);
        QTemporaryDir dir;
        QProcess p;
        p.start(QStringLiteral(ORLENA_ADMIN_BIN), {QStringLiteral("init"), QStringLiteral("--folder"), dir.path()});
        ASSERT_TRUE(p.waitForStarted());
        // Told to end once the first database file is there, well before the fifth.
        const QStringList databases{QStringLiteral("*.FDB")};
        QElapsedTimer clock;
        clock.start();
        // Polls every millisecond, for up to 30 seconds, until the first .FDB appears or the
        // process ends.
        while (QDir(dir.path()).entryList(databases, QDir::Files).isEmpty() && p.state() == QProcess::Running
               && clock.elapsed() < 30000)
            QThread::msleep(1);
        // If init had already finished, the signal would test nothing.
        ASSERT_EQ(p.state(), QProcess::Running) << "init ended before it could be interrupted";
        ASSERT_EQ(::kill(pid_t(p.processId()), sig.number), 0);
        ASSERT_TRUE(p.waitForFinished(30000));
        // A normal exit with code 4 means that init handled the signal and quit itself, removing
        // the database files it had made.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 4) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(databases, QDir::Files), QStringList());
    }
}

namespace {
// The files of older databases handed to the server, which runs as another user.
void ShareWithTheServer(const QString &folder)
{
    // Read and write for owner, group and others; the folder also gets execute, so that the
    // server's user can enter it.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QFile::setPermissions(folder, all | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        QFile::setPermissions(QDir(folder).filePath(f), all);
}
} // namespace

TEST(Admin, CheckAndConvertAnOlderInstallation)
{
    struct Case {
        const char *where;
        bool onServer;
    };
    // The same steps run once on local files and once through the server.
    for (const Case &c : {Case{"local files", false}, Case{"server", true}}) {
        SCOPED_TRACE(c.where);
        if (c.onServer && qEnvironmentVariableIsEmpty("ORLENA_TEST_SERVER"))
            continue; // the server half runs where a test server is configured (always in CI)
        OlderDatabases older(OlderStyle{QStringLiteral("NONE"), {}, true});
        // Local files are named by --folder; the server case uses --server and --server-folder
        // instead.
        QStringList where{QStringLiteral("--folder"), older.folder()};
        if (c.onServer) {
            ShareWithTheServer(older.folder());
            where = QStringList{QStringLiteral("--server"), qEnvironmentVariable("ORLENA_TEST_SERVER"),
                                QStringLiteral("--server-folder"), older.folder()};
        }

        // Before conversion, check exits 5 and flags CLIENTES.NOME on a line marked "! ".
        const AdminRun before = RunAdmin(QStringList{QStringLiteral("check")} + where);
        EXPECT_EQ(before.code, 5) << before.out.toStdString() << before.err.toStdString();
        EXPECT_TRUE(before.out.contains(QStringLiteral("! ")));
        EXPECT_TRUE(before.out.contains(QStringLiteral("CLIENTES.NOME")));

        // Conversion lists what it changed, such as EMPRESA.EMPRESA; a second run exits 0 with
        // "nada a converter" five times.
        const AdminRun convert = RunAdmin(QStringList{QStringLiteral("convert")} + where);
        EXPECT_EQ(convert.code, 0) << convert.out.toStdString() << convert.err.toStdString();
        EXPECT_TRUE(convert.out.contains(QStringLiteral("EMPRESA.EMPRESA"))) << convert.out.toStdString();
        const AdminRun again = RunAdmin(QStringList{QStringLiteral("convert")} + where);
        EXPECT_EQ(again.code, 0);
        EXPECT_EQ(again.out.count(QStringLiteral("nada a converter")), 5) << again.out.toStdString();

        // After conversion, check passes and still lists ZENTARO.SENHAHASH as a note.
        const AdminRun after = RunAdmin(QStringList{QStringLiteral("check")} + where);
        EXPECT_EQ(after.code, 0) << after.out.toStdString() << after.err.toStdString();
        EXPECT_TRUE(after.out.contains(QStringLiteral("ZENTARO.SENHAHASH"))); // a note, not a blocker
        EXPECT_TRUE(after.out.contains(QStringLiteral("O programa pode trabalhar")));
    }
    // A folder that does not exist gives code 3.
    EXPECT_EQ(RunAdmin({QStringLiteral("check"), QStringLiteral("--folder"), QStringLiteral("/nao/existe")}).code, 3);
}

TEST(Admin, ReportWritesThePagesToPdfAndTheRowsToCsv)
{
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        Connections &c = dir.open();
        // A supplier name with an accent, a semicolon and an ampersand tests the quoting in the
        // CSV.
        RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ÓLEOS; & CIA')"));
        dir.close();
    }
    const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
    const QString csv = dir.filePath(QStringLiteral("f.csv"));
    const AdminRun r = RunAdmin({QStringLiteral("report"), QStringLiteral("suppliers"), QStringLiteral("--folder"), dir.folder(),
                              QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rows = QString::fromUtf8(f.readAll());
    // The CSV is split by semicolons and starts with a header row; the field that contains ";" is
    // quoted.
    EXPECT_TRUE(rows.startsWith(QStringLiteral("CODIGO;NOME DO FORNECEDOR;"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("7;\"ÓLEOS; & CIA\";"))) << rows.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // An unknown report name gives 1; help exits 0 and lists the suppliers report.
    EXPECT_EQ(RunAdmin({QStringLiteral("report"), QStringLiteral("nao-existe"), QStringLiteral("--folder"), dir.folder()}).code, 1);
    const AdminRun help = RunAdmin({QStringLiteral("report"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("suppliers")));
}
