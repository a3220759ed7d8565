// Floors for the data layer: reading a generator value and storing one row, each committed,
// on an embedded database. Later features compare their own costs against these.
#include "benchdatabases.h"
#include "data/dbcreate.h"
#include "data/identity.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {
struct Fixture : bench::BenchDatabases {
    Fixture() : BenchDatabases(QStringLiteral("bench/")) {}
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_AllocateId(benchmark::State &state)
{
    Connections &c = *fixture().conns;
    for (auto _ : state)
        benchmark::DoNotOptimize(AllocateId(c, QStringLiteral("CLIENTES")));
}
BENCHMARK(BM_AllocateId);

void BM_InsertRowWithCommit(benchmark::State &state)
{
    Connections &c = *fixture().conns;
    const QSqlDatabase db = c.db(Db::Main);
    // Codes are unique, and the benchmark runs this more than once on the same table.
    static int code = 0;
    for (auto _ : state) {
        const int id = AllocateId(c, QStringLiteral("TIPOS"));
        RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (?, ?, ?, 0, 0)"),
               {id, ++code, QStringLiteral("GRUPO")});
    }
}
BENCHMARK(BM_InsertRowWithCommit);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().conns.reset();
    return 0;
}
