#include "dbfixture.h"

#include "data/schema.h"
#include "platform/dberror.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace orlena::test {

namespace {
void startClient()
{
    if (const QString problem = StartFirebirdClient(); !problem.isEmpty())
        throw DbError(problem);
}

DbCredentials testCredentials()
{
    DbCredentials c;
    c.user = QStringLiteral("SYSDBA");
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
    CreateDatabases(m_target, seed);
    m_connections = std::make_unique<Connections>(name);
    m_connections->setTarget(m_target);
    if (auto failure = m_connections->open(StartOrder))
        throw DbError(failure->error);
}

std::unique_ptr<TestDatabases> TestDatabases::local(const QString &name)
{
    startClient();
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
    target.serverFolder = t->m_dir.path();
    target.localFolder = t->m_dir.path();
    target.credentials = testCredentials();
    t->create(target, name);
    return t;
}

TestDatabases::~TestDatabases()
{
    if (m_connections)
        m_connections->closeAll();
    m_connections.reset();
    if (m_target.usesServer()) {
        for (Db d : AllDatabases) {
            try {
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
        RunSql(m_connections->db(t.db), QStringLiteral("DELETE FROM %1").arg(name));
    }
    RunSql(main(), QStringLiteral("DELETE FROM FORMAPAGA WHERE CD <> 1"));
    RunSql(main(), QStringLiteral("DELETE FROM ZENTARO WHERE NOME <> ?"), {MasterName});
    RunSql(main(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 0"));
    RunSql(main(), QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 0"));
}

int CountRows(const QSqlDatabase &db, const QString &table)
{
    return SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace orlena::test
