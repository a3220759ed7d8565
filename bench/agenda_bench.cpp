// The appointment grid of a busy day: 40 professionals by 60 slots (08:00 to 18:00 every ten
// minutes) on a day with 1,500 appointments, among 500,000 in the book. Measured against the
// bare query of that day's rows, on local files and (with ORLENA_TEST_SERVER) on the server.
//
//   build/bench/bench_agenda
//   ORLENA_TEST_SERVER=127.0.0.1 ORLENA_DB_PASSWORD=... build/bench/bench_agenda
#include "agenda/agenda.h"
#include "agenda/agendascreen.h"
#include "benchdatabases.h"
#include "platform/sql.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <map>

using namespace orlena;
using namespace orlena::bench;

namespace {

constexpr int Staff = 40;
constexpr int PerDay = 1500;
constexpr int Total = 500000;
const QDate FirstDay(2026, 1, 1);
const QDate BusyDay = FirstDay.addDays(160);

// The book, made once per kind of target: 1,500 appointments a day from the first day on, each
// in its own slot (professional k % 40, the (k / 40)-th ten-minute slot from 08:00).
BenchDatabases &book(bool server)
{
    static std::map<bool, std::unique_ptr<BenchDatabases>> made;
    auto &dbs = made[server];
    if (dbs)
        return *dbs;
    dbs = std::make_unique<BenchDatabases>(QStringLiteral("bench-agenda/"), server);
    for (int code = 1; code <= Staff; ++code)
        RunSql(dbs->main(), QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (?, ?, ?)"),
               {code, code, QStringLiteral("PROFISSIONAL %1").arg(code)});
    RunSql(dbs->conns->db(Db::Agenda),
           QStringLiteral("EXECUTE BLOCK AS "
                          "DECLARE I INTEGER = 0; DECLARE K INTEGER; DECLARE D DATE; DECLARE M INTEGER; "
                          "BEGIN "
                          "  WHILE (I < %1) DO BEGIN "
                          "    K = MOD(I, %2); "
                          "    D = DATE '2026-01-01' + I / %2; "
                          "    M = 480 + (K / %3) * 10; "
                          "    INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE, NOMECLI, FONE, SERVICO, NOMEATEN) VALUES ("
                          "      :I + 1, "
                          "      LPAD(EXTRACT(DAY FROM :D), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM :D), 2, '0') || '/' "
                          "        || RIGHT(EXTRACT(YEAR FROM :D), 2), "
                          "      LPAD(:M / 60, 2, '0') || ':' || LPAD(MOD(:M, 60), 2, '0'), "
                          "      MOD(:K, %3) + 1, 'CLIENTE NUMERO ' || :I, '(11) 90000-0000', 'CORTE E ESCOVA', 'PROFISSIONAL'); "
                          "    I = I + 1; "
                          "  END "
                          "END")
               .arg(Total)
               .arg(PerDay)
               .arg(Staff));
    return *dbs;
}

SlotTimes busyHours()
{
    return DaySlotTimes(QStringLiteral("08:00"), QStringLiteral("18:00"), QStringLiteral("00:10"));
}

bool wanted(benchmark::State &state)
{
    if (state.range(0) == 1 && qEnvironmentVariableIsEmpty("ORLENA_TEST_SERVER")) {
        state.SkipWithError("ORLENA_TEST_SERVER not set");
        return false;
    }
    return true;
}

// The floor: the day's rows read and walked, nothing else.
void BM_DayRowsQuery(benchmark::State &state)
{
    if (!wanted(state))
        return;
    BenchDatabases &dbs = book(state.range(0) == 1);
    const QSqlDatabase agenda = dbs.conns->db(Db::Agenda);
    for (auto _ : state) {
        QSqlQuery q(agenda);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ID, DATA, HORA, ATENTENDE, NOMECLI, FONE, SERVICO, NOMEATEN FROM AGENDA "
                                 "WHERE DATA = ?"));
        q.addBindValue(AgendaDayText(BusyDay));
        q.exec();
        int n = 0;
        while (q.next())
            n += q.value(3).toInt() > 0 ? 1 : 0;
        if (n != PerDay)
            state.SkipWithError("wrong number of rows");
        benchmark::DoNotOptimize(n);
    }
}

// What each refresh of the screen reads and builds: the professionals, the day's rows, the grid.
void BM_DayGrid(benchmark::State &state)
{
    if (!wanted(state))
        return;
    BenchDatabases &dbs = book(state.range(0) == 1);
    const SlotTimes times = busyHours();
    for (auto _ : state) {
        const DayGrid grid = LoadDayGrid(dbs.main(), dbs.conns->db(Db::Agenda), times, BusyDay);
        if (grid.columnCount() != Staff || grid.rowCount() != 60)
            state.SkipWithError("wrong grid");
        benchmark::DoNotOptimize(grid.cell(0, 0));
    }
}

// The screen's refresh button: the grid built and filled on screen, the chosen slot read again.
void BM_ScreenRefresh(benchmark::State &state)
{
    if (!wanted(state))
        return;
    BenchDatabases &dbs = book(state.range(0) == 1);
    Session session;
    session.connections = dbs.conns.get();
    AgendaScreen screen(session);
    screen.openingField()->setText(QStringLiteral("08:00"));
    screen.closingField()->setText(QStringLiteral("18:00"));
    screen.slotLengthList()->setCurrentIndex(0);
    screen.dateField()->setDate(BusyDay);
    screen.show();
    QApplication::processEvents();
    for (auto _ : state) {
        screen.refreshButton()->click();
        if (screen.dayGrid().rowCount() != 60)
            state.SkipWithError("wrong grid");
    }
}

BENCHMARK(BM_DayRowsQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // agenda.ini of the benchmark's own, never the workstation's.
    QTemporaryDir home;
    qputenv("ZENTARO_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
