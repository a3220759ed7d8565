// Two desks print the daily closing while a third closes comandas, on the real server: each
// closing is made of one moment of the books (every sale wholly in it or not at all), and
// printing it disturbs neither the other desk nor the sales.
#include "cash/dailyclosing.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using namespace orlena;
using namespace orlena::test;

namespace {

// What the desk of closing_worker sells: product 10, kit K1 (products A and B), the combined
// line /10/11/; cash and card.
void Seed(TestDatabases &dbs)
{
    const QSqlDatabase main = dbs.main();
    RunSql(main, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1, NUMEDADOR = 1"));
    const auto insert = [&](const QString &table, ColumnValues values) {
        values.prepend(ColumnValue{"ID", AllocateId(dbs.connections(), table)});
        InsertRow(main, table, values);
    };
    for (const char *code : {"10", "11", "A", "B"})
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QLatin1String(code)}, {"NOME", QLatin1String(code)}, {"ESTGERAL", 1000.0}});
    insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")}, {"VALOT", 80.0}});
    insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("A")}, {"QUANT", 3.0}});
    insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("B")}, {"QUANT", 1.0}});
    insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO")}, {"BX", QStringLiteral("C")}});
    insert(QStringLiteral("CLIENTES"), {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE")}}); // the worker's client
}

} // namespace

TEST(DailyClosingRace, TwoDesksPrintTheClosingWhileAThirdClosesComandas)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("closing-race/"));
    ORLENA_REQUIRE_SERVER(dbs);
    Seed(*dbs);
    Connections other(QStringLiteral("closing-race-b/"));
    other.setTarget(dbs->target());
    ASSERT_FALSE(other.open(StartOrder).has_value());

    constexpr int Comandas = 120;
    QProcess worker;
    worker.start(QStringLiteral(ORLENA_CLOSING_WORKER),
                 {dbs->target().serverAddress, dbs->target().serverFolder, QStringLiteral("1"), QString::number(Comandas),
                  dbs->target().credentials.password});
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
