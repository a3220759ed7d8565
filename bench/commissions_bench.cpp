// The commission report of one professional over 365 cash sessions, in a salon whose SERVICO
// table holds 1,000,000 rows (ten years of 3,650 sessions, ten professionals, 5,000 clients),
// against the bare query that reads the same rows; and the voucher balance of a professional
// with 10,000 movements among 100,000 (embedded, and over TCP to the local server when
// ORLENA_TEST_SERVER names it; databases made by the program).
#include "benchdatabases.h"
#include "platform/sql.h"
#include "staff/commissions.h"
#include "staff/vouchers.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

constexpr int Rows = 1000000;
constexpr int Movements = 100000;

// Every closing writes its comanda total (type 2, professional 0) and about nine sale lines, each
// credited to one of ten professionals: four in seven paid in cash (1), one held on the client's
// account (7), two by card (9). 274 rows a session.
const char *FillSql = R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 5000) DO BEGIN
    INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (:i + 1, :i + 1, 'CLIENTE ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 10) DO BEGIN
    INSERT INTO VENDEDOR (ID, CODIGO, NOME, ALUGUEL) VALUES (:i + 1, :i + 1, 'PROFISSIONAL ' || :i, 150);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 30) DO BEGIN
    INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, PESO) VALUES (:i + 1, 'S' || :i, 'SERVICO ' || :i, 5 + :i, 30);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 1000000) DO BEGIN
    IF (MOD(i, 10) = 0) THEN
      INSERT INTO SERVICO (ID, DATA, TIPO, VALOR, CONTROLE, CODIGO, COMANDA, CLIENTE)
      VALUES (:i + 1, DATE '2016-01-01' + :i / 274, 2, 150, :i / 10, 0, MOD(:i / 10, 500), MOD(:i, 5000) + 1);
    ELSE
      INSERT INTO SERVICO (ID, DATA, TIPO, CAIXA, VALOR, COMANDA, CLIENTE, CODIGO, SERVICONOME, SERVICO, CONTROLE, COMISSAO)
      VALUES (:i + 1, DATE '2016-01-01' + :i / 274, DECODE(MOD(:i, 7), 4, 7, 5, 9, 6, 9, 1), :i / 274 + 1,
              20 + MOD(:i, 200) + 0.55, MOD(:i / 10, 500), MOD(:i, 5000) + 1, MOD(:i, 10) + 1,
              'SERVICO ' || MOD(:i, 30), 'S' || MOD(:i, 30), :i / 10, MOD(:i, 5) * 10);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 100000) DO BEGIN
    IF (MOD(i, 3) = 0) THEN
      INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, CREDITO) VALUES (:i + 1, MOD(:i, 10) + 1, DATE '2016-01-01' + :i / 30, 'DEVOLUCAO', 12.55);
    ELSE
      INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (:i + 1, MOD(:i, 10) + 1, DATE '2016-01-01' + :i / 30, 'VALE', 20);
    i = i + 1;
  END
END)";

struct Salon : bench::BenchDatabases {
    explicit Salon(bool server)
        : BenchDatabases(QStringLiteral("bench-commissions/"), server)
    {
        const QSqlDatabase db = conns->db(Db::Main);
        RunSql(db, QLatin1String(FillSql));
        // Fresh statistics for the indexes, as a database in use has them.
        SqlRows indexes = RunSql(db, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                                                    "('SERVICO', 'VALES', 'CLIENTES', 'PRODUTOS')"));
        QStringList names;
        while (indexes.next())
            names << indexes.at(0).toString().trimmed();
        for (const QString &n : names)
            RunSql(db, QStringLiteral("SET STATISTICS INDEX %1").arg(n));
        bench::RequireRows(db, {{"SERVICO", Rows}, {"VALES", Movements}});
    }
};

Salon &salon(bool server)
{
    return bench::Salons<Salon>::of(server);
}

CommissionChoice Year()
{
    CommissionChoice c;
    c.firstCash = 1001;
    c.lastCash = 1365;
    c.staffCode = 3;
    c.percent = 40;
    return c;
}

// The same rows, every column the report reads, nothing else done: in the report's order (by
// session, then as recorded), and as the server finds them.
const QString RawSql = QStringLiteral("SELECT ID, CAIXA, DATA, CONTROLE, COMANDA, CLIENTE, SERVICO, SERVICONOME, "
                                      "VALOR, COMISSAO, TIPO FROM SERVICO WHERE CODIGO = ? AND CAIXA >= ? "
                                      "AND CAIXA <= ? AND TIPO IN (1, 7, 9)");

void Raw(benchmark::State &state, bool server, const QString &order)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    const CommissionChoice c = Year();
    for (auto _ : state)
        state.counters["linhas"] = bench::ReadAllRows(db, RawSql + order, {c.staffCode, c.firstCash, c.lastCash});
}

void RawInReportOrder(benchmark::State &state, bool server)
{
    Raw(state, server, QStringLiteral(" ORDER BY CAIXA, ID"));
}

void RawUnordered(benchmark::State &state, bool server)
{
    Raw(state, server, QString());
}

// The sheet: rows put in order, client names, costs, figures and totals, voucher balance and rent.
void Sheet(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state) {
        const CommissionSheet s = ReadCommissions(db, Year());
        state.counters["linhas"] = double(s.lines.size());
    }
}

// The sheet and each raw read taken turn about, so that both meet the same load of the machine:
// their times and the sheet's time over each raw read's.
void SheetAgainstRaw(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    const CommissionChoice c = Year();
    const QVariantList values{c.staffCode, c.firstCash, c.lastCash};
    qint64 inOrder = 0, unordered = 0, sheet = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        bench::ReadAllRows(db, RawSql + QStringLiteral(" ORDER BY CAIXA, ID"), values);
        inOrder += clock.nsecsElapsed();
        clock.start();
        bench::ReadAllRows(db, RawSql, values);
        unordered += clock.nsecsElapsed();
        clock.start();
        benchmark::DoNotOptimize(ReadCommissions(db, c));
        sheet += clock.nsecsElapsed();
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["raw_in_order_ms"] = double(inOrder) / n;
    state.counters["raw_unordered_ms"] = double(unordered) / n;
    state.counters["sheet_ms"] = double(sheet) / n;
    state.counters["sheet_over_in_order"] = double(sheet) / double(inOrder);
    state.counters["sheet_over_unordered"] = double(sheet) / double(unordered);
}

// What the screen waits for before the preview opens: the sheet and the pages' content.
void Report(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    const CompanyValues company;
    for (auto _ : state) {
        const report::Output out = CommissionReport(db, company, Year());
        state.counters["linhas"] = double(out.table.rows.size());
    }
}

void VoucherBalance(benchmark::State &state, bool server)
{
    if (bench::SkipWithoutServer(state, server))
        return;
    const QSqlDatabase db = salon(server).main();
    for (auto _ : state)
        benchmark::DoNotOptimize(StaffBalance(db, 3));
    state.counters["movimentos"] =
        SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM VALES WHERE CODIGO = 3"))->toDouble();
}

ORLENA_BENCH_EMBEDDED_AND_TCP(RawInReportOrder);
ORLENA_BENCH_EMBEDDED_AND_TCP(RawUnordered);
ORLENA_BENCH_EMBEDDED_AND_TCP(Sheet);
ORLENA_BENCH_EMBEDDED_AND_TCP(SheetAgainstRaw);
ORLENA_BENCH_EMBEDDED_AND_TCP(Report);
ORLENA_BENCH_EMBEDDED_AND_TCP(VoucherBalance);

} // namespace

int main(int argc, char **argv)
{
    return orlena::bench::RunBenchmarks<Salon>(argc, argv);
}
