/*
 * Builds the five test databases, fills them, and tears them down, with helpers that read one
 * value, count rows, break a table's reads and cut a desk's connections. local() and onServer()
 * start the Firebird client, aim a ConnectionTarget at a fresh temporary folder and hand it to
 * create(), which builds the files and then opens the Connections. The destructor undoes this in
 * reverse, and emptyTables() resets databases that several tests share.
 */
#include "dbfixture.h"

#include "data/schema.h"
#include "data/tablewrite.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace orlena::test {

namespace {
void startClient()
{
    // A client that can't start is thrown as a DbError before any database file is made.
    if (const QString problem = StartFirebirdClient(); !problem.isEmpty())
        throw DbError(problem);
}

DbCredentials testCredentials()
{
    DbCredentials c;
    c.user = QStringLiteral("SYSDBA");
    // ORLENA_DB_PASSWORD, when set, replaces the fixed default password.
    c.password = qEnvironmentVariableIsSet("ORLENA_DB_PASSWORD") ? qEnvironmentVariable("ORLENA_DB_PASSWORD")
                                                                 : QStringLiteral("pinecrest");
    return c;
}
} // namespace

void TestDatabases::create(const ConnectionTarget &target, const QString &name)
{
    m_target = target;
    SeedOptions seed;
    seed.companyName = QStringLiteral("SALÃO TESTE");
    seed.masterName = MasterName;
    seed.masterPassword = MasterPassword;
    // The files must exist before the Connections open them. A failed open is thrown, and the
    // caller's unique_ptr then destroys the half-made object.
    CreateDatabases(m_target, seed);
    m_connections = std::make_unique<Connections>(name);
    m_connections->setTarget(m_target);
    if (auto failure = m_connections->open(StartOrder))
        throw DbError(failure->error);
}

std::unique_ptr<TestDatabases> TestDatabases::local(const QString &name)
{
    startClient();
    // The constructor is private, so std::make_unique can't be used here.
    std::unique_ptr<TestDatabases> t(new TestDatabases);
    ConnectionTarget target;
    target.localFolder = t->m_dir.path();
    target.credentials = testCredentials();
    t->create(target, name);
    return t;
}

QString TestDatabases::serverUnavailableReason()
{
    return QStringLiteral("no test server: set ORLENA_TEST_SERVER (and ORLENA_DB_PASSWORD) to a Firebird server "
                          "on this machine");
}

std::unique_ptr<TestDatabases> TestDatabases::onServer(const QString &name)
{
    const QString host = qEnvironmentVariable("ORLENA_TEST_SERVER");
    // With no server configured this gives null rather than an error, and ORLENA_REQUIRE_SERVER
    // turns that into a skip, or a failure in CI.
    if (host.isEmpty())
        return nullptr;
    startClient();
    std::unique_ptr<TestDatabases> t(new TestDatabases);
    // The server runs on this machine as another user: it must be able to write the folder.
    QFile::setPermissions(t->m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther);
    ConnectionTarget target;
    target.serverAddress = host;
    // The server runs on this machine, so it reaches the files by the same path as this process.
    target.serverFolder = t->m_dir.path();
    target.localFolder = t->m_dir.path();
    target.credentials = testCredentials();
    t->create(target, name);
    return t;
}

TestDatabases::~TestDatabases()
{
    // Closing comes first so that this process holds no attachment while the files are dropped.
    if (m_connections)
        m_connections->closeAll();
    m_connections.reset();
    // Only server files are dropped here; local files go away with the QTemporaryDir.
    if (m_target.usesServer()) {
        for (Db d : AllDatabases) {
            try {
                // A failure on one database is swallowed, so the others are still dropped and no
                // exception leaves the destructor.
                DropDatabaseFile(m_target.location(d), m_target.credentials);
            } catch (const DbError &) {
            }
        }
    }
}

void TestDatabases::emptyTables()
{
    static const QStringList keep{QStringLiteral("EMPRESA"), QStringLiteral("CONTCAIXA"), QStringLiteral("FORMAPAGA"),
                                  QStringLiteral("ZENTARO")};
    for (const TableDef &t : SchemaTables()) {
        const QString name = QLatin1String(t.name);
        if (keep.contains(name))
            continue;
        // Each table is emptied through the connection of the database it belongs to.
        RunSql(m_connections->db(t.db), QStringLiteral("DELETE FROM %1").arg(name));
    }
    // The kept tables are cut back to what a new installation holds: only payment method 1, only
    // the master user, and counters at zero.
    RunSql(main(), QStringLiteral("DELETE FROM FORMAPAGA WHERE CD <> 1"));
    RunSql(main(), QStringLiteral("DELETE FROM ZENTARO WHERE NOME <> ?"), {MasterName});
    RunSql(main(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 0"));
    // The company row as a new installation has it, whatever a test made of it.
    RunSql(main(), QStringLiteral("DELETE FROM EMPRESA"));
    InsertRow(main(), QStringLiteral("EMPRESA"),
              {{"EMPRESA", QStringLiteral("SALÃO TESTE")}, {"ENDERECO", QStringLiteral("ENDEREÇO DA EMPRESA")},
               {"CIDADE", QStringLiteral("CIDADE")}, {"ESTADO", QStringLiteral("UF")}, {"CNPJ", QString()},
               {"IESTADUAL", QString()}, {"NUMERADOR", 0}, {"VENDA", 0}, {"FAX", QString()}});
}

QVariant ValueOf(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    const std::optional<QVariant> v = SqlValue(db, sql, values);
    // A statement with no row stops the test, and the error names its SQL.
    if (!v)
        throw std::runtime_error("no row: " + sql.toStdString());
    return *v;
}

int CountRows(const QSqlDatabase &db, const QString &table)
{
    // No result counts as zero rows.
    return SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).value_or(0).toInt();
}

void BreakReads(const QSqlDatabase &db, const QString &table, int goodRows)
{
    const TableDef *t = FindTable(table);
    if (!t)
        throw DbError(QStringLiteral("no such table: ") + table);
    QStringList columns, names, fill;
    std::vector<ColumnDef> all = t->columns;
    // Columns added by upgrades are merged in once each, so the view offers every column the
    // program may read.
    for (const UpgradeColumn &u : UpgradeColumns())
        if (qstrcmp(u.table, t->name) == 0 && !std::any_of(all.begin(), all.end(), [&](const ColumnDef &c) {
                return qstrcmp(c.name, u.column.name) == 0;
            }))
            all.push_back(u.column);
    for (const ColumnDef &c : all) {
        columns << QLatin1String(c.name) + QLatin1Char(' ') + SqlType(c);
        names << QLatin1String(c.name);
        // Integer columns get the row number counted from 1, text columns get 'X', and columns of
        // other types stay null. With goodRows 2 the procedure yields rows 1 and 2, then raises
        // the exception when its loop ends.
        if (c.type == ColumnType::Integer)
            fill << QStringLiteral("%1 = i + 1;").arg(QLatin1String(c.name));
        else if (c.type == ColumnType::Text)
            fill << QStringLiteral("%1 = 'X';").arg(QLatin1String(c.name));
    }
    RunSql(db, QStringLiteral("CREATE EXCEPTION TESTE_LEITURA '%1'").arg(BrokenReadText));
    // The table has to be gone before the view can take its name.
    RunSql(db, QStringLiteral("DROP TABLE %1").arg(table));
    RunSql(db, QStringLiteral("CREATE PROCEDURE P_%1 RETURNS (%2) AS DECLARE i INTEGER = 0; BEGIN "
                              "WHILE (i < %3) DO BEGIN %4 SUSPEND; i = i + 1; END "
                              "EXCEPTION TESTE_LEITURA; END")
                   .arg(table, columns.join(QStringLiteral(", ")))
                   .arg(goodRows)
                   .arg(fill.join(QLatin1Char(' '))));
    RunSql(db, QStringLiteral("CREATE VIEW %1 (%2) AS SELECT %2 FROM P_%1").arg(table, names.join(QStringLiteral(", "))));
}

void DropAttachments(Connections &desk, Connections &other)
{
    QList<QPair<Db, int>> ids;
    // Every attachment ID is read through desk's own connections before any of them is ended.
    for (Db d : AllDatabases)
        ids << qMakePair(d, ValueOf(desk.db(d), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt());
    // Deleting a row of MON$ATTACHMENTS through other's connection to the same database ends that
    // attachment.
    for (const auto &[d, id] : ids)
        RunSql(other.db(d), QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
}

} // namespace orlena::test
