// Expenses of the open session and corrections of a product's movements, on a real database:
// what is stored, what is refused, and the stock balance kept in step.
#include "cash/corrections.h"
#include "dbfixture.h"
#include "platform/sql.h"
#include "stock/products.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Before each test, products A and B are seeded with ESTGERAL 10 and 4. Movements are then
// inserted straight into ESTFIC, dated 1 March 2024 with history VENDA.
class Corrections : public LocalDbTest {
protected:
    static double stock(const char *code)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = ?"), {QLatin1String(code)})
            .toDouble();
    }
    static int movement(const char *code, double in, double out)
    {
        // The ID is returned so a test can correct or delete this exact row. The insert does not
        // touch ESTGERAL.
        const int id = AllocateId(conns(), QStringLiteral("ESTFIC"));
        InsertRow(mainDb(), QStringLiteral("ESTFIC"),
                  {{"ID", id}, {"CODIGO", QLatin1String(code)}, {"DATA", QDate(2024, 3, 1)}, {"HISTORICO", QStringLiteral("VENDA")},
                   {"ENTRADA", in}, {"SAIDA", out}});
        return id;
    }
    void SetUp() override
    {
        // The base SetUp runs first, so the database exists before the products are inserted.
        LocalDbTest::SetUp();
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("A")}, {"NOME", QStringLiteral("PRODUTO A")}, {"ESTGERAL", 10.0}});
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("B")}, {"NOME", QStringLiteral("PRODUTO B")}, {"ESTGERAL", 4.0}});
    }
};

} // namespace

TEST_F(Corrections, ExpensesAreStoredChangedAndRefusedAsTyped)
{
    const QDate today(2024, 3, 15);
    // An id of 0 creates an expense and returns its new ID. Passing that ID back updates the same
    // row, so there is still one row. The amount takes a comma or a dot: "12,50" gives 1250 cents
    // and "3.5" gives 350.
    const int id = SaveExpense(conns(), 0, 12, today, {QStringLiteral("CAFE D'AGUA"), QStringLiteral("12,50")});
    QList<Expense> rows = SessionExpenses(mainDb(), 12);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).history, QStringLiteral("CAFE D'AGUA"));
    EXPECT_EQ(rows.at(0).amount, Money::FromCents(1250));
    EXPECT_EQ(rows.at(0).date, today);
    EXPECT_EQ(SaveExpense(conns(), id, 12, today, {QStringLiteral("CAFE"), QStringLiteral("3.5")}), id);
    rows = SessionExpenses(mainDb(), 12);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).amount, Money::FromCents(350));

    // Refused: nothing stored, the operator told why.
    EXPECT_THROW(SaveExpense(conns(), 0, 12, today, {QStringLiteral("LUZ"), QStringLiteral("abc")}), InputRefused);
    EXPECT_THROW(SaveExpense(conns(), 0, 12, today, {QString(200, QLatin1Char('X')), QStringLiteral("1,00")}), DbError);
    EXPECT_THROW(SaveExpense(conns(), id + 1000, 12, today, {QStringLiteral("LUZ"), QStringLiteral("1")}), DbError);
    EXPECT_EQ(SessionExpenses(mainDb(), 12).size(), 1);
}

TEST_F(Corrections, LeavingRemovesTheSessionsExpensesOfNoAmount)
{
    const QDate today(2024, 3, 15);
    SaveExpense(conns(), 0, 12, today, {QStringLiteral("NUNCA DIGITADA"), QStringLiteral("0")});
    SaveExpense(conns(), 0, 12, today, {QStringLiteral("LUZ"), QStringLiteral("10")});
    SaveExpense(conns(), 0, 11, today, {QStringLiteral("OUTRO CAIXA"), QString()});
    // Only session 12's zero-amount expense is removed, and the count of 1 is returned. Session
    // 11's row with an empty amount is untouched because it belongs to another session.
    EXPECT_EQ(RemoveEmptyExpenses(mainDb(), 12), 1);
    EXPECT_EQ(SessionExpenses(mainDb(), 12).size(), 1);
    EXPECT_EQ(SessionExpenses(mainDb(), 11).size(), 1);
    DeleteExpense(mainDb(), SessionExpenses(mainDb(), 12).at(0).id);
    EXPECT_TRUE(SessionExpenses(mainDb(), 12).isEmpty());
}

TEST_F(Corrections, ACorrectedMovementMovesTheStockWithIt)
{
    const struct {
        const char *what;
        double in0, out0;
        MovementInput edit;
        double stockA, stockB;
    } cases[] = {
        {"out 2 to 3 lowers by 1", 0, 2, {"A", "01/03/24", "VENDA", "0", "3"}, 9, 4},
        {"in 0 to 5 raises by 5", 0, 0, {"A", "01/03/24", "ENTRADA", "5", ""}, 15, 4},
        {"quantities with a comma", 1.5, 0, {"A", "", "X", "2,5", "0,5"}, 10.5, 4},
        {"moved to product B", 0, 2, {"B", "01/03/24", "VENDA", "0", "3"}, 12, 1},
    };
    for (const auto &c : cases) {
        // Stock is reset for each case. The correction moves ESTGERAL only by the change in (in −
        // out) on each product involved. Moving out 2 to product B with out 3 gives A 10 + 2 = 12
        // and B 4 − 3 = 1. With a comma, old in 1.5 becomes in 2.5 and out 0.5, a change of +0.5,
        // so A ends at 10.5.
        RunSql(mainDb(), QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = CASE CODIGO WHEN 'A' THEN 10 ELSE 4 END"));
        const int id = movement("A", c.in0, c.out0);
        CorrectMovement(conns(), id, c.edit);
        EXPECT_DOUBLE_EQ(stock("A"), c.stockA) << c.what;
        EXPECT_DOUBLE_EQ(stock("B"), c.stockB) << c.what;
        SqlRows row = RunSql(mainDb(), QStringLiteral("SELECT CODIGO, ENTRADA, SAIDA FROM ESTFIC WHERE ID = ?"), {id});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.text("CODIGO"), c.edit.code) << c.what;
    }
}

TEST_F(Corrections, ARefusedCorrectionChangesNothing)
{
    const int id = movement("A", 0, 2);
    const struct {
        const char *what;
        MovementInput edit;
    } cases[] = {
        {"no such product", {"NOPE", "01/03/24", "VENDA", "0", "3"}},
        {"no code", {"", "01/03/24", "VENDA", "0", "3"}},
        {"letters for a quantity", {"A", "01/03/24", "VENDA", "abc", "3"}},
        {"no date", {"A", "40/03/24", "VENDA", "0", "3"}},
    };
    for (const auto &c : cases) {
        // The impossible day 40/03/24 is refused like the other inputs. Each refusal must leave
        // both the stock and the movement's out of 2 unchanged.
        EXPECT_THROW(CorrectMovement(conns(), id, c.edit), InputRefused) << c.what;
        EXPECT_DOUBLE_EQ(stock("A"), 10) << c.what;
        EXPECT_EQ(ProductMovements(mainDb(), QStringLiteral("A")).at(0).out, 2.0) << c.what;
    }
    // An unknown movement ID raises DbError rather than InputRefused, and the stock stays at 10.
    EXPECT_THROW(CorrectMovement(conns(), id + 500, {"A", "", "X", "1", "0"}), DbError);
    EXPECT_DOUBLE_EQ(stock("A"), 10);
}

TEST_F(Corrections, DeletingAMovementLeavesTheStock)
{
    const int id = movement("A", 0, 2);
    // Deleting a movement removes the row without adjusting ESTGERAL.
    DeleteMovement(mainDb(), id);
    EXPECT_TRUE(ProductMovements(mainDb(), QStringLiteral("A")).isEmpty());
    EXPECT_DOUBLE_EQ(stock("A"), 10);
    EXPECT_EQ(ProductNameOf(mainDb(), QStringLiteral("A")), QStringLiteral("PRODUTO A"));
    // An unknown product code gives no value rather than an empty name.
    EXPECT_FALSE(ProductNameOf(mainDb(), QStringLiteral("Z")).has_value());
}
