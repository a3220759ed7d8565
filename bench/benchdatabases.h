#pragma once
// The five databases of a new installation for one benchmark, in a folder of their own that
// disappears afterwards: embedded files, or files the local server opens over TCP
// (ORLENA_TEST_SERVER, password from ORLENA_DB_PASSWORD).
#include "data/dbcreate.h"
#include "platform/connections.h"
#include "platform/dberror.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace orlena::bench {

struct BenchDatabases {
    QTemporaryDir dir;
    ConnectionTarget target;
    std::unique_ptr<Connections> conns;
    QSqlDatabase main() const { return conns->db(Db::Main); }

    // A program may hold one salon of each kind at once: the server's connections are named
    // apart, or opening them would take over the embedded salon's connections of the same names.
    explicit BenchDatabases(const QString &connectionPrefix, bool server = false)
    {
        const QString prefix = server ? connectionPrefix + QStringLiteral("srv/") : connectionPrefix;
        if (const QString problem = StartFirebirdClient(); !problem.isEmpty())
            throw DbError(problem);
        target.localFolder = dir.path();
        target.credentials = {QStringLiteral("SYSDBA"), qEnvironmentVariable("ORLENA_DB_PASSWORD", QStringLiteral("pinecrest"))};
        if (server) {
            target.serverAddress = qEnvironmentVariable("ORLENA_TEST_SERVER");
            target.serverFolder = dir.path();
            // The server runs as its own user and writes its files here.
            QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        }
        SeedOptions seed;
        seed.masterPassword = QStringLiteral("BENCH");
        CreateDatabases(target, seed);
        conns = std::make_unique<Connections>(prefix);
        conns->setTarget(target);
        if (auto f = conns->open(StartOrder))
            throw DbError(f->error);
    }
};

// Runs `fill` (an EXECUTE BLOCK that inserts many rows) while the plain indexes of `tables` are
// switched off, then builds each index again in one pass: the same database as inserting through
// the indexes, in a fraction of the time (a million rows through five indexes rewrite index pages
// at every insert). The primary key stays on.
inline void FillWithIndexesOff(const QSqlDatabase &db, const QStringList &tables, const QString &fill)
{
    QStringList indexes;
    for (const QString &table : tables) {
        SqlRows rows = RunSql(db,
                              QStringLiteral("SELECT i.RDB$INDEX_NAME AS NOME FROM RDB$INDICES i "
                                             "WHERE i.RDB$RELATION_NAME = ? AND COALESCE(i.RDB$UNIQUE_FLAG, 0) = 0 "
                                             "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 AND NOT EXISTS ("
                                             "SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"),
                              {table});
        while (rows.next())
            indexes << rows.text("NOME").trimmed();
    }
    for (const QString &index : std::as_const(indexes))
        RunSql(db, QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index));
    RunSql(db, fill);
    for (const QString &index : std::as_const(indexes))
        RunSql(db, QStringLiteral("ALTER INDEX %1 ACTIVE").arg(index));
}

// Throws when a table of the salon does not hold the rows its fill meant to write.
inline void RequireRows(const QSqlDatabase &db, std::initializer_list<std::pair<const char *, int>> tables)
{
    for (const auto &[table, rows] : tables)
        if (SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->toInt() != rows)
            throw DbError(QStringLiteral("the salon was not filled: %1").arg(QLatin1String(table)));
}

// The floor a report is measured against: the statement run and every column of every row
// fetched and read, nothing else done. Gives the rows read.
inline int ReadAllRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError());
    const int columns = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    return n;
}

// A benchmark that measures over TCP says so and does nothing without a server to measure.
inline bool SkipWithoutServer(benchmark::State &state, bool server)
{
    if (server && qEnvironmentVariableIsEmpty("ORLENA_TEST_SERVER")) {
        state.SkipWithError("ORLENA_TEST_SERVER is not set");
        return true;
    }
    return false;
}

// A benchmark over both kinds of salon: fn(state, false) on embedded files, fn(state, true) over
// TCP to the server.
#define ORLENA_BENCH_EMBEDDED_AND_TCP(fn)                                              \
    BENCHMARK_CAPTURE(fn, embedded, false)->Unit(benchmark::kMillisecond)->MinTime(3); \
    BENCHMARK_CAPTURE(fn, tcp, true)->Unit(benchmark::kMillisecond)->MinTime(3)

// A benchmark program's salon of each kind (embedded or server, new or old file ...), filled
// once on first use and shared by every benchmark of the program; closed before the program's
// application object goes.
template <class Salon>
struct Salons {
    static inline std::unique_ptr<Salon> made[2];
    static Salon &of(bool kind)
    {
        if (!made[kind])
            made[kind] = std::make_unique<Salon>(kind);
        return *made[kind];
    }
    static void close()
    {
        for (auto &s : made)
            s.reset();
    }
};

// A benchmark program's main, over the salons of Salons<Salon>.
template <class Salon>
int RunBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Salons<Salon>::close();
    return 0;
}

} // namespace orlena::bench
