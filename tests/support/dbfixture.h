#pragma once
// The five databases of a workstation, made for a test by the same code that sets up an
// installation, in a folder of their own that disappears afterwards.
#include "data/dbcreate.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "qtprint.h"
#include "platform/connections.h"

#include <QTemporaryDir>
#include <memory>

namespace orlena::test {

inline const QString MasterName = QStringLiteral("ADMIN");
inline const QString MasterPassword = QStringLiteral("SENHA1");

class TestDatabases {
public:
    // Local files opened by the embedded engine.
    static std::unique_ptr<TestDatabases> local(const QString &name = QStringLiteral("ws1/"));
    // Files on the test server named by ORLENA_TEST_SERVER; null when there is none.
    static std::unique_ptr<TestDatabases> onServer(const QString &name = QStringLiteral("srv1/"));
    // Why onServer() gave nothing; tests skip with it outside CI and fail with it in CI.
    static QString serverUnavailableReason();

    ~TestDatabases();

    Connections &connections() { return *m_connections; }
    const ConnectionTarget &target() const { return m_target; }
    QSqlDatabase main() const { return m_connections->db(Db::Main); }
    QString folder() const { return m_dir.path(); }

    // Deletes every row of the tables of the data (the company row, cash control row, payment
    // method 01 and the master user stay), so that each test starts from a fresh installation.
    void emptyTables();

private:
    TestDatabases() = default;
    void create(const ConnectionTarget &target, const QString &name);
    QTemporaryDir m_dir;
    ConnectionTarget m_target;
    std::unique_ptr<Connections> m_connections;
};

// The one value a statement returns; a statement that returns no row fails the test.
QVariant ValueOf(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Whether SENHA holds what an older workstation can never match: not empty once trimmed, and
// made only of characters no text field produces.
inline bool OlderVersionsRefuse(const QString &senha)
{
    if (senha.trimmed().isEmpty())
        return false;
    for (QChar c : senha)
        if (c.unicode() >= 0x20)
            return false;
    return true;
}

// Another attachment (`other`, on the same databases) ends every attachment of `desk`, as a
// server restart or a broken network does: each of its five connections is lost.
void DropAttachments(Connections &desk, Connections &other);

// A single-table row count, for tests.
int CountRows(const QSqlDatabase &db, const QString &table);

// Makes every read of `table` fail the way Firebird reports many failures: while rows are
// fetched, after `goodRows` rows have come through. The table is replaced by a view over a
// procedure that raises an error, so its rows are gone for good: use databases of the test's own.
void BreakReads(const QSqlDatabase &db, const QString &table, int goodRows = 0);
// The text the broken reads fail with.
inline const QString BrokenReadText = QStringLiteral("leitura interrompida pelo teste");

} // namespace orlena::test

// Skips a test that needs the server outside CI; in CI a missing server is a failure.
#define ORLENA_REQUIRE_SERVER(ptr)                                                                 \
    do {                                                                                           \
        if (!(ptr)) {                                                                              \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                FAIL() << ::orlena::test::TestDatabases::serverUnavailableReason().toStdString();  \
            GTEST_SKIP() << ::orlena::test::TestDatabases::serverUnavailableReason().toStdString(); \
        }                                                                                          \
    } while (0)

#include <gtest/gtest.h>

namespace orlena::test {

// A gtest fixture over one set of local databases per test suite, emptied before each test.
class LocalDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dbs = TestDatabases::local(); }
    static void TearDownTestSuite() { s_dbs.reset(); }
    void SetUp() override { s_dbs->emptyTables(); }

    static TestDatabases &dbs() { return *s_dbs; }
    static Connections &conns() { return s_dbs->connections(); }
    static QSqlDatabase mainDb() { return s_dbs->main(); }
    // A row stored as the program stores one: its ID from the table's generator first.
    static void insert(const QString &table, ColumnValues values, Db db = Db::Main)
    {
        values.prepend(ColumnValue{"ID", AllocateId(conns(), table)});
        InsertRow(conns().db(db), table, values);
    }

private:
    static inline std::unique_ptr<TestDatabases> s_dbs;
};

} // namespace orlena::test
