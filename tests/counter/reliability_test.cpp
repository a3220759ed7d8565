// Desks closing at the same moment against the real server, and a desk killed in the middle of
// its closings: no closing number twice or skipped, every sale whole, no comanda posted twice,
// no posting of a comanda still open.
#include "closingworker.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

QProcess *Worker(const TestDatabases &dbs, int first, int count)
{
    auto *p = new QProcess;
    StartClosingWorker(*p, dbs, first, count);
    return p;
}

// What must hold whatever happened to the desks. Returns the number of sales.
int CheckBooks(const QSqlDatabase &main)
{
    QList<int> numbers;
    QSet<int> comandas;
    SqlRows sales = RunSql(main, QStringLiteral("SELECT NOTA, COMANDA, VALOR FROM FATURA ORDER BY NOTA"));
    QList<QPair<int, double>> dues;
    while (sales.next()) {
        numbers << sales.integer("NOTA");
        EXPECT_FALSE(comandas.contains(sales.integer("COMANDA"))) << "comanda posted twice: " << sales.integer("COMANDA");
        comandas << sales.integer("COMANDA");
        dues.push_back({sales.integer("NOTA"), sales.number("VALOR")});
    }
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), i + 1) << "closing numbers must run 1, 2, 3 ... without a gap or a repeat";
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), numbers.size());
    for (const auto &[number, due] : dues) {
        SCOPED_TRACE(number);
        EXPECT_NEAR(ValueOf(main, QStringLiteral("SELECT SUM(VALOR) FROM RECARQ WHERE NFISCAL = ?"), {number}).toDouble(), due, 0.001);
        EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = ?"), {number}).toInt(), 4);
        EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(*) FROM SERVICO WHERE CONTROLE = ? AND TIPO IN (1, 9)"), {number}).toInt(), 3);
        EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(*) FROM SERVICO WHERE CONTROLE = ? AND TIPO = 2"), {number}).toInt(), 1);
    }
    // A comanda still open has posted nothing.
    SqlRows open = RunSql(main, QStringLiteral("SELECT MESA FROM CABMESA"));
    while (open.next())
        EXPECT_FALSE(comandas.contains(open.integer("MESA"))) << "open comanda with postings: " << open.integer("MESA");
    return int(numbers.size());
}

} // namespace

TEST(ClosingReliability, TwoDesksClosingAtOnce)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("closing-two/"));
    ORLENA_REQUIRE_SERVER(dbs);
    SeedClosingWorkerSalon(*dbs);
    std::unique_ptr<QProcess> a(Worker(*dbs, 1, 200)), b(Worker(*dbs, 1001, 200));
    for (QProcess *p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(CheckBooks(dbs->main()), 400);
    EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("CABMESA")), 0);
}

TEST(ClosingReliability, ADeskKilledInTheMiddleLeavesNoHalfSale)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("closing-kill/"));
    ORLENA_REQUIRE_SERVER(dbs);
    SeedClosingWorkerSalon(*dbs);
    QRandomGenerator random(20261213);
    int sales = 0;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<QProcess> desk(Worker(*dbs, 100000 * (round + 1), 5000));
        ASSERT_TRUE(desk->waitForStarted());
        QThread::msleep(150 + random.bounded(900));
        ::kill(pid_t(desk->processId()), SIGKILL);
        desk->waitForFinished(30000);
        // The server takes back what the dead desk had not committed once it sees it gone.
        QThread::msleep(200);
        const int now = CheckBooks(dbs->main());
        EXPECT_GE(now, sales);
        sales = now;
    }
    EXPECT_GT(sales, 0);
}
