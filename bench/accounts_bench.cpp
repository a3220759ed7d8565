// The statement of a client with 5,000 titles among 1,000,000 receivables, and the movement card
// of a supplier with 5,000 movements among 1,000,000: each against the bare query of the same
// rows, on databases made by the program, on local files and (with ORLENA_TEST_SERVER) on the
// server.
//
//   build/bench/bench_accounts
//   ORLENA_TEST_SERVER=127.0.0.1 ORLENA_DB_PASSWORD=... build/bench/bench_accounts
#include "benchdatabases.h"
#include "finance/payables.h"
#include "finance/receivables.h"
#include "platform/sql.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Titles = 1000000;
constexpr int Movements = 1000000;
constexpr int Client = 1;
constexpr int Supplier = 1;
constexpr int ClientTitles = 5000;
constexpr int SupplierMovementRows = 5000;

// One receivable in 200 is client 1's, the others spread over 19,999 clients, over four years
// in no order of date. Six in eight are counter titles (half of them settled), one a manual
// debit and one a manual credit typed at the account screen: client 1's statement has 6,875
// lines. One supplier movement in 200 is
// supplier 1's, the others spread over 499 suppliers; settlements and titles alike.
const char *FillSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
DECLARE t INTEGER;
DECLARE d DATE;
BEGIN
  INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 1, 'CLIENTE DE SEMPRE');
  INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'FORNECEDOR DE SEMPRE');
  WHILE (i < 1000000) DO BEGIN
    d = DATE '2022-01-01' + MOD(:i * 7919 + :i / 200, 1460);
    t = MOD(:i / 200 + :i, 8);
    IF (t < 6) THEN
      INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, NOME, CAIXA, CAIXABAIXA, VALOR1)
      VALUES (:i + 1, 'CX' || :i || '/1', IIF(MOD(:i, 200) = 0, 1, 2 + MOD(:i, 19999)), :d, :d + 30,
              IIF(MOD(:t, 2) = 0, :d + 20, NULL), 20 + MOD(:i, 300), 'CLIENTE ' || :i, :i / 1000,
              IIF(MOD(:t, 2) = 0, :i / 1000 + 20, NULL), 20 + MOD(:i, 300));
    ELSE
      INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, BAIXA, VALOR, NOME, CAIXA, VALOR1)
      VALUES (:i + 1, '', IIF(MOD(:i, 200) = 0, 1, 2 + MOD(:i, 19999)), IIF(:t = 6, :d, NULL),
              IIF(:t = 7, :d, NULL), 15 + MOD(:i, 90), ':LANCAMENTO ' || :i, :i / 1000, 15 + MOD(:i, 90));
    INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VALOR, DC, VENCIMENTO)
    VALUES (:i + 1, 'NF' || (:i / 2), IIF(MOD(:i, 200) = 0, 1, 2 + MOD(:i, 499)), :d, 100 + MOD(:i, 900),
            IIF(MOD(:i, 3) = 0, 'C', 'D'), :d + 30);
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    explicit Salon(bool server)
        : BenchDatabases(QStringLiteral("bench-accounts/"), server)
    {
        bench::FillWithIndexesOff(main(), {QStringLiteral("RECARQ"), QStringLiteral("PAGFIC")}, QLatin1String(FillSql));
        bench::RequireRows(main(), {{"RECARQ", Titles}, {"PAGFIC", Movements}});
    }
};

Salon &salon(bool server)
{
    return bench::Salons<Salon>::of(server);
}

const QDate From(2022, 1, 1);
const QDate To(2025, 12, 31);

// The client's titles, straight from the database.
void StatementRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const int n = bench::ReadAllRows(
            db, QStringLiteral("SELECT ID, DUPLICATA, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR FROM RECARQ WHERE CODIGO = ?"),
            {Client});
        if (n != ClientTitles)
            state.SkipWithError("wrong number of rows");
        state.counters["titulos"] = n;
    }
}

// The statement the account screen shows when the client is chosen: a debit and a credit line
// per settled title, in date order with the running balance.
void Statement(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const QList<StatementLine> lines = ClientStatement(db, Client, StatementOccasion::ClientChosen);
        if (lines.size() != 6875)
            state.SkipWithError("wrong number of lines");
        state.counters["linhas"] = double(lines.size());
    }
}

// The open items only.
void StatementOpenItems(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const QList<StatementLine> lines = ClientStatement(db, Client, StatementOccasion::OpenItemsButton);
        state.counters["linhas"] = double(lines.size());
    }
}

// The supplier's movements of the four years, straight from the database.
void SupplierCardRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const int n = bench::ReadAllRows(
            db, QStringLiteral("SELECT DATA, DUPLICATA, DC, VALOR FROM PAGFIC WHERE CODIGO = ? AND DATA >= ? AND DATA <= ?"),
            {Supplier, From, To});
        if (n != SupplierMovementRows)
            state.SkipWithError("wrong number of rows");
        state.counters["linhas"] = n;
    }
}

void SupplierCard(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const QList<SupplierMovement> lines = SupplierMovements(db, Supplier, From, To);
        if (lines.size() != SupplierMovementRows)
            state.SkipWithError("wrong number of lines");
        state.counters["linhas"] = double(lines.size());
    }
}

ORLENA_BENCH_EMBEDDED_AND_TCP(StatementRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(Statement);
ORLENA_BENCH_EMBEDDED_AND_TCP(StatementOpenItems);
ORLENA_BENCH_EMBEDDED_AND_TCP(SupplierCardRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(SupplierCard);

} // namespace

int main(int argc, char **argv)
{
    return orlena::bench::RunBenchmarks<Salon>(argc, argv);
}
