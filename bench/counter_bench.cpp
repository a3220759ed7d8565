// The counter's speed: closing a 10-line comanda against the same writes sent raw in one
// transaction (embedded files and the local server over TCP), the history panel over a million
// commission rows, adding a line with the list read again over TCP, and the lists of sales
// over 50,000 sales: read whole against the newest page, and the reprint screen opening.
#include "benchdatabases.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "counter/counterreports.h"
#include "counter/reprintscreen.h"
#include "counter/salesgrid.h"
#include "data/dbcreate.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orlena;

namespace {

// One database per mode, seeded once with twenty products, three kits, a payment method, a
// professional and a client. Every benchmark of that mode shares it, and nextComanda hands out
// comanda numbers so that no two iterations reuse one.
struct Salon : bench::BenchDatabases {
    int nextComanda = 1;

    explicit Salon(bool server)
        : BenchDatabases(QStringLiteral("bench-counter/"), server)
    {
        // Puts CONTCAIXA at 1, the same cash value the raw writes below put in CAIXA.
        RunSql(main(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1, NUMEDADOR = 1"));
        // Each seeded row gets an ID from AllocateId for its own table, placed first among the
        // columns.
        const auto insert = [this](const QString &table, ColumnValues v) {
            v.prepend(ColumnValue{"ID", AllocateId(*conns, table)});
            InsertRow(main(), table, v);
        };
        // Products "1" to "20" cost 10 times their code. ESTGERAL starts at a million because each
        // closing takes stock from products 1 to 8 and 11 to 14, so the count stays high over many
        // iterations.
        for (int i = 1; i <= 20; ++i)
            insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QString::number(i)}, {"NOME", QStringLiteral("ITEM %1").arg(i)},
                                                {"VALOR", 10.0 * i}, {"PESO", 30.0}, {"ESTGERAL", 1e6}});
        // Each kit is priced 80 and has two parts, coded k*2+c, with quantity c; for example K2
        // takes one of product 5 and two of product 6.
        for (int k = 1; k <= 3; ++k) {
            insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K%1").arg(k)}, {"NOME", QStringLiteral("KIT")},
                                                 {"VALOT", 80.0}, {"COMISSAO", 20.0}});
            for (int c = 1; c <= 2; ++c)
                insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K%1").arg(k)},
                                                   {"CODPROD", QString::number(k * 2 + c)}, {"QUANT", double(c)}});
        }
        // Payment method 3, which the closing below uses for the part not paid with method 1.
        insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO")}, {"BX", QStringLiteral("C")}});
        // Professional 1 and client 1 are the codes that the comandas and closings below refer to.
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 1}, {"NOME", QStringLiteral("ANA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 1}, {"NOME", QStringLiteral("MARIA")}});
    }

    // A comanda of ten lines: four plain, three kits, three combined.
    Money openComanda(int number)
    {
        OpenComanda(*conns, number, 1, 1);
        // Plain lines for products 1 to 4, priced 10, 20, 30 and 40.
        for (int i = 1; i <= 4; ++i)
            AddLine(*conns, number, {QString::number(i), QStringLiteral("ITEM"), 1, Money::FromCents(1000 * i), 1, false});
        // Kit lines "*K1" to "*K3", priced 80 each.
        for (int k = 1; k <= 3; ++k)
            AddLine(*conns, number, {QStringLiteral("*K%1").arg(k), QStringLiteral("KIT"), 1, Money::FromCents(8000), 1, false});
        // Combined lines "/11/12/", "/12/13/" and "/13/14/", priced 30 each.
        for (int i = 1; i <= 3; ++i)
            AddLine(*conns, number, {QStringLiteral("/%1/%2/").arg(i + 10).arg(i + 11), QStringLiteral("MISTO"), 1, Money::FromCents(3000), 1, false});
        // Computed here rather than read back: 100 from the plain lines, plus 240 from the kits,
        // plus 90 from the combined lines, is 430.00, or 43000 cents.
        return Money::FromCents((100 + 240 + 90) * 100);
    }
};

Salon &salon(bool server)
{
    // Built on first use and kept for the whole process, so fills and comanda numbers carry over
    // from one benchmark to the next.
    static std::unique_ptr<Salon> embedded, tcp;
    auto &s = server ? tcp : embedded;
    if (!s)
        s = std::make_unique<Salon>(server);
    return *s;
}

void BM_CloseComanda(benchmark::State &state)
{
    // Argument 0 is the embedded file and 1 the local server; the server run is skipped when no
    // server is named.
    const bool server = state.range(0) != 0;
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    for (auto _ : state) {
        // Opening the comanda and building the input are left out of the time, so only
        // CloseComanda is measured.
        state.PauseTiming();
        const int number = s.nextComanda++;
        const Money total = s.openComanda(number);
        ClosingInput in;
        in.comanda = number;
        in.clientCode = 1;
        in.linesTotal = total;
        // 20000 cents goes to method 1 and 43000 - 20000 = 23000 to method 3, so the amounts add
        // up to linesTotal.
        in.methodAmounts = {{1, Money::FromCents(20000)}, {3, total - Money::FromCents(20000)}};
        in.today = QDate::currentDate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CloseComanda(*s.conns, in));
    }
}
BENCHMARK(BM_CloseComanda)->Arg(0)->Arg(1)->ArgName("server")->Unit(benchmark::kMillisecond);

// The same inserts and updates a 10-line closing makes, sent as plain statements in one
// transaction with nothing read first: the floor a closing is measured against.
void BM_RawClosingWrites(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        const int number = s.nextComanda++;
        s.openComanda(number);
        state.ResumeTiming();
        // All of the statements commit or fail together, as one closing would.
        RunInTransaction(s.main(), [&](const QSqlDatabase &db) {
            RunSql(db, QStringLiteral("UPDATE EMPRESA SET NUMERADOR = NUMERADOR + 1"));
            RunSql(db, QStringLiteral("UPDATE CLIENTES SET ULTFATURA = ? WHERE CODIGO = 1"), {today});
            const QString recarq = QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, BAIXA, CODIGO, NOME, EMISSAO, VENCIMENTO, "
                                                  "VENDEDOR, NFISCAL, CAIXA, VALOR) VALUES (GEN_ID(RECARQ, 1), ?, ?, 1, 'MARIA', ?, ?, 1, ?, 1, ?)");
            // Two receivable rows, 200 and 230, matching the split that BM_CloseComanda pays.
            RunSql(db, recarq, {QStringLiteral("01-000001"), today, today, today, number, 200.0});
            RunSql(db, recarq, {QStringLiteral("03-000001"), today, today, today, number, 230.0});
            RunSql(db, QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA) "
                                      "VALUES (GEN_ID(FATURA, 1), ?, 1, ?, 'MARIA', 430, 1, ?)"),
                   {number, today, number});
            const QString servico = QStringLiteral("INSERT INTO SERVICO (ID, DATA, TIPO, CAIXA, VALOR, COMANDA, CLIENTE, CODIGO, "
                                                   "SERVICONOME, SERVICO, CONTROLE, COMISSAO) VALUES (GEN_ID(SERVICO, 1), ?, ?, 1, ?, ?, 1, 1, 'ITEM', ?, ?, 30)");
            const QString estfic = QStringLiteral("INSERT INTO ESTFIC (ID, DATA, HISTORICO, SAIDA, NFISCAL, VENDEDOR, VALOR, COMANDA, "
                                                  "CAIXA, CLIENTE, CODIGO) VALUES (GEN_ID(ESTFIC, 1), ?, 'Cli: 1   Valor: 10', ?, ?, 1, ?, ?, 1, 1, ?)");
            const QString stock = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ESTGERAL - ? WHERE CODIGO = ?");
            // The comanda's total row: type 2, value 430, with an empty service code.
            RunSql(db, servico, {today, 2, 430.0, QString::number(number), QString(), number});
            // Plain lines: one unit off stock, one stock card row and one type 9 sale line each.
            for (int i = 1; i <= 4; ++i) {
                RunSql(db, stock, {1.0, QString::number(i)});
                RunSql(db, estfic, {today, 1.0, number, 10.0 * i, QString::number(number), QString::number(i)});
                RunSql(db, servico, {today, 9, 10.0 * i, QString::number(number), QString::number(i), number});
            }
            // Kits: each part leaves stock by its quantity, then the kit gets a stock card row
            // without a product code and a type 1 sale line of 80.
            for (int k = 1; k <= 3; ++k) {
                for (int c = 1; c <= 2; ++c) {
                    RunSql(db, estfic, {today, double(c), QVariant(), 80.0, QString::number(number), QString::number(k * 2 + c)});
                    RunSql(db, stock, {double(c), QString::number(k * 2 + c)});
                }
                RunSql(db, estfic, {today, 1.0, number, 80.0, QString::number(number), QVariant()});
                RunSql(db, servico, {today, 1, 80.0, QString::number(number), QString(), number});
            }
            // Combined lines: each of the two parts loses 0.5 from stock, and one type 9 sale line
            // of 30 is written.
            for (int i = 1; i <= 3; ++i) {
                for (int part : {i + 10, i + 11}) {
                    RunSql(db, stock, {0.5, QString::number(part)});
                    RunSql(db, estfic, {today, 0.5, number, 30.0, QString::number(number), QString::number(part)});
                }
                RunSql(db, servico, {today, 9, 30.0, QString::number(number), QString(), number});
            }
            // Removes the comanda's open rows.
            RunSql(db, QStringLiteral("DELETE FROM MESA WHERE MESA = ?"), {number});
            RunSql(db, QStringLiteral("DELETE FROM CABMESA WHERE MESA = ?"), {number});
        });
    }
}
BENCHMARK(BM_RawClosingWrites)->Arg(0)->Arg(1)->ArgName("server")->Unit(benchmark::kMillisecond);

// The history panel of a client among a million commission rows.
void BM_HistoryPanel(benchmark::State &state)
{
    // Embedded only. The million rows stay in the shared embedded database, so the embedded
    // benchmarks run after this one see them too.
    Salon &s = salon(false);
    static bool filled = false;
    if (!filled) {
        // 1,000,000 rows over 20,000 clients and 300 cash sessions.
        RunSql(s.main(), QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                        "WHILE (i < 1000000) DO BEGIN "
                                        "INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CAIXA, CLIENTE) "
                                        "VALUES (GEN_ID(SERVICO, 1), DATEADD(MOD(:i, 300) DAY TO DATE '2026-01-01'), 1, MOD(:i, 7), 10, MOD(:i, 300), MOD(:i, 20000)); "
                                        "i = i + 1; END END"));
        filled = true;
    }
    int client = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LastAttendants(s.main(), (client++ * 7919) % 20000));
}
BENCHMARK(BM_HistoryPanel)->Unit(benchmark::kMillisecond);

// The reprint screen's list of sales over 50,000 FATURA rows, read whole.
void fillSales(Salon &s)
{
    // Keyed by Salon, so the embedded and the TCP databases each receive the 50,000 sales exactly
    // once.
    static QSet<Salon *> filled;
    if (filled.contains(&s))
        return;
    // Sixty sales per cash session and per day: NOTA runs from 100000, CAIXA from 1, and the last
    // row, i = 49999, lands in session 834.
    RunSql(s.main(), QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                    "WHILE (i < 50000) DO BEGIN "
                                    "INSERT INTO FATURA (ID, NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA) "
                                    "VALUES (GEN_ID(FATURA, 1), 100000 + :i, 1 + :i / 60, DATEADD(:i / 60 DAY TO DATE '2020-01-01'), "
                                    "'CLIENTE NUMERO ' || MOD(:i, 9000), 35.5 + MOD(:i, 50), MOD(:i, 7), MOD(:i, 40)); "
                                    "i = i + 1; END END"));
    filled.insert(&s);
}

void BM_SalesAllRows(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    fillSales(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sales(s.main()));
}
BENCHMARK(BM_SalesAllRows)->Arg(0)->Arg(1)->ArgName("server")->Unit(benchmark::kMillisecond);

// What the reprint screen and the cancellation's sales file read when they open: the newest
// page, and the page before it when the operator scrolls back.
void BM_SalesNewestPage(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    fillSales(s);
    for (auto _ : state) {
        // The first call gets the newest 200. The second starts from that page's first row, which
        // needs the page to be non-empty; the fill above guarantees that.
        const QList<SaleRow> newest = SalesBefore(s.main(), nullptr, 200);
        benchmark::DoNotOptimize(SalesBefore(s.main(), &newest.first(), 200));
    }
}
BENCHMARK(BM_SalesNewestPage)->Arg(0)->Arg(1)->ArgName("server")->Unit(benchmark::kMillisecond);

// "Reimprimir Cupom" made and shown with its grid on the newest sale.
void BM_ReprintScreenOpens(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (bench::SkipWithoutServer(state, server))
        return;
    Salon &s = salon(server);
    fillSales(s);
    Session session;
    // The Session borrows the Salon's connections, and the Salon outlives every screen made from
    // it.
    session.connections = s.conns.get();
    for (auto _ : state) {
        // Building the screen, showing it and processing events are all timed, so the grid's first
        // load and layout are part of the result.
        ReceiptReprintScreen screen(session);
        screen.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen.grid()->current());
    }
}
BENCHMARK(BM_ReprintScreenOpens)->Arg(0)->Arg(1)->ArgName("server")->Unit(benchmark::kMillisecond);

// A line added at one desk and the comanda's lines read again, over TCP.
void BM_AddLineAndRefresh(benchmark::State &state)
{
    // TCP only: the line goes to the server and the list is read back over the network.
    if (bench::SkipWithoutServer(state, true))
        return;
    Salon &s = salon(true);
    // One comanda, opened before the loop. Each iteration adds one more line to it, so
    // ComandaLines reads a list that grows by a row every time.
    const int number = s.nextComanda++;
    OpenComanda(*s.conns, number, 1, 1);
    for (auto _ : state) {
        AddLine(*s.conns, number, {QStringLiteral("1"), QStringLiteral("ITEM"), 1, Money::FromCents(1000), 1, false});
        benchmark::DoNotOptimize(ComandaLines(s.main(), number));
    }
}
BENCHMARK(BM_AddLineAndRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Without the client library no database can open, so the program ends with 1 before any
    // benchmark runs.
    if (const QString problem = StartFirebirdClient(); !problem.isEmpty())
        return 1;
    // Only set when the caller has not chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the screens are measured without a display
    // QApplication is built first and removes the Qt options it recognises from argc and argv, so
    // benchmark::Initialize sees only the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Returns 0 whatever the benchmarks report.
    return 0;
}
