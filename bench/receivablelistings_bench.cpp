// The client lists on a salon of 100,000 clients and 1,000,000 titles (embedded): the debt list
// (every client's debt worked out, the changed LIMITE values written, the page made) against the
// one aggregate query that adds the same debts up; and the listing by payment method of one
// month of about 20,000 titles against its bare query.
#include "benchdatabases.h"
#include "cash/dailyclosing.h"
#include "finance/receivablelistings.h"
#include "platform/sql.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Clients = 100000;
constexpr int Titles = 1000000;

// Every client has ten titles of four kinds in turn: a counter title settled at the closing, an
// open counter title, a manual debit and a manual credit. Issue dates spread over 1,520 days from
// 01/01/2022, about 20,000 titles a month; eight salespeople, five payment methods.
const char *FillSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
DECLARE d DATE;
BEGIN
  WHILE (i < 100000) DO BEGIN
    INSERT INTO CLIENTES (ID, CODIGO, NOME, FAX) VALUES (:i + 1, :i + 1, 'CLIENTE ' || :i, '(11) 5555-' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 1000000) DO BEGIN
    d = DATE '2022-01-01' + MOD(:i * 7919, 1520);
    IF (MOD(i, 4) = 0) THEN
      INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, VENDEDOR, TIPO)
      VALUES (:i + 1, '0' || (MOD(:i, 5) + 1) || '-' || LPAD(:i, 7, '0'), MOD(:i / 10, 100000) + 1, 'CLIENTE', :d, :d, :d,
              10 + MOD(:i, 97) + 0.5, 0, MOD(:i, 8) + 1, 0);
    ELSE IF (MOD(i, 4) = 1) THEN
      INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, JUROS, VENDEDOR, TIPO)
      VALUES (:i + 1, '0' || (MOD(:i, 5) + 1) || '-' || LPAD(:i, 7, '0'), MOD(:i / 10, 100000) + 1, 'CLIENTE', :d, :d + 30,
              20 + MOD(:i, 53), 0, MOD(:i, 8) + 1, 0);
    ELSE IF (MOD(i, 4) = 2) THEN
      INSERT INTO RECARQ (ID, CODIGO, NOME, EMISSAO, VALOR) VALUES (:i + 1, MOD(:i / 10, 100000) + 1, ':DEBITO', :d, 15.25);
    ELSE
      INSERT INTO RECARQ (ID, CODIGO, NOME, EMISSAO, BAIXA, VALOR, VALOR3)
      VALUES (:i + 1, MOD(:i / 10, 100000) + 1, ':PAGAMENTO', :d, :d, 5 + MOD(:i, 40), 5 + MOD(:i, 40));
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    Salon() : BenchDatabases(QStringLiteral("bench-listings/"))
    {
        bench::FillWithIndexesOff(main(), {QStringLiteral("CLIENTES"), QStringLiteral("RECARQ")}, QLatin1String(FillSql));
        bench::RequireRows(main(), {{"RECARQ", Titles}, {"CLIENTES", Clients}});
    }
};

std::unique_ptr<Salon> made;

Salon &salon()
{
    if (!made)
        made = std::make_unique<Salon>();
    return *made;
}

// The floor: the one aggregate query that adds every client's debt up, all its rows read.
void DebtAggregate(benchmark::State &state)
{
    const QSqlDatabase db = salon().main();
    const QString cents = CentsSql(QStringLiteral("VALOR"));
    const QString sql = QStringLiteral("SELECT CODIGO, SUM(IIF(BAIXA IS NULL, %1, -%1)) AS CENTAVOS FROM RECARQ "
                                       "WHERE (EMISSAO IS NULL OR VENCIMENTO IS NULL OR BAIXA IS NULL) "
                                       "AND (EMISSAO IS NOT NULL OR BAIXA IS NOT NULL) GROUP BY CODIGO")
                            .arg(cents);
    for (auto _ : state)
        state.counters["clientes"] = bench::ReadAllRows(db, sql, {});
}

// The debt list as the screen makes it, the debts already stored by an earlier run: worked out,
// compared with LIMITE (nothing to write), the page and its rows made.
void DebtList(benchmark::State &state)
{
    const QSqlDatabase db = salon().main();
    ClientDebts(db); // an earlier run
    const CompanyValues company;
    for (auto _ : state) {
        const report::Output out = ClientDebtReport(db, company);
        state.counters["clientes"] = double(out.table.rows.size() - 1);
    }
}

// The first run of all: every client's LIMITE written (they were empty).
void DebtListWritingEveryClient(benchmark::State &state)
{
    const QSqlDatabase db = salon().main();
    const CompanyValues company;
    for (auto _ : state) {
        state.PauseTiming();
        RunSql(db, QStringLiteral("UPDATE CLIENTES SET LIMITE = NULL"));
        state.ResumeTiming();
        const report::Output out = ClientDebtReport(db, company);
        state.counters["clientes"] = double(out.table.rows.size() - 1);
    }
}

MethodListingChoice Month()
{
    MethodListingChoice c;
    c.from = QDate(2023, 3, 1);
    c.to = QDate(2023, 3, 31);
    c.fromText = QStringLiteral("01/03/23");
    c.toText = QStringLiteral("31/03/23");
    return c;
}

// The floor of the listing by method: its very statement run and every row read.
void ByMethodQuery(benchmark::State &state)
{
    const QSqlDatabase db = salon().main();
    const MethodListingChoice c = Month();
    for (auto _ : state)
        state.counters["titulos"] =
            bench::ReadAllRows(db,
                               QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, %1 AS VALOR, %2 AS JUROS, "
                                              "TIPO FROM RECARQ WHERE EMISSAO BETWEEN ? AND ? ORDER BY EMISSAO, ID")
                                   .arg(CentsSql(QStringLiteral("VALOR")), CentsSql(QStringLiteral("JUROS"))),
                               {c.from, c.to});
}

// The listing by method: the titles read and the page with its groups and sums made.
void ByMethodListing(benchmark::State &state)
{
    const QSqlDatabase db = salon().main();
    const MethodListingChoice c = Month();
    const CompanyValues company;
    for (auto _ : state) {
        const report::Output out = ReceivablesByMethodReport(db, company, c);
        state.counters["linhas"] = double(out.table.rows.size());
    }
}

} // namespace

BENCHMARK(DebtAggregate)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(DebtList)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(DebtListWritingEveryClient)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ByMethodQuery)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ByMethodListing)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
