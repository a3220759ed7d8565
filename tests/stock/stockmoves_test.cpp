// Stock movements: the card row and the balance move together, and an entry with a value
// reprices the product.
#include "dbfixture.h"
#include "platform/sql.h"
#include "stock/products.h"
#include "stock/stockmoves.h"

#include <gtest/gtest.h>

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
        RunSql(mainDb(), QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 1, MEDIO = 4 WHERE CODIGO = '10'"));
    }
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
        std::optional<double> value;
        double balance, cost, average, price; // afterwards
    };
    const Case cases[] = {
        {"entry with a value", StockDirection::Entry, 2.5, 10.0, 3.5, 10, 10, 10},
        {"entry without a value", StockDirection::Entry, 2.5, std::nullopt, 3.5, 4, 4, 9.5},
        {"issue", StockDirection::Issue, 3, 9.5, -2, 4, 4, 9.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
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
        EXPECT_EQ(card.text("HISTORICO"), QStringLiteral("NOTA 123"));
        const bool entry = c.direction == StockDirection::Entry;
        EXPECT_EQ(card.value(entry ? "ENTRADA" : "SAIDA").toDouble(), c.quantity);
        EXPECT_TRUE(card.value(entry ? "SAIDA" : "ENTRADA").isNull());
        EXPECT_EQ(card.value("VALOR").isNull(), !c.value.has_value());
        EXPECT_FALSE(card.next());
    }
}

TEST_F(StockMoves, RefusedMovementsWriteNothing)
{
    const auto refused = [](const StockMovement &m) {
        EXPECT_THROW(RecordStockMovement(conns(), m), InputRefused);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
        EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), 1);
    };
    refused({QStringLiteral("99"), {}, {}, StockDirection::Entry, 1, 5.0}); // no such product
    refused({QStringLiteral("10"), {}, {}, StockDirection::Entry, 0, {}});
    refused({QStringLiteral("10"), {}, {}, StockDirection::Issue, -1, {}});
    EXPECT_THROW(RecordStockMovement(conns(), {QStringLiteral("10"), {}, QString(60, QLatin1Char('X')),
                                               StockDirection::Entry, 1, {}}),
                 ValueTooLong);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
    EXPECT_DOUBLE_EQ(product("ESTGERAL").toDouble(), 1);
}
