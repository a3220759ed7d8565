// The movement card of one product with 100,000 card rows, and the client card of one client
// over all sessions, each among 2,000,000 card rows: the card against the bare query of the same
// rows, on databases made by the program, on local files and (with ORLENA_TEST_SERVER) on the
// server.
//
//   build/bench/bench_stockcards
//   ORLENA_TEST_SERVER=127.0.0.1 ORLENA_DB_PASSWORD=... build/bench/bench_stockcards
#include "benchdatabases.h"
#include "clients/clientcard.h"
#include "platform/sql.h"
#include "stock/stockreports.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Rows = 2000000;
constexpr int CardRows = 100000;
constexpr int Client = 4321;
constexpr int ClientRows = 200;

// One row in twenty is product P0 (100,000 rows over three years, typed out of date order);
// the others spread over 399 products. Every row belongs to one of 10,000 clients (200 rows each)
// and one of 1,000 cash sessions; one in ten is an entry.
const char *FillSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 400) DO BEGIN
    INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (:i + 1, 'P' || :i, 'PRODUTO ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 10000) DO BEGIN
    INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (:i + 1, :i + 1, 'CLIENTE ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 2000000) DO BEGIN
    INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, CLIENTE, NFISCAL, CAIXA)
    VALUES (:i + 1, IIF(MOD(:i, 20) = 0, 'P0', 'P' || (1 + MOD(:i, 399))),
            DATE '2023-01-01' + MOD(:i * 7919, 1095), 'MOVIMENTO ' || :i,
            IIF(MOD(:i, 10) = 0, 3, 0), IIF(MOD(:i, 10) = 0, 0, 1), 10 + MOD(:i, 7),
            MOD(:i, 10000) + 1, :i, :i / 2000);
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    explicit Salon(bool server)
        : BenchDatabases(QStringLiteral("bench-cards/"), server)
    {
        bench::FillWithIndexesOff(main(), {QStringLiteral("ESTFIC")}, QLatin1String(FillSql));
        bench::RequireRows(main(), {{"ESTFIC", Rows}});
    }
};

Salon &salon(bool server)
{
    return bench::Salons<Salon>::of(server);
}

const QDate From(2023, 1, 1);
const QDate To(2025, 12, 31);

// The card's rows of the whole period, straight from the database.
void CardRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const int n = bench::ReadAllRows(db,
                                         QStringLiteral("SELECT DATA, NFISCAL, HISTORICO, ENTRADA, SAIDA FROM ESTFIC "
                                                        "WHERE CODIGO = ? AND DATA BETWEEN ? AND ?"),
                                         {QStringLiteral("P0"), From, To});
        if (n != CardRows)
            state.SkipWithError("wrong number of rows");
        state.counters["linhas"] = n;
    }
}

// The card as the screen and the report get it: opening balance, rows in date order, running
// balance.
void MovementCardRows(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const MovementCard card = LoadMovementCard(db, QStringLiteral("P0"), From, To);
        if (card.lines.size() != CardRows)
            state.SkipWithError("wrong number of lines");
        state.counters["linhas"] = double(card.lines.size());
    }
}

// Kept apart from the goals: a period in the middle, whose opening balance adds up the year
// before.
void MovementCardOneYear(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const MovementCard card = LoadMovementCard(db, QStringLiteral("P0"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        state.counters["linhas"] = double(card.lines.size());
    }
}

// The client's card rows over all sessions, straight from the database.
void ClientRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const int n = bench::ReadAllRows(db,
                                         QStringLiteral("SELECT CAIXA, DATA, CODIGO, HISTORICO, SAIDA, VALOR FROM ESTFIC "
                                                        "WHERE CLIENTE = ? AND NFISCAL IS NOT NULL AND CAIXA >= ? AND CAIXA <= ?"),
                                         {Client, 0, 999999});
        if (n != ClientRows)
            state.SkipWithError("wrong number of rows");
        state.counters["linhas"] = n;
    }
}

void ClientCard(benchmark::State &state, bool server, ClientCardKind kind)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const QList<ClientCardLine> lines = ClientCardLines(db, {Client, 0, 999999, kind, QStringLiteral("0")});
        state.counters["linhas"] = double(lines.size());
    }
}

void ClientCardDetailed(benchmark::State &state, bool server)
{
    ClientCard(state, server, ClientCardKind::Detailed);
}

void ClientCardSummed(benchmark::State &state, bool server)
{
    ClientCard(state, server, ClientCardKind::Summed);
}

ORLENA_BENCH_EMBEDDED_AND_TCP(CardRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(MovementCardRows);
ORLENA_BENCH_EMBEDDED_AND_TCP(MovementCardOneYear);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClientRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClientCardDetailed);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClientCardSummed);

} // namespace

int main(int argc, char **argv)
{
    return orlena::bench::RunBenchmarks<Salon>(argc, argv);
}
