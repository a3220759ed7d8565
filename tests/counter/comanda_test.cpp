// The open comandas: numbers, lines, items, the history panel, deleting a comanda, the return
// programming and cancelling a closed sale.
#include "counter/closing.h"
#include "counter/comanda.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Each test starts from the local database the fixture provides, so every count below begins at
// zero.
class Comandas : public LocalDbTest {
protected:
    // Reads the first value of a query as a double, so the stock checks can use EXPECT_DOUBLE_EQ
    // on fractional columns.
    static double value(const QString &sql, const QVariantList &binds = {})
    {
        return ValueOf(mainDb(), sql, binds).toDouble();
    }
};

} // namespace

TEST_F(Comandas, NumbersLinesAndTotals)
{
    EXPECT_EQ(NextComandaNumber(mainDb()), 1); // no header at all
    // Opened out of order, so the next number has to come from the largest one, 12, and not from
    // the last one inserted.
    for (int n : {12, 3, 7})
        OpenComanda(conns(), n, 0, 0);
    EXPECT_EQ(NextComandaNumber(mainDb()), 13); // whatever their order in the table
    const auto header = FindComanda(mainDb(), 3);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->client, 1); // a lookup that returned nothing gives 1
    EXPECT_EQ(header->attendant, 1);

    // Two lines of 2 × 35,00 and 1 × 12,50 make the 82,50 checked below; the last field, true on
    // the second line, is what makes its returns read "S".
    EXPECT_EQ(AddLine(conns(), 3, {QStringLiteral("10"), QStringLiteral("CORTE"), 2, Money::FromCents(3500), 7, false}), AddOutcome::Added);
    EXPECT_EQ(AddLine(conns(), 3, {QStringLiteral("11"), QStringLiteral("ESCOVA"), 1, Money::FromCents(1250), 7, true}), AddOutcome::Added);
    // Comanda 99 was never opened, so nothing is added; comanda 7 is then marked closed straight
    // in CABMESA to reach the ComandaClosed answer.
    EXPECT_EQ(AddLine(conns(), 99, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 7, false}), AddOutcome::NoComanda);
    RunSql(mainDb(), QStringLiteral("UPDATE CABMESA SET STATUS = 1 WHERE MESA = 7"));
    EXPECT_EQ(AddLine(conns(), 7, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 7, false}), AddOutcome::ComandaClosed);
    const QList<ComandaLine> lines = ComandaLines(mainDb(), 3);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(ComandaTotal(lines), Money::FromCents(8250));
    EXPECT_EQ(lines.at(1).returns, QStringLiteral("S"));
    EXPECT_TRUE(lines.at(0).returns.isEmpty());

    // A number another desk just opened is refused with the next free one.
    try {
        // Comanda 7 already has a header, and 12 is still the largest number, so the exception
        // proposes 13.
        OpenComanda(conns(), 7, 1, 1);
        FAIL() << "a second header with number 7";
    } catch (const ComandaTaken &e) {
        EXPECT_EQ(e.next, 13);
    }
    // Deleting removes the header and its lines together; neither lookup below finds anything for
    // comanda 3.
    DeleteComanda(mainDb(), 3);
    EXPECT_FALSE(FindComanda(mainDb(), 3));
    EXPECT_TRUE(ComandaLines(mainDb(), 3).isEmpty());
}

TEST_F(Comandas, ItemsAreFoundByCodeOrAsKits)
{
    // The name is longer than 30 characters, so the cut shows; the price is stored in reais and
    // read back as cents, 35.0 giving 3500.
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("10")}, {"NOME", QStringLiteral("CORTE FEMININO COM LAVAGEM E ESCOVA")}, {"VALOR", 35.0}});
    insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("A001")}, {"NOME", QStringLiteral("COLORACAO")}, {"VALOT", 150.0}});
    // Spaces around the typed code are ignored: " 10 " finds product "10".
    const auto product = FindItem(mainDb(), QStringLiteral(" 10 "));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->name, QStringLiteral("CORTE FEMININO COM LAVAGEM E E")); // 30 characters
    EXPECT_EQ(product->price, Money::FromCents(3500));
    // A leading "*" looks the code up among the kits, and the item keeps the star in its code; the
    // kit's price comes from its VALOT column.
    const auto kit = FindItem(mainDb(), QStringLiteral("*A001"));
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->code, QStringLiteral("*A001"));
    EXPECT_EQ(kit->price, Money::FromCents(15000));
    // A third product, so the combination below has three parts that all exist.
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("12")}, {"NOME", QStringLiteral("TINTA LOIRO")}, {"VALOR", 20.0}});
    const auto combined = FindItem(mainDb(), QStringLiteral("/10/12/*A001/"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->code, QStringLiteral("/10/12/*A001/"));
    EXPECT_EQ(combined->name, QStringLiteral("CORTE FEMININO COM LAVAGEM E E")); // the names joined, cut to 30
    EXPECT_EQ(combined->price, Money::FromCents(6833)); // (35 + 20 + 150) / 3, to the cent
    // Unknown kits and products, a combination with a part that does not exist, one without its
    // closing slash, and an empty one all find nothing, and so does the text with a quote and SQL
    // in it.
    for (const char *missing : {"*B", "11", "ABC", "1'; DROP TABLE PRODUTOS; --", "/10/11/", "/10/12", "//", "/1/2/3/4/5/"})
        EXPECT_FALSE(FindItem(mainDb(), QLatin1String(missing))) << missing;
}

TEST_F(Comandas, TheHistoryPanelShowsTheLastFourAttendantsNewestFirst)
{
    insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA")}});
    insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 8}, {"NOME", QStringLiteral("BIA")}});
    // A client with no SERVICO rows gives an empty panel, not an error.
    EXPECT_TRUE(LastAttendants(mainDb(), 15).isEmpty());
    // Six sales on 1 to 6 December: odd cash numbers credit 7 (ANA), even ones credit 8 (BIA); the
    // newest four are therefore cash 6, 5, 4 and 3, each shown as dd/MM/yy and the name.
    for (int cash = 1; cash <= 6; ++cash) {
        insert(QStringLiteral("SERVICO"), {{"CLIENTE", 15}, {"CAIXA", cash}, {"CODIGO", cash % 2 ? 7 : 8},
                                           {"DATA", QDate(2026, 12, cash)}});
        // Each sale's total row credits no professional: it is not shown.
        insert(QStringLiteral("SERVICO"), {{"CLIENTE", 15}, {"CAIXA", cash}, {"CODIGO", 0}, {"TIPO", 2},
                                           {"DATA", QDate(2026, 12, cash)}});
    }
    EXPECT_EQ(LastAttendants(mainDb(), 15),
              (QStringList{QStringLiteral("06/12/26 BIA"), QStringLiteral("05/12/26 ANA"), QStringLiteral("04/12/26 BIA"),
                           QStringLiteral("03/12/26 ANA")}));
}

TEST_F(Comandas, AReturnIsProgrammedInTheHistory)
{
    // The fields are date, return date, service, professional, observation and client; the quote
    // and semicolon in the observation must come back as typed.
    ProgramReturn(conns(), {QDate(2026, 12, 13), QDate(2027, 1, 13), QStringLiteral("CORTE"), QStringLiteral("ANA"),
                            QStringLiteral("D'ÁVILA; VOLTA"), 15});
    // A null return date leaves VALIDADE null, as checked below.
    ProgramReturn(conns(), {QDate(2026, 12, 13), QDate(), QStringLiteral("ESCOVA"), QStringLiteral("ANA"), QString(), 15});
    const QSqlDatabase history = conns().db(Db::History);
    EXPECT_EQ(CountRows(history, QStringLiteral("HISTORICO")), 2);
    EXPECT_EQ(ValueOf(history, QStringLiteral("SELECT VALIDADE FROM HISTORICO WHERE SERVICO = 'CORTE'")).toDate(), QDate(2027, 1, 13));
    EXPECT_TRUE(ValueOf(history, QStringLiteral("SELECT VALIDADE FROM HISTORICO WHERE SERVICO = 'ESCOVA'")).isNull());
    // An observation of 1000 characters is refused with ValueTooLong.
    EXPECT_THROW(ProgramReturn(conns(), {QDate(2026, 12, 13), QDate(), QStringLiteral("CORTE"), QStringLiteral("ANA"),
                                         QString(1000, QLatin1Char('X')), 15}),
                 ValueTooLong);
}

TEST_F(Comandas, CancellingASaleGivesTheStockBackInOneTransaction)
{
    // The sales in these tests are closed with CONTCAIXA's CAIXA set to 5.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("10")}, {"NOME", QStringLiteral("SHAMPOO")}, {"ESTGERAL", 10.0}});
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("11")}, {"NOME", QStringLiteral("CREME")}, {"ESTGERAL", 10.0}});
    insert(QStringLiteral("CLIENTES"), {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE AVULSO")}});
    OpenComanda(conns(), 12, 1, 1);
    // 2 × 20,00 + 1 × 30,00 = 70,00, which matches linesTotal and the single payment in method 1;
    // closing takes 2 of the 10 shampoos, hence the 8 checked next.
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("SHAMPOO"), 2, Money::FromCents(2000), 1, false});
    AddLine(conns(), 12, {QStringLiteral("11"), QStringLiteral("CREME"), 1, Money::FromCents(3000), 1, false});
    ClosingInput in;
    in.comanda = 12;
    in.clientCode = 1;
    in.linesTotal = Money::FromCents(7000);
    in.methodAmounts = {{1, Money::FromCents(7000)}};
    in.today = QDate(2026, 12, 13);
    const int number = CloseComanda(conns(), in).number;
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '10'")), 8);

    // An unknown number gives false.
    EXPECT_FALSE(CancelSale(mainDb(), number + 50)); // nothing carries that number
    ASSERT_TRUE(CancelSale(mainDb(), number));
    // The cancelled sale leaves no row in any of these four tables, and both products are back at
    // 10.
    for (const char *table : {"RECARQ", "ESTFIC", "FATURA", "SERVICO"})
        EXPECT_EQ(CountRows(mainDb(), QLatin1String(table)), 0) << table;
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '10'")), 10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '11'")), 10);
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), number); // a cancelled number is not reused
}

TEST_F(Comandas, QuantitiesArePlainNumbersOfASensibleSize)
{
    // A comma or a point is accepted as the decimal mark, surrounding spaces are trimmed and a
    // negative is kept; values over 9999,999, finer than thousandths, written with a thousands
    // separator, in words, empty or a lone comma give no quantity.
    const struct {
        const char *typed;
        std::optional<double> quantity;
    } cases[] = {{"2", 2.0},      {"0,5", 0.5},         {"1.25", 1.25},       {"9999,999", 9999.999}, {" -1 ", -1.0},
                 {"1e200", {}},   {"10000", {}},        {"0,0001", {}},       {"1.000,5", {}},        {"DOIS", {}},
                 {"", {}},        {",", {}}};
    for (const auto &c : cases)
        EXPECT_EQ(ParseQuantity(QLatin1String(c.typed)), c.quantity) << c.typed;
    OpenComanda(conns(), 3, 1, 1);
    // AddLine does not take its quantity through ParseQuantity: a quantity of 1e200 reaches the
    // database and fails there with DbError, and the count below checks that no MESA row was left
    // behind.
    EXPECT_THROW(AddLine(conns(), 3, {QStringLiteral("10"), QStringLiteral("CORTE"), 1e200, Money::FromCents(100), 1, false}),
                 DbError);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("MESA")), 0);
}

TEST_F(Comandas, CancellingGivesBackOnlyWhatProductsGaveAndTakesSalesWithoutStockRows)
{
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    // A product and a kit with the same code; the kit is a part of a combined line.
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("KIT DE ESCOVAS")}, {"ESTGERAL", 10.0}});
    insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("12")}, {"NOME", QStringLiteral("SHAMPOO")}, {"ESTGERAL", 10.0}});
    insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")}, {"VALOT", 80.0}});
    insert(QStringLiteral("CLIENTES"), {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE AVULSO")}});
    // Opens the comanda, adds one line of quantity 2, pays price × 2 in method 1 and returns the
    // sale number.
    const auto sell = [](int comanda, const QString &code, Money price) {
        OpenComanda(conns(), comanda, 1, 1);
        AddLine(conns(), comanda, {code, QStringLiteral("LINHA"), 2, price, 1, false});
        ClosingInput in;
        in.comanda = comanda;
        in.clientCode = 1;
        in.linesTotal = price.times(2);
        in.methodAmounts = {{1, in.linesTotal}};
        in.today = QDate(2026, 12, 13);
        return CloseComanda(conns(), in).number;
    };
    const int combined = sell(12, QStringLiteral("/12/*K1/"), Money::FromCents(5000));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '12'")), 9);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'K1'")), 10); // the kit moved no product
    // The cancel gives back only what product 12 gave, and leaves the product that shares the
    // kit's code at 10.
    ASSERT_TRUE(CancelSale(mainDb(), combined));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '12'")), 10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'K1'")), 10);

    // A sale whose stock rows are gone is still a sale: it is cancelled whole.
    const int plain = sell(13, QStringLiteral("12"), Money::FromCents(2000));
    // The sale's stock rows are removed by their NFISCAL, which holds the sale number.
    RunSql(mainDb(), QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = ?"), {plain});
    // The next number carries no sale, so it is refused even with the table now missing rows.
    EXPECT_FALSE(CancelSale(mainDb(), plain + 1));
    ASSERT_TRUE(CancelSale(mainDb(), plain));
    for (const char *table : {"RECARQ", "ESTFIC", "FATURA", "SERVICO"})
        EXPECT_EQ(CountRows(mainDb(), QLatin1String(table)), 0) << table;
}
