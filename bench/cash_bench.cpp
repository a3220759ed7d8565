// The cash reports against the bare queries that read the same figures, embedded and over TCP
// (ORLENA_TEST_SERVER):
// - the daily closing of one session with 2,000 sales closed by the demonstration salon, to its
//   40-column lines and to its page form, against the aggregate queries of the same figures
//   (and, for the page form, the bare item list);
// - the period turnover over 365 sessions holding 200,000 receivables, against one aggregate
//   query grouped by session and method prefix.
#include "../tools/orlena-admin/demosalon.h"
#include "benchdatabases.h"
#include "cash/cashreports.h"
#include "cash/dailyclosing.h"
#include "platform/sql.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Sales = 2000;
constexpr int FirstPeriodSession = 1000;
constexpr int PeriodSessions = 365;
constexpr int PeriodPayments = 200000;

// 200,000 payments spread over sessions 1000 to 1364, by nine method prefixes (08 and 09 go to
// "Outros"), with interest the turnover leaves out.
const char *PeriodSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 200000) DO BEGIN
    INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, JUROS, EMISSAO)
    VALUES (100000000 + :i, LPAD(CAST(MOD(:i, 9) + 1 AS VARCHAR(2)), 2, '0') || '-' || LPAD(CAST(:i AS VARCHAR(6)), 6, '0'), 1000 + MOD(:i, 365),
            10 + MOD(:i, 500) / 4.0, MOD(:i, 3), CURRENT_DATE - 400 + MOD(:i, 365));
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    int session = 0;

    explicit Salon(bool server)
        : BenchDatabases(QStringLiteral("bench-cash/"), server)
    {
        const auto quiet = [](const QString &) {};
        const auto never = [] { return false; };
        demo::MakeSalon(*conns, 300, 7, quiet, never);
        const demo::SalesSummary sales = demo::MakeSales(*conns, Sales, 1, 11, QDate::currentDate(), quiet, never);
        session = sales.firstCash;
        const QSqlDatabase db = main();
        // A day's expenses, and receivables of older sales settled in the session.
        RunSql(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 15) DO BEGIN "
                                  "INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (90000 + :i, CURRENT_DATE, "
                                  "'DESPESA ' || :i, 12.5 + :i, %1); i = i + 1; END END")
                       .arg(session));
        RunSql(db, QStringLiteral("UPDATE RECARQ SET CAIXABAIXA = ?, VALOR3 = VALOR WHERE CAIXA = ? AND MOD(ID, 10) = 0"),
               {session, session});
        RunSql(db, QLatin1String(PeriodSql));
        if (SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE CAIXA = ?"), {session})->toInt() != Sales)
            throw DbError(QStringLiteral("the sales were not closed in one session"));
    }
};

Salon &salon(bool server)
{
    return bench::Salons<Salon>::of(server);
}

// The figures of the 40-column form straight from the server: opening, methods, payments by
// method prefix, discounts, expenses, receivables settled.
void RawClosingFigures(const QSqlDatabase &db, int s)
{
    bench::ReadAllRows(db, QStringLiteral("SELECT DATA, ABERTURA FROM CONTDATA WHERE CAIXA = ?"), {s});
    bench::ReadAllRows(db, QStringLiteral("SELECT CD, NOME FROM FORMAPAGA"), {});
    bench::ReadAllRows(db, QStringLiteral("SELECT SUBSTRING(TRIM(DUPLICATA) FROM 1 FOR 2), SUM(VALOR + JUROS) FROM RECARQ "
                             "WHERE CAIXA = ? GROUP BY 1"),
          {s});
    bench::ReadAllRows(db, QStringLiteral("SELECT SUM(VALOR) FROM SERVICO WHERE CAIXA = ? AND TIPO = 6"), {s});
    bench::ReadAllRows(db, QStringLiteral("SELECT HISTORICO, VALOR FROM DESPLOJA WHERE CAIXA = ?"), {s});
    bench::ReadAllRows(db, QStringLiteral("SELECT DUPLICATA, VENCIMENTO, VALOR, VALOR3, JUROS FROM RECARQ WHERE CAIXABAIXA = ?"), {s});
}

void ClosingRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    for (auto _ : state)
        RawClosingFigures(s.main(), s.session);
}

void ClosingText(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    const CompanyValues company;
    for (auto _ : state) {
        const QStringList lines = DailyClosingText(ReadDailyClosing(s.main(), s.session, false), company);
        state.counters["linhas"] = double(lines.size());
    }
}

void ClosingPagesRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    for (auto _ : state) {
        RawClosingFigures(s.main(), s.session);
        state.counters["itens"] =
            bench::ReadAllRows(s.main(),
                  QStringLiteral("SELECT e.NFISCAL, e.COMANDA, e.CODIGO, e.HISTORICO, e.VENDEDOR, e.SAIDA, e.VALOR, p.NOME "
                                 "FROM ESTFIC e LEFT JOIN PRODUTOS p ON p.CODIGO = e.CODIGO "
                                 "WHERE e.CAIXA = ? AND e.NFISCAL > 0"),
                  {s.session});
    }
}

void ClosingPages(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    const CompanyValues company;
    for (auto _ : state) {
        const DailyClosing c = ReadDailyClosing(s.main(), s.session, true);
        const report::Report pages = DailyClosingPages(c, company);
        state.counters["itens"] = double(c.items.size());
    }
}

void TurnoverRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    for (auto _ : state)
        state.counters["grupos"] =
            bench::ReadAllRows(s.main(),
                  QStringLiteral("SELECT CAIXA, SUBSTRING(TRIM(DUPLICATA) FROM 1 FOR 2), SUM(VALOR) FROM RECARQ "
                                 "WHERE CAIXA BETWEEN ? AND ? GROUP BY 1, 2"),
                  {FirstPeriodSession, FirstPeriodSession + PeriodSessions - 1});
}

void Turnover(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    const CompanyValues company;
    for (auto _ : state) {
        const report::Output out =
            TurnoverReport(s.main(), company, FirstPeriodSession, FirstPeriodSession + PeriodSessions - 1);
        state.counters["caixas"] = double(out.table.rows.size() - 1);
    }
}

// Kept apart from the goals: the same report over a range typed as wide as the field allows.
void TurnoverWideRange(benchmark::State &state)
{
    Salon &s = salon(false);
    const CompanyValues company;
    for (auto _ : state)
        benchmark::DoNotOptimize(TurnoverReport(s.main(), company, 0, 9999999));
}

ORLENA_BENCH_EMBEDDED_AND_TCP(ClosingRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClosingText);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClosingPagesRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(ClosingPages);
ORLENA_BENCH_EMBEDDED_AND_TCP(TurnoverRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(Turnover);
BENCHMARK(TurnoverWideRange)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return orlena::bench::RunBenchmarks<Salon>(argc, argv);
}
