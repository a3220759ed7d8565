// The client search and registry on 100,000 clients, embedded:
//  - one keystroke in the search, from the changed text to the first screenful of rows ready to
//    show, beside the server's own UPPER(NOME) LIKE query in the same run, for a broad text
//    (MAR), a rare one (2 clients) and one that matches none;
//  - opening the registry and moving to the last client;
//  - the resident memory of a process that has opened the search (a child process of its own,
//    so that the set-up's memory does not count).
// ORLENA_BENCH_KEEP=<folder> leaves the databases there (for running the program on them:
// master user ADMIN, password SENHA1).
#include "clients/clientindex.h"
#include "clients/clients.h"
#include "clients/clientscreens.h"
#include "data/dbcreate.h"
#include "data/session.h"
#include "platform/catalog.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace orlena;

namespace {

constexpr int ClientCount = 100000;
const QString Broad = QStringLiteral("MAR");
const QString Rare = QStringLiteral("XAVIERZ"); // two clients
const QString None = QStringLiteral("QWYZ");

// Names as a Brazilian salon has them; MAR turns up in about a third of them.
QList<ColumnValues> DemoClients(int count)
{
    static const char *first[] = {"MARIA",  "ANA",     "JOSEFA",  "MARCOS",   "PAULA",   "CARLA",   "JULIANA", "FERNANDA",
                                  "ALINE",  "BRUNO",   "LUCAS",   "RAFAEL",   "MARCELO", "BEATRIZ", "CAMILA",  "LETICIA",
                                  "AMANDA", "BRUNA",   "GABRIELA", "MARTA",   "SANDRA",  "SIMONE",  "VANESSA", "PATRICIA",
                                  "CLAUDIA", "DÉBORA", "LÚCIA",   "RENATA",   "TATIANE", "JOÃO"};
    static const char *last[] = {"SILVA",    "SANTOS",  "OLIVEIRA", "SOUZA",  "RODRIGUES", "FERREIRA", "ALVES",
                                 "PEREIRA",  "LIMA",    "GOMES",    "COSTA",  "RIBEIRO",   "MARTINS",  "CARVALHO",
                                 "ALMEIDA",  "LOPES",   "SOARES",   "FERNANDES", "VIEIRA", "BARBOSA",  "ROCHA",
                                 "DIAS",     "MOREIRA", "NASCIMENTO", "ARAÚJO", "MARQUES", "CAMPOS",   "CARDOSO"};
    static const char *cities[] = {"SÃO PAULO", "SANTOS", "CAMPINAS", "GUARULHOS", "OSASCO", "SOROCABA"};
    QRandomGenerator rng(20240517);
    QList<ColumnValues> clients;
    clients.reserve(count);
    for (int i = 1; i <= count; ++i) {
        QString name = QString::fromUtf8(first[rng.bounded(int(std::size(first)))]) + QLatin1Char(' ')
            + QString::fromUtf8(last[rng.bounded(int(std::size(last)))]) + QLatin1Char(' ')
            + QString::fromUtf8(last[rng.bounded(int(std::size(last)))]);
        if (i == count / 3)
            name = QStringLiteral("XAVIERZINHO TEODORO");
        if (i == 2 * count / 3)
            name = QStringLiteral("JOSEFA XAVIERZINHO");
        clients << ColumnValues{{"NOME", name},
                                {"ENDERECO", QStringLiteral("RUA %1, %2").arg(QString::fromUtf8(last[rng.bounded(int(std::size(last)))])).arg(rng.bounded(2000))},
                                {"CIDADE", QString::fromUtf8(cities[rng.bounded(int(std::size(cities)))])},
                                {"CNPJ", QStringLiteral("%1.%2.%3-%4").arg(rng.bounded(1000), 3, 10, QLatin1Char('0')).arg(rng.bounded(1000), 3, 10, QLatin1Char('0')).arg(rng.bounded(1000), 3, 10, QLatin1Char('0')).arg(rng.bounded(100), 2, 10, QLatin1Char('0'))},
                                {"FONE", QStringLiteral("(11) 5%1-%2").arg(rng.bounded(1000), 3, 10, QLatin1Char('0')).arg(rng.bounded(10000), 4, 10, QLatin1Char('0'))},
                                {"FAX", QStringLiteral("(11) 9%1-%2").arg(rng.bounded(10000), 4, 10, QLatin1Char('0')).arg(rng.bounded(10000), 4, 10, QLatin1Char('0'))},
                                {"REF", i % 7 == 0 ? QStringLiteral("INDICAÇÃO") : QString()},
                                {"DEPEN3", QString::number(1 + rng.bounded(28))},
                                {"DEPEN4", QString::number(1 + rng.bounded(12))},
                                {"EMAIL", QStringLiteral("cliente%1@exemplo.com.br").arg(i)}};
    }
    return clients;
}

struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    ConnectionTarget target;
    std::unique_ptr<Connections> conns;
    Session session;
    double creationSeconds = 0;

    Fixture()
    {
        const QString keep = qEnvironmentVariable("ORLENA_BENCH_KEEP");
        if (keep.isEmpty()) {
            dir = std::make_unique<QTemporaryDir>();
            target.localFolder = dir->path();
        } else {
            QDir().mkpath(keep);
            target.localFolder = keep;
        }
        SeedOptions seed;
        seed.companyName = QStringLiteral("SALÃO DEMONSTRAÇÃO");
        seed.masterPassword = QStringLiteral("SENHA1");
        CreateDatabases(target, seed);
        conns = std::make_unique<Connections>(QStringLiteral("bench/"));
        conns->setTarget(target);
        if (auto f = conns->open(StartOrder))
            throw DbError(f->error);
        session.connections = conns.get();
        session.OperatorName = QStringLiteral("ADMIN");
        const QList<ColumnValues> clients = DemoClients(ClientCount);
        QElapsedTimer t;
        t.start();
        CreateClients(*conns, clients);
        creationSeconds = t.elapsed() / 1000.0;
        std::fprintf(stderr, "%d clients created in one transaction in %.1f s\n", ClientCount, creationSeconds);
    }
    QSqlDatabase main() const { return conns->db(Db::Main); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const QString &TextOf(int which)
{
    static const QString texts[] = {Broad, Rare, None};
    return texts[which];
}

// The server answers the keystroke by itself: the first screenful of rows (or all when fewer),
// their shown columns read as the list shows them.
void BM_ServerLikeQuery(benchmark::State &state)
{
    const QSqlDatabase db = fixture().main();
    const QString pattern = QLatin1Char('%') + TextOf(int(state.range(0))) + QLatin1Char('%');
    int rows = 0;
    for (auto _ : state) {
        SqlRows r = RunSql(db, QStringLiteral("SELECT * FROM CLIENTES WHERE (UPPER(NOME) LIKE :NOME)"), {pattern});
        QList<QStringList> shown;
        while (shown.size() < ClientSearch::FirstRows && r.next())
            shown << QStringList{r.text("CODIGO"), r.text("NOME"), r.text("CNPJ"), r.text("ENDERECO"),
                                 r.text("CIDADE"), r.text("FONE"), r.text("REF")};
        rows = int(shown.size());
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows"] = rows;
    state.SetLabel(TextOf(int(state.range(0))).toStdString());
}
BENCHMARK(BM_ServerLikeQuery)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same keystroke in the program's own way: ask the server what other desks changed, look
// in the names held in memory, and make the rows of the first screenful.
void BM_SearchKeystroke(benchmark::State &state)
{
    const QSqlDatabase db = fixture().main();
    const QString text = TextOf(int(state.range(0)));
    ClientIndex::current(db); // loaded when the search opened
    int rows = 0;
    for (auto _ : state) {
        ClientIndex::Matches matches = ClientIndex::current(db).search(text);
        QList<QStringList> shown;
        for (const ClientListing &c : matches.next(ClientSearch::FirstRows))
            shown << QStringList{QString::number(c.code), c.name, c.cnpj, c.address, c.city, c.phone, c.ref};
        rows = int(shown.size());
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows"] = rows;
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The keystroke through the dialog itself: the search field's text changes, the list takes its
// new rows.
void BM_SearchKeystrokeInDialog(benchmark::State &state)
{
    const QString text = TextOf(int(state.range(0)));
    ClientSearch search(fixture().main());
    search.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        search.searchEdit()->clear(); // an empty text keeps the last result: costs nothing
        state.ResumeTiming();
        search.searchEdit()->setText(text);
    }
    state.counters["rows"] = search.rows()->rowCount();
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_SearchKeystrokeInDialog)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A keystroke right after another desk renamed a client: the change is read and applied first.
void BM_SearchKeystrokeAfterAnotherDesksChange(benchmark::State &state)
{
    Fixture &f = fixture();
    Connections other(QStringLiteral("bench-other/"));
    other.setTarget(f.target);
    if (auto failure = other.open(StartOrder))
        throw DbError(failure->error);
    ClientIndex::current(f.main());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunSql(other.db(Db::Main), QStringLiteral("UPDATE CLIENTES SET NOME = ? WHERE CODIGO = 777"),
               {QStringLiteral("MARIANA RENOMEADA %1").arg(++n)});
        state.ResumeTiming();
        ClientIndex::Matches matches = ClientIndex::current(f.main()).search(Broad);
        benchmark::DoNotOptimize(matches.next(ClientSearch::FirstRows));
    }
    other.closeAll();
}
BENCHMARK(BM_SearchKeystrokeAfterAnotherDesksChange)->Unit(benchmark::kMillisecond);

// What the first opening of the search costs: every client read into memory.
void BM_SearchIndexFirstLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // A connection of its own each time: an index that has never looked.
        auto conns = std::make_unique<Connections>(QStringLiteral("bench-load-%1/").arg(state.iterations()));
        conns->setTarget(f.target);
        if (auto failure = conns->open({Db::Main, Db::Cheques, Db::Agenda, Db::Photos, Db::History}))
            throw DbError(failure->error);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClientIndex::current(conns->db(Db::Main)).size());
        state.PauseTiming();
        conns->closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchIndexFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening "Cadastro de Cliente" (it shows the first client) and going to the last one. `cold`:
// the database's catalog read again too, as at the first opening after the program starts.
void BM_OpenRegistryAndGoToLast(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool cold = state.range(0) != 0;
    QString last;
    for (auto _ : state) {
        if (cold)
            ForgetCatalog(f.main());
        ClientRegistry screen(f.session);
        screen.show();
        screen.navigation()->button(Move::Last)->click();
        last = screen.codeField()->text();
        state.PauseTiming();
        screen.hide();
        state.ResumeTiming();
    }
    state.SetLabel((cold ? "catalog read too, last " : "last ") + last.toStdString());
}
BENCHMARK(BM_OpenRegistryAndGoToLast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// In a process of its own, as the program is when it opens the search: the five connections,
// then the search dialog shown on all the clients.
int MemoryChild(const QString &folder)
{
    ConnectionTarget target;
    target.localFolder = folder;
    Connections conns(QStringLiteral("memory/"));
    conns.setTarget(target);
    if (auto f = conns.open(StartOrder)) {
        std::fprintf(stderr, "%s\n", qPrintable(f->error));
        return 1;
    }
    const long before = StatusKb("VmRSS:");
    auto search = std::make_unique<ClientSearch>(conns.db(Db::Main));
    search->show();
    QApplication::processEvents();
    search->searchEdit()->setText(Broad);
    QApplication::processEvents();
    std::printf("%ld %ld %ld %d\n", before, StatusKb("VmRSS:"), StatusKb("VmHWM:"), ClientIndex::current(conns.db(Db::Main)).size());
    search.reset();
    conns.closeAll();
    return 0;
}

void BM_MemoryAfterOpeningSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    long before = 0, after = 0, peak = 0, clients = 0;
    // Local files are opened by one process at a time.
    f.conns->closeAll();
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-child"), f.target.localFolder});
        child.waitForFinished(120000);
        const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
        if (numbers.size() == 4) {
            before = numbers.at(0).toLong();
            after = numbers.at(1).toLong();
            peak = numbers.at(2).toLong();
            clients = numbers.at(3).toLong();
        } else {
            state.SkipWithError(child.readAllStandardError().constData());
        }
    }
    if (auto failure = f.conns->open(StartOrder))
        throw DbError(failure->error);
    state.counters["rss_before_search_MB"] = before / 1024.0;
    state.counters["rss_after_search_MB"] = after / 1024.0;
    state.counters["peak_rss_MB"] = peak / 1024.0;
    state.counters["clients"] = double(clients);
}
BENCHMARK(BM_MemoryAfterOpeningSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const QString problem = StartFirebirdClient(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--memory-child") == 0)
        return MemoryChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "creating the clients took %.1f s\n", fixture().creationSeconds);
    fixture().conns->closeAll();
    return 0;
}
