// The list of clients who stopped coming, on a salon of 20,000 clients and 400,000 stock
// movements (embedded): the whole list against the bare aggregate that finds the same clients
// and dates, on databases made by the program and on an older one whose stock card had no index
// at all until the start-up upgrade. The walk over every client, one query each, is measured
// once for comparison.
#include "benchdatabases.h"
#include "clients/followup.h"
#include "data/dbcreate.h"
#include "data/upgrade.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Clients = 20000;
constexpr int Movements = 400000;

// Each client comes for a while, about three items a visit, and then, at a day of its own in the
// last three years, stops; one movement in ten is a stock entry. One item in twenty is a free
// line, some codes are of no product.
const char *FillSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 20000) DO BEGIN
    INSERT INTO CLIENTES (ID, CODIGO, NOME, FONE, EMAIL)
    VALUES (:i + 1, :i + 1, 'CLIENTE ' || (20000 - :i), '(11) 5555-' || :i, 'cliente' || :i || '@exemplo.com.br');
    i = i + 1;
  END
  i = 0;
  WHILE (i < 250) DO BEGIN
    INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (:i + 1, 'P' || :i, 'PRODUTO ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 400000) DO BEGIN
    IF (MOD(i, 10) = 0) THEN
      INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, CLIENTE, NFISCAL)
      VALUES (:i + 1, 'P' || MOD(:i, 250), CURRENT_DATE - MOD(:i * 13, 1095), 'ENTRADA', 5, 0, 0, :i);
    ELSE
      INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, CLIENTE, NFISCAL)
      VALUES (:i + 1, IIF(MOD(:i, 20) = 3, '', 'P' || MOD(:i, 300)),
              CURRENT_DATE - MOD((MOD(:i, 20000) + 1) * 7919, 1095) - MOD((:i / 60000) * 53 + MOD(:i, 20000), 365),
              'SERVICO ' || :i, 0, 1,
              MOD(:i, 20000) + 1, :i);
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    explicit Salon(bool older) : BenchDatabases(older ? QStringLiteral("bench-old/") : QStringLiteral("bench/"))
    {
        const QSqlDatabase db = conns->db(Db::Main);
        if (older) {
            // What the older installations have: no index on the stock card, not even on ID.
            for (const char *index : {"IX_ESTFIC_CODIGO", "IX_ESTFIC_DATA", "IX_ESTFIC_NFISCAL", "IX_ESTFIC_CLIENTE",
                                      "IX_ESTFIC_CAIXA"})
                RunSql(db, QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
            RunSql(db, QStringLiteral("ALTER TABLE ESTFIC DROP CONSTRAINT PK_ESTFIC"));
        }
        RunSql(db, QLatin1String(FillSql));
        if (older)
            RunStructureUpgrade(db); // as the program's start does
        bench::RequireRows(db, {{"ESTFIC", Movements}, {"CLIENTES", Clients}});
    }
    QSqlDatabase main() const { return conns->db(Db::Main); }
};

Salon &salon(bool old)
{
    return bench::Salons<Salon>::of(old);
}

// Two years back to half a year back: about 9,100 of the 20,000 clients are lost.
const QDate Today = QDate::currentDate();
const QDate From = Today.addDays(-730);
const QDate To = Today.addDays(-180);

// The same clients and last dates, with name, phone and e-mail, from the bare aggregate: every
// row fetched and read, nothing else done.
void Aggregate(benchmark::State &state, bool old)
{
    const QSqlDatabase db = salon(old).main();
    for (auto _ : state) {
        SqlRows rows = RunSql(db,
                              QStringLiteral("SELECT C.CODIGO, C.NOME, C.FONE, C.EMAIL, L.ULTIMA FROM CLIENTES C "
                                             "JOIN (SELECT CLIENTE, MAX(DATA) AS ULTIMA FROM ESTFIC "
                                             "WHERE DATA BETWEEN ? AND ? AND SAIDA <> 0 GROUP BY CLIENTE "
                                             "HAVING MAX(DATA) <= ?) L ON C.CODIGO = L.CLIENTE"),
                              {From, Today, To});
        int n = 0;
        while (rows.next()) {
            benchmark::DoNotOptimize(rows.integer("CODIGO"));
            benchmark::DoNotOptimize(rows.text("NOME"));
            benchmark::DoNotOptimize(rows.text("FONE"));
            benchmark::DoNotOptimize(rows.text("EMAIL"));
            benchmark::DoNotOptimize(rows.value("ULTIMA").toDate());
            ++n;
        }
        state.counters["clientes"] = n;
    }
}

void List(benchmark::State &state, bool old)
{
    const QSqlDatabase db = salon(old).main();
    for (auto _ : state) {
        const QList<LostClient> lost = LostClients(db, From, To, Today);
        state.counters["clientes"] = double(lost.size());
    }
}

// What the screen waits for before the preview opens: the rows and the pages' content.
void Report(benchmark::State &state, bool old)
{
    const QSqlDatabase db = salon(old).main();
    const CompanyValues company;
    for (auto _ : state) {
        const report::Output out = LostClientList(db, company, From, To, Today);
        state.counters["clientes"] = double(out.table.rows.size());
    }
}

// One query per client, as the list was once made.
void OneByOne(benchmark::State &state)
{
    const QSqlDatabase db = salon(false).main();
    for (auto _ : state) {
        int n = 0;
        SqlRows clients = RunSql(db, QStringLiteral("SELECT CODIGO FROM CLIENTES ORDER BY CODIGO"));
        while (clients.next()) {
            SqlRows moves = RunSql(db,
                                   QStringLiteral("select * from estfic where Cliente = ? and (data between ? and ?) "
                                                  "and saida <> 0 order by data desc"),
                                   {clients.value("CODIGO"), From, Today});
            if (moves.next() && moves.value("DATA").toDate() <= To)
                ++n;
        }
        state.counters["clientes"] = n;
    }
}

BENCHMARK_CAPTURE(Aggregate, new_database, false)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(List, new_database, false)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(Report, new_database, false)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(Aggregate, older_database, true)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(List, older_database, true)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(Report, older_database, true)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(OneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return orlena::bench::RunBenchmarks<Salon>(argc, argv);
}
