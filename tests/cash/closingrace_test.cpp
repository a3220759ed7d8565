// Two desks print the daily closing while a third closes comandas, on the real server: each
// closing is made of one moment of the books (every sale wholly in it or not at all), and
// printing it disturbs neither the other desk nor the sales.
#include "cash/dailyclosing.h"
#include "closingworker.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using namespace orlena;
using namespace orlena::test;

TEST(DailyClosingRace, TwoDesksPrintTheClosingWhileAThirdClosesComandas)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("closing-race/"));
    ORLENA_REQUIRE_SERVER(dbs);
    SeedClosingWorkerSalon(*dbs);
    Connections other(QStringLiteral("closing-race-b/"));
    other.setTarget(dbs->target());
    ASSERT_FALSE(other.open(StartOrder).has_value());

    constexpr int Comandas = 120;
    QProcess worker;
    StartClosingWorker(worker, *dbs, 1, Comandas);
    ASSERT_TRUE(worker.waitForStarted());
    int reads = 0;
    int seenWhileSelling = 0;
    while (!worker.waitForFinished(0)) {
        for (const QSqlDatabase &desk : {dbs->main(), other.db(Db::Main)}) {
            const DailyClosing c = ReadDailyClosing(desk, 1, true);
            // Every sale is paid what its four item rows add up to, less its discount: a sale
            // half in the figures would break it.
            EXPECT_EQ(c.sales, c.itemTotal - c.discounts) << "read " << reads;
            EXPECT_EQ(c.items.size() % 4, 0) << "read " << reads;
            if (!c.items.isEmpty() && c.items.size() < 4 * Comandas)
                ++seenWhileSelling;
            ++reads;
        }
    }
    EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    EXPECT_GT(seenWhileSelling, 0) << "the closings never ran while the sales were being closed";
    const DailyClosing last = ReadDailyClosing(other.db(Db::Main), 1, true);
    EXPECT_EQ(last.items.size(), 4 * Comandas);
    EXPECT_EQ(last.itemTotal, Money::FromCents(22500 * Comandas));
    EXPECT_EQ(last.sales, last.itemTotal - last.discounts);
    // Nothing the closings did reached the payment methods.
    EXPECT_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE COALESCE(VALOR, 0) <> 0")).toInt(), 0);
}
