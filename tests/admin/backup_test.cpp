// orlena-admin backup and restore as a technician runs them: on local files and on the server,
// with a desk writing meanwhile, and every way a backup or a restore must refuse.
#include "adminrun.h"
#include "data/backup.h"
#include "dbfixture.h"
#include "platform/connections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <unistd.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// The command comes first, then its options, as the tool is run from a shell.
AdminRun Admin(const QString &command, const QStringList &args)
{
    return RunAdmin(QStringList{command} + args);
}

// A salon's five databases made by init and filled by demo, locally or on the test server.
struct Salon {
    // The temporary folder and its local database files are removed with the Salon.
    QTemporaryDir dir;
    QString server; // empty: local files

    // Nothing leaves the folder empty so that it can be used as the target of a restore.
    enum Fill { Demo, Nothing };
    explicit Salon(const QString &serverAddress = {}, Fill fill = Demo) : server(serverAddress)
    {
        // The server runs as another user: it must be able to write the folder.
        QFile::setPermissions(path(), QFileDevice::Permissions(0x7777));
        if (fill == Nothing)
            return;
        // init makes the databases; demo then fills them with 60 clients, 15 sales and 2 sessions.
        const AdminRun init = Admin(QStringLiteral("init"), where() << QStringLiteral("--password") << QStringLiteral("Senha-1"));
        EXPECT_EQ(init.code, 0) << init.err.toStdString();
        const AdminRun demo = Admin(QStringLiteral("demo"), where() << QStringLiteral("--clients") << QStringLiteral("60")
                                                                    << QStringLiteral("--sales") << QStringLiteral("15")
                                                                    << QStringLiteral("--sessions") << QStringLiteral("2"));
        EXPECT_EQ(demo.code, 0) << demo.err.toStdString();
    }
    QString path() const { return dir.path(); }
    // The options that tell the tool where the databases are: a local folder, or a server plus the
    // folder on that server, which is this same temporary path.
    QStringList where() const
    {
        if (server.isEmpty())
            return {QStringLiteral("--folder"), path()};
        return {QStringLiteral("--server"), server, QStringLiteral("--server-folder"), path()};
    }
    // Opens the same databases as where() so the test can count rows directly; credentials come
    // from the saved database settings.
    ConnectionTarget target() const
    {
        ConnectionTarget t;
        t.serverAddress = server;
        t.serverFolder = path();
        t.localFolder = path();
        t.credentials = DatabaseSettings::load().credentials;
        return t;
    }
    // Databases on the server outlive the temporary folder, so each one that exists is dropped.
    // DbError is swallowed so that a failed drop never leaves the destructor.
    ~Salon()
    {
        if (server.isEmpty())
            return;
        for (Db d : AllDatabases) {
            try {
                if (ProbeDatabase(target().location(d), target().credentials) == DbProbe::Exists)
                    DropDatabaseFile(target().location(d), target().credentials);
            } catch (const DbError &) {
            }
        }
    }
};

// Maps each database file name to its row count per table. If opening fails, the test is failed
// and an empty map is returned.
QMap<QString, QMap<QString, qint64>> CountEverything(const ConnectionTarget &target)
{
    Connections c(QStringLiteral("backup-test-count/"));
    c.setTarget(target);
    if (auto failure = c.open(StartOrder)) {
        ADD_FAILURE() << failure->error.toStdString();
        return {};
    }
    QMap<QString, QMap<QString, qint64>> counts;
    for (Db d : AllDatabases)
        counts.insert(DatabaseFileName(d), CountTableRows(c.db(d)));
    c.closeAll();
    return counts;
}

// Any folder with the backup name prefix is listed, whether or not it is a real backup.
QStringList Backups(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("orlena-backup-*")}, QDir::Dirs);
}

// Hidden entries are included, so partial or scratch folders left by the tool would show up.
QStringList Everything(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

BackupManifest ManifestOf(const QString &backup)
{
    QFile f(QDir(backup).filePath(QStringLiteral("manifest.json")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return BackupManifest::fromJson(f.readAll());
}

TEST(Backup, LocalBackupVerifiedThenRestoredHoldsEveryRow)
{
    Salon salon;
    QTemporaryDir out;
    const AdminRun backup = Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path()
                                                                          << QStringLiteral("--verify"));
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains(QStringLiteral("Verificada"))) << backup.out.toStdString();
    const QStringList made = Backups(out.path());
    ASSERT_EQ(made.size(), 1);
    // The folder name must be the prefix followed by groups of four, two, two and four digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^orlena-backup-\\d{4}-\\d{2}-\\d{2}-\\d{4}$")).match(made.first()).hasMatch());
    EXPECT_EQ(Everything(out.path()), made) << "no partial or scratch folder is left";

    const QString backupDir = QDir(out.path()).filePath(made.first());
    const auto live = CountEverything(salon.target());
    const BackupManifest manifest = ManifestOf(backupDir);
    // The row counts in the manifest must match the live databases the backup was taken from.
    for (const BackupEntry &e : manifest.entries)
        EXPECT_EQ(e.rows, live.value(e.database)) << e.database.toStdString();
    // demo asked for 60 clients, so more than 50 rows shows the data really came across.
    EXPECT_GT(manifest.entry(QStringLiteral("ZENTSALAO22.FDB"))->rows.value(QStringLiteral("CLIENTES")), 50);

    // A second salon left empty is the restore target.
    Salon restored({}, Salon::Nothing);
    const AdminRun restore = Admin(QStringLiteral("restore"), QStringList{QStringLiteral("--from"), backupDir} + restored.where());
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(CountEverything(restored.target()), live);

    // Never over databases that are there: refused before anything is written.
    const QDateTime before = QFileInfo(QDir(restored.path()).filePath(QStringLiteral("ZENTSALAO22.FDB"))).lastModified();
    const AdminRun again = Admin(QStringLiteral("restore"), QStringList{QStringLiteral("--from"), backupDir} + restored.where());
    // Exit code 3 is a refusal because of what is on disk; the message says the database already
    // exists.
    EXPECT_EQ(again.code, 3);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já existe"))) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(QDir(restored.path()).filePath(QStringLiteral("ZENTSALAO22.FDB"))).lastModified(), before);
}

TEST(Backup, RefusesWithAClearMessageAndLeavesNothingBehind)
{
    Salon salon;
    QTemporaryDir out;
    ASSERT_EQ(Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path()).code, 0);
    const QString good = QDir(out.path()).filePath(Backups(out.path()).first());

    // Copies of the good backup, each spoiled one way.
    QTemporaryDir spoiled;
    // Copies only the files at the backup's top level into a new named folder under spoiled.
    auto copyOf = [&](const QString &name) {
        const QString to = QDir(spoiled.path()).filePath(name);
        QDir().mkpath(to);
        for (const QString &f : QDir(good).entryList(QDir::Files))
            QFile::copy(QDir(good).filePath(f), QDir(to).filePath(f));
        return to;
    };
    const QString missing = copyOf(QStringLiteral("missing"));
    QFile::remove(QDir(missing).filePath(QStringLiteral("Agenda22.fbk")));
    const QString edited = copyOf(QStringLiteral("edited"));
    {
        QFile m(QDir(edited).filePath(QStringLiteral("manifest.json")));
        ASSERT_TRUE(m.open(QIODevice::ReadWrite));
        QByteArray text = m.readAll();
        // Puts an "x" at the start of the manifest's version value, so the manifest no longer
        // reads as written.
        text.replace("\"versao\": \"", "\"versao\": \"x");
        m.resize(0);
        m.write(text);
    }
    const QString damaged = copyOf(QStringLiteral("damaged"));
    {
        QFile f(QDir(damaged).filePath(QStringLiteral("ZENTSALAO22.fbk")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Four bytes are overwritten in the middle, so the size is unchanged and only the content
        // check can notice.
        f.seek(f.size() / 2);
        f.write("xxxx");
    }
    const QString readOnly = QDir(out.path()).filePath(QStringLiteral("somente-leitura"));
    QDir().mkpath(readOnly);
    // The owner can read and enter the folder but not write to it, so a backup there cannot be
    // created.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // code is the expected exit code; says is text that the error output must contain.
    struct Case {
        const char *name;
        QString command;
        QStringList args;
        int code;
        const char *says;
    };
    // Never made by any case, so its existence afterwards would mean a refused restore created
    // something.
    const QString target = QDir(spoiled.path()).filePath(QStringLiteral("novo"));
    // Argument mistakes such as --keep 0, no --to or no target end with code 1; problems with
    // folders or backup files end with code 3. "not a backup" points at the folder that holds the
    // backups, which has no manifest.json of its own.
    const Case cases[] = {
        {"no such folder", QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path() + QStringLiteral("/nao-existe"), 3, "não existe"},
        {"keep 0", QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path() << QStringLiteral("--keep") << QStringLiteral("0"), 1, "--keep"},
        {"no --to", QStringLiteral("backup"), salon.where(), 1, "--to"},
        {"file missing", QStringLiteral("restore"), {QStringLiteral("--from"), missing, QStringLiteral("--folder"), target}, 3, "Falta o arquivo"},
        {"manifest edited", QStringLiteral("restore"), {QStringLiteral("--from"), edited, QStringLiteral("--folder"), target}, 3, "manifesto"},
        {"backup file changed", QStringLiteral("restore"), {QStringLiteral("--from"), damaged, QStringLiteral("--folder"), target}, 3, "conteúdo mudou"},
        {"not a backup", QStringLiteral("restore"), {QStringLiteral("--from"), out.path(), QStringLiteral("--folder"), target}, 3, "manifest.json"},
        {"no target named", QStringLiteral("restore"), {QStringLiteral("--from"), good}, 1, "--folder"},
    };
    // A process running as root ignores the folder's permissions, so the read-only case is run
    // only for other users.
    if (getuid() != 0) { // root writes anywhere
        ASSERT_EQ(Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << readOnly).code, 3);
    }
    for (const Case &c : cases) {
        const AdminRun r = Admin(c.command, c.args);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target)) << "a refused restore creates nothing";
    EXPECT_EQ(Backups(out.path()).size(), 1);
    // Only the good backup and the read-only folder remain in out.
    EXPECT_EQ(Everything(out.path()).size(), 2) << "the good backup and the read-only folder, nothing half made";
}

TEST(Backup, KeepLeavesTheNewestAndWhatIsNotABackup)
{
    Salon salon;
    QTemporaryDir out;
    // A folder with the backup prefix but no manifest; --keep must leave it alone.
    QDir(out.path()).mkdir(QStringLiteral("orlena-backup-de-outra-pessoa"));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path()).code, 0);
    QList<QDateTime> made;
    for (const QString &b : Backups(out.path())) {
        // The decoy has no manifest, so it is skipped.
        if (b != QLatin1String("orlena-backup-de-outra-pessoa"))
            made << ManifestOf(QDir(out.path()).filePath(b)).made;
    }
    ASSERT_EQ(made.size(), 3);
    const AdminRun r = Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path()
                                                                     << QStringLiteral("--keep") << QStringLiteral("2"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList left = Backups(out.path());
    // The two kept backups plus the decoy make three.
    EXPECT_EQ(left.size(), 3) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("orlena-backup-de-outra-pessoa")));
    // The two newest: the one just made and the newest before it.
    QList<QDateTime> kept;
    for (const QString &b : left) {
        if (b != QLatin1String("orlena-backup-de-outra-pessoa"))
            kept << ManifestOf(QDir(out.path()).filePath(b)).made;
    }
    std::sort(made.begin(), made.end());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2);
    // The newest kept backup is the one just made, newer than all three made before.
    EXPECT_GT(kept.last(), made.last());
    // The other kept backup is the newest of the three made before.
    EXPECT_EQ(kept.first(), made.last());
}

// On the server the desks keep working: a backup taken while another process closes sales
// still restores to exactly the rows its manifest names.
TEST(Backup, ServerBackupWhileSalesAreClosedVerifiesAndRestores)
{
    // Without a test server named in the environment, the server case is skipped.
    const QString host = qEnvironmentVariable("ORLENA_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << TestDatabases::serverUnavailableReason().toStdString();
    Salon salon(host);
    QTemporaryDir out;

    // A second process keeps making 300 sales in one session while the backup runs.
    QProcess desk;
    desk.start(QStringLiteral(ORLENA_ADMIN_BIN), QStringList{QStringLiteral("demo")} + salon.where()
                                                     + QStringList{QStringLiteral("--sales"), QStringLiteral("300"),
                                                                   QStringLiteral("--sessions"), QStringLiteral("1")});
    ASSERT_TRUE(desk.waitForStarted());
    const AdminRun backup = Admin(QStringLiteral("backup"), salon.where() << QStringLiteral("--to") << out.path()
                                                                          << QStringLiteral("--verify"));
    // Notes whether the sales were still running when the backup ended; the test does not fail if
    // they were not.
    const bool deskStillWorking = desk.state() == QProcess::Running;
    // Waits up to 300000 ms for the sales to finish.
    desk.waitForFinished(300000);
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    if (!deskStillWorking)
        std::cout << "note: the sales ended before the backup did\n";

    const QString backupDir = QDir(out.path()).filePath(Backups(out.path()).first());
    Salon restored(host, Salon::Nothing);
    const AdminRun restore = Admin(QStringLiteral("restore"), QStringList{QStringLiteral("--from"), backupDir} + restored.where());
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    const BackupManifest manifest = ManifestOf(backupDir);
    const auto counted = CountEverything(restored.target());
    // The live databases kept changing during the backup, so the restored rows are compared with
    // the manifest, not with the live counts.
    for (const BackupEntry &e : manifest.entries)
        EXPECT_EQ(e.rows, counted.value(e.database)) << e.database.toStdString();
}

} // namespace
