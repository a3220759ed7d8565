// The sale price table written to PDF for catalogues of 1,000, 5,000 and 20,000 products, on an
// embedded database: the time of reading the rows, laying out and painting every page, and the
// memory it takes. The goal is under a second for 5,000 products, and memory that follows the
// rows held rather than the pages painted (pages are painted as they go).
//
// rows_MB is the heap the report's rows hold (lines and spreadsheet rows); paint_MB is how much
// the process grew while the pages were painted to the PDF; peak_process_MB is the whole process
// (database engine included) at its highest. Peaks are per process; run one size per process:
//   bench_productreports --benchmark_filter='PriceTablePdf/5000$'
#include "benchdatabases.h"
#include "data/dbcreate.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"
#include "report/render.h"
#include "stock/productreports.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace orlena;

namespace {

struct Fixture : bench::BenchDatabases {
    int products = -1;
    Fixture() : BenchDatabases(QStringLiteral("bench/")) {}
    // A catalogue of `count` products in 20 groups, names of 40 characters.
    void fill(int count)
    {
        if (products == count)
            return;
        const QSqlDatabase db = conns->db(Db::Main);
        RunSql(db, QStringLiteral("DELETE FROM PRODUTOS"));
        RunSql(db, QStringLiteral("DELETE FROM TIPOS"));
        RunSql(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                                  "WHILE (i <= 20) DO BEGIN "
                                  "INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (:i, :i, 'GRUPO ' || :i); i = i + 1; END END"));
        RunSql(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, VALOR, CUSTO, ESTGERAL) VALUES "
                                  "(:i, :i, LPAD('PRODUTO ' || :i, 40, 'X'), MOD(:i, 20) + 1, 'UN', :i * 0.37, :i * 0.21, "
                                  "MOD(:i, 7) - 1); i = i + 1; END END")
                               .arg(count));
        products = count;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
double StatusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Makes the peak start again from what the process holds now (Linux).
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_PriceTablePdf(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(int(state.range(0)));
    const QSqlDatabase db = f.conns->db(Db::Main);
    const QString pdf = f.dir.filePath(QStringLiteral("tabela.pdf"));
    CompanyValues company;
    company.CompanyName = QStringLiteral("SALAO DE TESTE");
    // Fonts and the PDF machinery loaded first (an empty report), so that what is measured
    // below is this report's rows and pages alone.
    {
        const report::Output empty = KitListing(db, company);
        report::WritePdf(report::PagesOf(*empty.report), pdf);
    }
    double rowsMb = 0;
    double paintMb = 0;
    {
        malloc_trim(0);
        const size_t heapBefore = mallinfo2().uordblks;
        const report::Output out = SalePriceTable(db, company, AllGroups);
        rowsMb = double(mallinfo2().uordblks - heapBefore) / (1024 * 1024);
        // Free memory goes back to the system first, so that whatever painting takes shows.
        malloc_trim(0);
        const double before = StatusKb("VmRSS");
        ResetPeak();
        report::WritePdf(report::PagesOf(*out.report), pdf);
        paintMb = (StatusKb("VmHWM") - before) / 1024;
    }
    for (auto _ : state) {
        const report::Output out = SalePriceTable(db, company, AllGroups);
        if (!report::WritePdf(report::PagesOf(*out.report), pdf))
            state.SkipWithError("PDF not written");
    }
    // The rows held by the report, and what painting its pages added on top of them.
    state.counters["rows_MB"] = rowsMb;
    state.counters["paint_MB"] = paintMb;
    state.counters["peak_process_MB"] = StatusKb("VmHWM") / 1024;
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PriceTablePdf)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().conns.reset();
    return 0;
}
