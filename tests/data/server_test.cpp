// Several workstations against one Firebird server over TCP.
#include "app/startup.h"
#include "data/identity.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "platform/firebird.h"
#include "platform/sql.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

TEST(Server, TheFiveDatabasesOpenOverTcp)
{
    auto dbs = TestDatabases::onServer();
    ORLENA_REQUIRE_SERVER(dbs);
    // The slash-ended argument is used the same way for every Connections in this file; setTarget
    // has to come before open, and an open that succeeds returns an empty value.
    Connections ws(QStringLiteral("ws-tcp/"));
    ws.setTarget(dbs->target());
    ASSERT_FALSE(ws.open(StartOrder).has_value());
    for (Db d : AllDatabases) {
        EXPECT_TRUE(ws.isOpen(d)) << ConnectionName(d).toStdString();
        // The attachment really goes over the network protocol, not a local file.
        const QString protocol =
            ValueOf(ws.db(d), QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                              "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                .toString()
                .trimmed();
        // The value is trimmed first, so padding around the protocol name does not break the
        // comparison; any other answer means the attachment did not come in over TCP.
        EXPECT_EQ(protocol, QStringLiteral("TCPv4")) << ConnectionName(d).toStdString();
    }
    // A plain read of CONTCAIXA, whose CAIXA must be 0 on the new main database, shows that the
    // TCP attachment answers queries.
    EXPECT_EQ(ValueOf(ws.db(Db::Main), QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).toInt(), 0);
}

// Two threads each open their own workstation and take 300 IDs from CLIENTES at the same time.
// Putting every ID into one set catches any ID handed out twice, because a repeat would leave the
// set with fewer than 600 entries.
TEST(Server, TwoWorkstationsAllocatingAtOnceNeverGetTheSameId)
{
    auto dbs = TestDatabases::onServer();
    ORLENA_REQUIRE_SERVER(dbs);
    constexpr int PerWorkstation = 300;
    // Each thread writes only to its own slot in taken and errors, and the main thread reads them
    // only after wait(), so no lock is needed.
    QList<int> taken[2];
    QString errors[2];
    QList<QThread *> threads;
    for (int w = 0; w < 2; ++w) {
        // w is captured by value because the loop variable changes before the threads run;
        // everything else is captured by reference and outlives the threads.
        threads << QThread::create([&, w]() {
            try {
                // The Connections is built inside the thread because a Qt SQL connection may only
                // be used from the thread that created it.
                Connections ws(QStringLiteral("thread%1/").arg(w));
                ws.setTarget(dbs->target());
                // A failure to open is raised as a DbError, so it is recorded the same way as a
                // failure to allocate.
                if (auto f = ws.open(StartOrder))
                    throw DbError(f->error);
                for (int i = 0; i < PerWorkstation; ++i)
                    taken[w] << AllocateId(ws, QStringLiteral("CLIENTES"));
            } catch (const DbError &e) {
                // The text is kept for the main thread to assert on, because nothing outside this
                // lambda catches an exception that leaves the thread.
                errors[w] = e.text();
            }
        });
    }
    // Every thread is started before any is waited on, so the two allocation loops overlap instead
    // of running one after the other.
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    // Errors are checked first, because a thread that stopped early would also produce fewer than
    // 600 IDs.
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    QSet<int> all;
    for (const auto &list : taken)
        for (int id : list)
            all.insert(id);
    EXPECT_EQ(all.size(), 2 * PerWorkstation);
}

// ProbeDatabase has to report Exists or Missing with no error text, and Unreachable with the
// server's text for every other failure: a file that is not a database, or a wrong password.
TEST(Server, AMissingFileIsToldApartFromOtherFailuresByTheServersCodes)
{
    auto dbs = TestDatabases::onServer();
    ORLENA_REQUIRE_SERVER(dbs);
    // A file the server can read that is no database.
    QFile junk(QDir(dbs->folder()).filePath(QStringLiteral("LIXO.FDB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(64 * 1024, 'x'));
    junk.close();
    // Reading is opened to other users so the server process can read the file and reject it for
    // its content, not for its permissions.
    junk.setPermissions(junk.permissions() | QFileDevice::ReadOther);

    const DbLocation existing = dbs->target().location(Db::Main);
    // Copies the main database's location and swaps only the path, so every case except the
    // password one talks to the same server the same way.
    const auto at = [&existing](const QString &path) {
        DbLocation loc = existing;
        loc.path = path;
        return loc;
    };
    DbCredentials wrong = dbs->target().credentials;
    // Adding a character guarantees the password differs from the real one.
    wrong.password += QStringLiteral("x");
    struct Case {
        const char *name;
        DbLocation where;
        DbCredentials cred;
        DbProbe expected;
    };
    const Case cases[] = {
        {"there", existing, dbs->target().credentials, DbProbe::Exists},
        {"no such file", at(dbs->folder() + QStringLiteral("/NADA.FDB")), dbs->target().credentials, DbProbe::Missing},
        {"no such folder", at(dbs->folder() + QStringLiteral("/nada/NADA.FDB")), dbs->target().credentials,
         DbProbe::Missing},
        {"not a database", at(junk.fileName()), dbs->target().credentials, DbProbe::Unreachable},
        {"wrong password", existing, wrong, DbProbe::Unreachable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(ProbeDatabase(c.where, c.cred, &error), c.expected) << error.toStdString();
        // Only an answer that cannot be acted on carries the server's words.
        EXPECT_EQ(error.isEmpty(), c.expected != DbProbe::Unreachable) << error.toStdString();
    }
}

namespace {
// Counts the times the start asks whether to use local files, and collects every notice and error
// text the start sends through its hooks.
struct HookLog {
    int asked = 0;
    QStringList notices;
    QStringList errors;
};

// Every hook captures log by reference, so the HookLog must outlive each ConnectAtStart call that
// uses these hooks; the tests keep both in the same scope. askUseLocalFiles gives the same answer,
// useLocal, every time it is asked.
StartHooks recordingHooks(HookLog &log, bool useLocal)
{
    StartHooks h;
    h.askUseLocalFiles = [&log, useLocal](const QString &) {
        ++log.asked;
        return useLocal;
    };
    h.notify = [&log](const QString &t) { log.notices << t; };
    h.showError = [&log](const QString &t) { log.errors << t; };
    return h;
}
} // namespace

TEST(Start, AServerThatRefusesOffersTheLocalFiles)
{
    // Local files to fall back to.
    auto local = TestDatabases::local(QStringLiteral("fallback-files/"));
    // The fixture's own attachments are closed, so only the workstation under test holds the local
    // files.
    local->connections().closeAll();
    ConnectionTarget t = local->target();
    // The server part of the target has a folder and a password that cannot work, so the server
    // attempt fails and the start falls back to asking about the local files.
    t.serverAddress = QStringLiteral("127.0.0.1");
    t.serverFolder = QStringLiteral("/nowhere/at/all");
    t.credentials.password = QStringLiteral("wrong-password");

    {
        HookLog log;
        Connections ws(QStringLiteral("start-abort/"));
        // Answering no to the local files ends the program after exactly one question.
        EXPECT_EQ(ConnectAtStart(ws, t, recordingHooks(log, false)), StartOutcome::EndProgram);
        EXPECT_EQ(log.asked, 1);
    }
    {
        HookLog log;
        Connections ws(QStringLiteral("start-local/"));
        // Answering yes leaves the start Ready on the local files, with no error shown and a
        // target that no longer uses the server.
        EXPECT_EQ(ConnectAtStart(ws, t, recordingHooks(log, true)), StartOutcome::Ready);
        EXPECT_EQ(log.asked, 1);
        EXPECT_TRUE(log.errors.isEmpty());
        EXPECT_TRUE(ws.isOpen(Db::Main));
        EXPECT_FALSE(ws.target().usesServer());
    }
}

TEST(Start, MissingLocalFilesAreNamedWithTheCommandThatCreatesThem)
{
    QTemporaryDir dir;
    // The target is left default apart from a local folder that is empty, so the main file is
    // missing.
    ConnectionTarget t;
    t.localFolder = dir.path();
    HookLog log;
    Connections ws(QStringLiteral("start-missing/"));
    EXPECT_EQ(ConnectAtStart(ws, t, recordingHooks(log, true)), StartOutcome::EndProgram);
    ASSERT_EQ(log.notices.size(), 1);
    EXPECT_TRUE(log.notices[0].contains(QStringLiteral("ZENTSALAO22.FDB")));
    EXPECT_TRUE(log.notices[0].contains(QStringLiteral("orlena-admin init")));
    // When the files are missing, the question about using local files is never asked; only the
    // notice with the file name and the admin command is sent.
    EXPECT_EQ(log.asked, 0);
    EXPECT_FALSE(ws.isOpen(Db::Main));
}

TEST(Start, AnOlderDatabaseGainsTheMissingColumnBeforeLogin)
{
    auto local = TestDatabases::local(QStringLiteral("older/"));
    // The RETORNO column is dropped to make the database look older; the following SELECT only
    // works if ConnectAtStart put the column back before returning Ready.
    RunSql(local->main(), QStringLiteral("ALTER TABLE MESA DROP RETORNO"));
    local->connections().closeAll();
    HookLog log;
    Connections ws(QStringLiteral("start-upgrade/"));
    ASSERT_EQ(ConnectAtStart(ws, local->target(), recordingHooks(log, true)), StartOutcome::Ready);
    EXPECT_NO_THROW(RunSql(ws.db(Db::Main), QStringLiteral("SELECT RETORNO FROM MESA")));
}


// For each kind of act, desk's attachments are dropped, and the act must fail as a lost connection
// without storing anything and without a notice. The act after that reconnects, sends exactly one
// restored notice, and leaves every database usable.
TEST(Server, AfterALostServerTheNextActReconnectsTheFiveDatabasesAndNoActIsHalfDone)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("srv-lost/"));
    ORLENA_REQUIRE_SERVER(dbs);
    Connections desk(QStringLiteral("srv-lost-desk/"));
    desk.setTarget(dbs->target());
    ASSERT_FALSE(desk.open(StartOrder).has_value());
    QStringList notices;
    // count reads TIPOS through the fixture's own main connection, which these drops leave
    // working, so stored rows are checked apart from desk.
    desk.setRestoredNotice([&notices](const QString &text) { notices << text; });
    const auto count = [&dbs] { return CountRows(dbs->main(), QStringLiteral("TIPOS")); };

    struct Case {
        const char *what;
        std::function<void(Connections &)> lostAct; // meets the loss; must fail as a lost connection
    };
    const Case cases[] = {
        {"a read", [](Connections &c) { RunSql(c.db(Db::Main), QStringLiteral("SELECT COUNT(*) FROM CLIENTES")); }},
        // What the operator saw: "Could not start transaction" on every act until a restart.
        {"a transaction that cannot start",
         [](Connections &c) {
             RunInTransaction(c.db(Db::Main), [](const QSqlDatabase &db) {
                 InsertRow(db, QStringLiteral("TIPOS"), {{"ID", 7001}, {"CODIGO", 71}, {"NOME", QStringLiteral("A")}});
             });
         }},
        // The loss in the middle of an act: the rest of it does not run on a new connection.
        {"a transaction cut in the middle",
         [&dbs](Connections &c) {
             RunInTransaction(c.db(Db::Main), [&](const QSqlDatabase &db) {
                 InsertRow(db, QStringLiteral("TIPOS"), {{"ID", 7002}, {"CODIGO", 72}, {"NOME", QStringLiteral("B")}});
                 // The drop comes between the two inserts: the first insert is waiting uncommitted
                 // when the attachment ends, and the second must fail instead of running on a new
                 // connection.
                 DropAttachments(c, dbs->connections());
                 InsertRow(db, QStringLiteral("TIPOS"), {{"ID", 7003}, {"CODIGO", 73}, {"NOME", QStringLiteral("C")}});
             });
         }},
    };
    // next becomes 8001, 8002 and 8003 across the cases, so each successful insert gets its own
    // ID, clear of the 7001 to 7003 used by the failing acts.
    int next = 8000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++next;
        notices.clear();
        const int before = count();
        // The mid-act case drops the attachments inside its own act, so this drop is skipped for
        // it by name.
        if (qstrcmp(c.what, "a transaction cut in the middle") != 0)
            DropAttachments(desk, dbs->connections());
        try {
            c.lostAct(desk);
            // ADD_FAILURE rather than FAIL, so the remaining checks and cases still run.
            ADD_FAILURE() << "the act ran over a lost connection";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.nativeCode() << " " << e.text().toStdString();
        }
        EXPECT_TRUE(desk.lost());
        EXPECT_EQ(count(), before); // nothing of the failed act was stored
        // The notice comes only with the reconnect on the next act, not with the failure.
        EXPECT_TRUE(notices.isEmpty());

        // The next act works, after one notice, and so does every database without a failure.
        RunInTransaction(desk.db(Db::Main), [next](const QSqlDatabase &db) {
            InsertRow(db, QStringLiteral("TIPOS"), {{"ID", next}, {"CODIGO", next}, {"NOME", QStringLiteral("OK")}});
        });
        // This act is the one that reconnects, so it alone sends the single notice.
        EXPECT_EQ(notices, QStringList{RestoredNoticeText});
        EXPECT_FALSE(desk.lost());
        // The other databases must answer as well, and reaching them must not add a second notice.
        for (Db d : AllDatabases)
            EXPECT_NO_THROW(ValueOf(desk.db(d), QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"))) << ConnectionName(d).toStdString();
        // Only the row with ID next is added; the failed act stored nothing.
        EXPECT_EQ(count(), before + 1);
        EXPECT_EQ(notices.size(), 1);
    }
}
