// Stock movements: the card row and the balance move together, and an entry with a value
// reprices the product.
#include "dbfixture.h"
#include "platform/sql.h"
#include "stock/products.h"
#include "stock/stockmoves.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

using namespace orlena;
using namespace orlena::test;

namespace {

class StockMoves : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        NewProduct p;
        p.code = QStringLiteral("10");
        p.name = QStringLiteral("SHAMPOO");
        p.cost = 4;
        p.price = 9.5;
        CreateProduct(conns(), p);
        // The balance of 1 and average of 4 are set by SQL after creation, so every test starts
        // from known numbers: an entry of 2.5 gives 3.5 and an issue of 3 gives -2.
        RunSql(mainDb(), QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 1, MEDIO = 4 WHERE CODIGO = '10'"));
    }
    // The column name is pasted into the SQL text, so callers pass only literal column names of
    // PRODUTOS.
    static QVariant product(const char *column)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = '10'").arg(QLatin1String(column)));
    }
};

} // namespace

TEST_F(StockMoves, EntriesAndIssuesWriteTheCardAndMoveTheBalance)
{
    struct Case {
        const char *what;
        StockDirection direction;
        double quantity;
        std::optional<Money> value;
        double balance, cost, average, price; // afterwards
    };
    // An entry with a value sets cost, average and price to 10 from a stored value of 1000 cents.
    // Entries without a value and all issues leave 4, 4 and 9.5 alone. The issue takes the balance
    // below zero, from 1 to -2, and is not refused.
    const Case cases[] = {
        {"entry with a value", StockDirection::Entry, 2.5, Money::FromCents(1000), 3.5, 10, 10, 10},
        {"entry without a value", StockDirection::Entry, 2.5, std::nullopt, 3.5, 4, 4, 9.5},
        {"issue", StockDirection::Issue, 3, Money::FromCents(950), -2, 4, 4, 9.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Calling SetUp again puts product 10 back to balance 1 before each case. The single-row
        // card check below depends on the card table starting empty for each case too.
        SetUp();
        const QDate day(2025, 3, 14);
        RecordStockMovement(conns(), {QStringLiteral("10"), day, QStringLiteral("nota 123"), c.direction, c.quantity, c.value});
        EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), c.balance);
        EXPECT_DOUBLE_EQ(product("CUSTO").toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(product("MEDIO").toDouble(), c.average);
        EXPECT_DOUBLE_EQ(product("VALOR").toDouble(), c.price);
        SqlRows card = RunSql(mainDb(), QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR FROM ESTFIC"));
        ASSERT_TRUE(card.next());
        EXPECT_EQ(card.text("CODIGO"), QStringLiteral("10"));
        EXPECT_EQ(card.value("DATA").toDate(), day);
        // The history is stored upper-cased, so "nota 123" is read back as "NOTA 123".
        EXPECT_EQ(card.text("HISTORICO"), QStringLiteral("NOTA 123"));
        const bool entry = c.direction == StockDirection::Entry;
        // Only the column matching the direction holds the quantity, and the other stays NULL
        // rather than zero.
        EXPECT_EQ(card.value(entry ? "ENTRADA" : "SAIDA").toDouble(), c.quantity);
        EXPECT_TRUE(card.value(entry ? "SAIDA" : "ENTRADA").isNull());
        // VALOR is NULL exactly when the movement carried no value. The issue case carries 950
        // cents, so its card row keeps a value even though the product is not repriced.
        EXPECT_EQ(card.value("VALOR").isNull(), !c.value.has_value());
        EXPECT_FALSE(card.next());
    }
}

TEST_F(StockMoves, RefusedMovementsWriteNothing)
{
    // Each refusal must throw InputRefused and leave no card row and the balance still at 1.
    const auto refused = [](const StockMovement &m) {
        EXPECT_THROW(RecordStockMovement(conns(), m), InputRefused);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
        EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), 1);
    };
    // An unknown code, a zero quantity and a negative quantity are all refused before anything is
    // written.
    refused({QStringLiteral("99"), {}, {}, StockDirection::Entry, 1, Money::FromCents(500)}); // no such product
    refused({QStringLiteral("10"), {}, {}, StockDirection::Entry, 0, {}});
    refused({QStringLiteral("10"), {}, {}, StockDirection::Issue, -1, {}});
    // An over-long history is a different failure, ValueTooLong, and it must also write nothing.
    EXPECT_THROW(RecordStockMovement(conns(), {QStringLiteral("10"), {}, QString(60, QLatin1Char('X')),
                                               StockDirection::Entry, 1, {}}),
                 ValueTooLong);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
    EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), 1);
}

// The trigger matches 'FALHA' because the history "falha" is upper-cased before the insert.
// Dividing by zero makes the card insert fail inside the same transaction that already moved the
// balance.
TEST_F(StockMoves, AFailureWhileStoringLeavesCardAndBalanceAsTheyWere)
{
    // The card row fails after the balance was moved in the same transaction.
    RunSql(mainDb(), QStringLiteral("CREATE TRIGGER ESTFIC_FALHA_TESTE FOR ESTFIC BEFORE INSERT AS BEGIN "
                                    "IF (NEW.HISTORICO = 'FALHA') THEN NEW.ENTRADA = 1 / 0; END"));
    EXPECT_THROW(RecordStockMovement(conns(), {QStringLiteral("10"), QDate(2026, 2, 1), QStringLiteral("falha"),
                                               StockDirection::Entry, 5, Money::FromCents(1200)}),
                 DbError);
    // The trigger is dropped before the checks, and this runs even when EXPECT_THROW fails, since
    // EXPECT does not abort the test.
    RunSql(mainDb(), QStringLiteral("DROP TRIGGER ESTFIC_FALHA_TESTE"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
    // An entry of 5 valued at 12.00 would have moved all three columns, so seeing 1, 4 and 9.5
    // proves the whole transaction was rolled back.
    EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), 1);
    EXPECT_DOUBLE_EQ(product("CUSTO").toDouble(), 4);
    EXPECT_DOUBLE_EQ(product("VALOR").toDouble(), 9.5);
}

// Quantities accept a comma or a dot as the decimal mark, surrounding spaces, and a trailing comma
// ("2," is 2). A second separator, empty text, zero, negatives, 1e400 and 10000000 are refused,
// naming column QUANT with a non-empty message.
TEST_F(StockMoves, QuantitiesTypedAreNumbersAboveZero)
{
    const struct {
        const char *typed;
        std::optional<double> quantity; // std::nullopt: refused
    } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" 2 ", 2.0}, {"0,25", 0.25}, {"abc", std::nullopt}, {"0", std::nullopt},
                 {"-3", std::nullopt}, {"", std::nullopt}, {"1,5,2", std::nullopt}, {"1.5,2", std::nullopt},
                 {"1e400", std::nullopt}, {"10000000", std::nullopt}, {"2,", 2.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.quantity) {
            EXPECT_DOUBLE_EQ(MovementQuantity(QLatin1String(c.typed)), *c.quantity);
            continue;
        }
        try {
            MovementQuantity(QLatin1String(c.typed));
            ADD_FAILURE() << "accepted";
        } catch (const InputRefused &e) {
            EXPECT_EQ(e.column, QStringLiteral("QUANT"));
            EXPECT_FALSE(e.text.isEmpty());
        }
    }
    // A 50 percent markup on 10.00 gives 15.00, and a 0 percent markup leaves 3.33 unchanged.
    EXPECT_EQ(MarkupPrice(Money::FromCents(1000), 50), Money::FromCents(1500));
    EXPECT_EQ(MarkupPrice(Money::FromCents(333), 0), Money::FromCents(333));
}

TEST(StockMovesOnServer, TwoDesksMovingOneProductAtOnceLoseNoMovement)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("stockmoves-srv/"));
    ORLENA_REQUIRE_SERVER(dbs);
    dbs->emptyTables();
    NewProduct p;
    p.code = QStringLiteral("10");
    p.name = QStringLiteral("SHAMPOO");
    CreateProduct(dbs->connections(), p);
    // The product is created without a balance update, so the final expectation assumes a new
    // product starts at zero.
    const ConnectionTarget target = dbs->target();
    constexpr int Rounds = 30;
    std::atomic<int> failures{0};
    std::mutex whyLock;
    QStringList why;
    // Each desk its own connections, in its own thread, as two workstations are.
    const auto desk = [&](const QString &name, StockDirection direction, double quantity) {
        try {
            Connections c(name);
            c.setTarget(target);
            // A result from open that converts to true is counted as a failure and the desk stops.
            if (c.open(StartOrder)) {
                ++failures;
                return;
            }
            for (int i = 0; i < Rounds; ++i)
                RecordStockMovement(c, {QStringLiteral("10"), QDate(2026, 2, 1), QStringLiteral("DESK"), direction,
                                        quantity, std::nullopt});
            c.closeAll();
        } catch (const std::exception &e) {
            ++failures;
            // Both threads may append to why, so the list is guarded by the mutex, while failures
            // is atomic.
            const std::lock_guard<std::mutex> hold(whyLock);
            why << QString::fromUtf8(e.what());
        }
    };
    std::thread a(desk, QStringLiteral("deskA/"), StockDirection::Entry, 3.0);
    std::thread b(desk, QStringLiteral("deskB/"), StockDirection::Issue, 1.0);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0) << why.join(QLatin1Char('\n')).toStdString();
    // With 30 rounds each, the checks expect 60 card rows and a balance of 90 - 30 = 60. A lost
    // concurrent update of ESTGERAL would show as a different balance even if all rows exist.
    EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("ESTFIC")), 2 * Rounds);
    EXPECT_DOUBLE_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '10'")).toDouble(),
                     Rounds * 3.0 - Rounds * 1.0);
}
