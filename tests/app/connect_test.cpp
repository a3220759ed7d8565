// Connecting at start: what the operator is told when the server, the local files or the
// upgrade fail, and what the program does next.
#include "app/startup.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Records every hook call. `useLocal` is the answer given when the start asks whether to fall back
// to local files.
struct Told {
    QStringList asked, notices, errors;
    bool useLocal = true;
    StartHooks hooks()
    {
        StartHooks h;
        // Each address the operator is asked about is kept, so the tests can check that the
        // question came once and named the server.
        h.askUseLocalFiles = [this](const QString &address) {
            asked << address;
            return useLocal;
        };
        h.notify = [this](const QString &text) { notices << text; };
        h.showError = [this](const QString &text) { errors << text; };
        return h;
    }
};

// A server target that cannot work: nothing listens at that address.
ConnectionTarget unreachableServer(const QString &localFolder)
{
    // The server address, a folder that does not exist and the password from the environment make
    // sure the server attempt fails. `localFolder` decides what the fallback finds.
    ConnectionTarget t;
    t.serverAddress = QStringLiteral("127.0.0.9");
    t.serverFolder = QStringLiteral("/pasta/que/nao/existe");
    t.localFolder = localFolder;
    t.credentials = {QStringLiteral("SYSDBA"), qEnvironmentVariable("ORLENA_DB_PASSWORD")};
    return t;
}

} // namespace

TEST(Startup, ServerFailureThenLocalFilesMissingEndsWithTheirNames)
{
    // The empty temporary directory gives the local fallback no database files, so the start ends
    // with a notice naming the main file and the init command.
    QTemporaryDir empty;
    Told told;
    Connections c(QStringLiteral("start-a/"));
    EXPECT_EQ(ConnectAtStart(c, unreachableServer(empty.path()), told.hooks()), StartOutcome::EndProgram);
    EXPECT_EQ(told.asked, QStringList{QStringLiteral("127.0.0.9")});
    ASSERT_EQ(told.notices.size(), 1);
    EXPECT_TRUE(told.notices.first().contains(QStringLiteral("ZENTSALAO22.FDB")));
    EXPECT_TRUE(told.notices.first().contains(QStringLiteral("orlena-admin init")));
    EXPECT_FALSE(c.isOpen(Db::Main));
}

TEST(Startup, AbortingAtTheServerFailureEndsAtOnce)
{
    QTemporaryDir empty;
    Told told;
    // Declining the fallback ends the start with no notice and no error, only the one question.
    told.useLocal = false;
    Connections c(QStringLiteral("start-b/"));
    EXPECT_EQ(ConnectAtStart(c, unreachableServer(empty.path()), told.hooks()), StartOutcome::EndProgram);
    EXPECT_EQ(told.asked.size(), 1);
    EXPECT_TRUE(told.notices.isEmpty());
    EXPECT_TRUE(told.errors.isEmpty());
}

TEST(Startup, ALocalFileThatFailsAfterConectarIsShownAndTheStartGoesOn)
{
    auto dbs = TestDatabases::local(QStringLiteral("start-c/"));
    const QString history = dbs->target().location(Db::History).path;
    // All connections are closed before the history file is removed and a directory made at its
    // path.
    dbs->connections().closeAll();
    // The history file has been replaced by something that is no database.
    QFile::remove(history);
    ASSERT_TRUE(QDir().mkpath(history));

    Told told;
    Connections c(QStringLiteral("start-c2/"));
    // A broken secondary file does not stop the start: the outcome is `Ready` with one error
    // shown, `Main` open, `History` closed and the target switched to local files.
    EXPECT_EQ(ConnectAtStart(c, unreachableServer(dbs->folder()), told.hooks()), StartOutcome::Ready);
    EXPECT_EQ(told.asked.size(), 1);
    ASSERT_EQ(told.errors.size(), 1);
    EXPECT_FALSE(told.errors.first().isEmpty());
    EXPECT_TRUE(c.isOpen(Db::Main));
    EXPECT_FALSE(c.isOpen(Db::History));
    EXPECT_FALSE(c.target().usesServer());
}

TEST(Startup, AFailedUpgradeEndsTheStartWithTheServersText)
{
    auto dbs = TestDatabases::local(QStringLiteral("start-d/"));
    // MESA without RETORNO, and a MESA the upgrade cannot alter.
    RunSql(dbs->main(), QStringLiteral("DROP TABLE MESA"));
    // A view now stands where the `MESA` table was, so the upgrade fails and its error text must
    // name `MESA`.
    RunSql(dbs->main(), QStringLiteral("CREATE VIEW MESA (ID, MESA) AS SELECT 1, 1 FROM RDB$DATABASE"));
    dbs->connections().closeAll();

    Told told;
    Connections c(QStringLiteral("start-d2/"));
    EXPECT_EQ(ConnectAtStart(c, dbs->target(), told.hooks()), StartOutcome::EndProgram);
    ASSERT_EQ(told.errors.size(), 1);
    EXPECT_TRUE(told.errors.first().contains(QStringLiteral("MESA"))) << told.errors.first().toStdString();
    // This target is local and opens, so the operator is never asked about a fallback.
    EXPECT_TRUE(told.asked.isEmpty());
}
