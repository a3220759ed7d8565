// Closing a comanda: the payment check, every row the closing writes, and a closing that is
// stored whole or not at all.
#include "cash/cashsession.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "data/calculated.h"
#include "data/coded.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// The cash day of session 5. Input() sets today three days later, and closings are expected to
// post on CashDay, not on today.
const QDate CashDay(2026, 12, 10);

Money M(double amount)
{
    return Money::FromDouble(amount);
}

// Each test starts from SetUp's seed: open cash session 5, numerator 122, methods 3 and 4, five
// products, kit K1, staff 7 and 8, and client 15. The helpers then write comanda 12 and build the
// ClosingInput for it.
class Closing : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // Cash session 5 open on 10/12/26; the last closing number given out is 122.
        RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5, NUMEDADOR = 5"));
        // With 122 as the last number given out, the first closing is expected to take 123. That
        // number then appears in sale.number, NFISCAL, CONTROLE and the DUPLICATA suffix.
        RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 122"));
        // Ties session 5 to CashDay. The tests expect sale.postingDate and the EMISSAO, BAIXA and
        // DATA columns to take their date from this row.
        insert(QStringLiteral("CONTDATA"), {{"CAIXA", 5}, {"DATA", CashDay}, {"ABERTURA", 0.0}});
        // Methods 3 and 4 carry BX kinds "C" and "N". Method 1 is not inserted here, yet the tests
        // treat it as the cash method. Its receivables start with "01".
        method(3, QStringLiteral("CARTAO CREDITO"), QStringLiteral("C"));
        method(4, QStringLiteral("CONTA CORRENTE"), QStringLiteral("N"));
        // Arguments are code, name, price, percent (PESO) and stock (ESTGERAL). The first test
        // expects product 10's PESO of 40 back as the line's COMISSAO.
        product(QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 35, 40, 20);
        product(QStringLiteral("12"), QStringLiteral("SHAMPOO"), 20, 10, 10);
        product(QStringLiteral("34"), QStringLiteral("CONDICIONADOR"), 22, 10, 10);
        product(QStringLiteral("A"), QStringLiteral("TINTURA"), 15, 0, 50);
        product(QStringLiteral("B"), QStringLiteral("OXIDANTE"), 5, 0, 50);
        // Kit K1 sells for 80 with commission 30. Its KITPROD rows say each kit uses 3 of A and 1
        // of B.
        insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")},
                                             {"VALOT", 80.0}, {"COMISSAO", 30.0}});
        insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("A")}, {"QUANT", 3.0}});
        insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("B")}, {"QUANT", 1.0}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA PAULA")}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 8}, {"NOME", QStringLiteral("BRUNO")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 15}, {"NOME", QStringLiteral("MARIA DAS DORES")}});
    }
    static void method(int cd, const QString &name, const QString &kind)
    {
        insert(QStringLiteral("FORMAPAGA"), {{"CD", cd}, {"NOME", name}, {"BX", kind}});
    }
    static void product(const QString &code, const QString &name, double price, double percent, double stock)
    {
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", code}, {"NOME", name}, {"VALOR", price}, {"PESO", percent},
                                            {"ESTGERAL", stock}, {"CUSTO", 1.0}});
    }
    // Comanda 12 of client 15 attended by 7, with the given lines (code, name, quantity, price, staff).
    static Money comanda(const QList<std::tuple<QString, QString, double, double, int>> &lines)
    {
        // One CABMESA header (status 0) for comanda 12. Every line below belongs to it, and a
        // closing is expected to remove both the header and the lines.
        insert(QStringLiteral("CABMESA"), {{"MESA", 12}, {"CLIENTE", 15}, {"VENDEDOR", 7}, {"STATUS", 0}});
        Money total;
        for (const auto &[code, name, q, p, staff] : lines) {
            insert(QStringLiteral("MESA"), {{"MESA", 12}, {"CODIGO", code}, {"NOMEP", name}, {"QUANT", q}, {"VALOR", p},
                                            {"FUNC", staff}});
            // The total is built with the same Money arithmetic as the lines. So 0.5 × 2.01 counts
            // 1,01 per line, and three such lines make 3,03, as
            // LinesFeesAndDiscountsAreKeptToTheCent requires.
            total += M(p).times(q);
        }
        return total;
    }
    static QMap<int, Money> methods(const QMap<int, double> &amounts)
    {
        QMap<int, Money> m;
        for (auto it = amounts.begin(); it != amounts.end(); ++it)
            m[it.key()] = M(it.value());
        return m;
    }
    // Discount and fee default to zero. Fee is a plain percentage, while discount is Money. now is
    // 15:30 of today, and today is three days after CashDay.
    static ClosingInput input(Money total, const QMap<int, double> &amounts, double discount = 0, double fee = 0)
    {
        ClosingInput in;
        in.comanda = 12;
        in.clientCode = 15;
        in.linesTotal = total;
        in.discount = M(discount);
        in.fee = fee;
        in.methodAmounts = methods(amounts);
        in.today = QDate(2026, 12, 13);
        in.now = QDateTime(in.today, QTime(15, 30, 0));
        return in;
    }
    static QList<QVariantList> rows(const QString &sql)
    {
        QList<QVariantList> out;
        SqlRows r = RunSql(mainDb(), sql);
        while (r.next()) {
            QVariantList row;
            for (int i = 0;; ++i) {
                const QVariant v = r.at(i);
                if (!v.isValid())
                    break;
                row << v;
            }
            out << row;
        }
        return out;
    }
    static double value(const QString &sql, const QVariantList &binds = {})
    {
        return ValueOf(mainDb(), sql, binds).toDouble();
    }
};

} // namespace

TEST_F(Closing, APlainLinePaidInCashWritesEveryRowOfTheSale)
{
    const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, 35, 7}});
    // Method 1 pays the full 70, which is 2 × 35, so no change is due.
    const ClosedSale sale = CloseComanda(conns(), input(total, {{1, 70.0}}));
    EXPECT_EQ(sale.number, 123);
    EXPECT_EQ(sale.cash, 5);
    EXPECT_EQ(sale.postingDate, CashDay);
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 123);

    SqlRows rec = RunSql(mainDb(), QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                                                  "VENDEDOR, NFISCAL, CAIXA FROM RECARQ"));
    ASSERT_TRUE(rec.next());
    // The DUPLICATA is the method code in two digits, a dash, and the closing number in six
    // digits.
    EXPECT_EQ(rec.text("DUPLICATA"), QStringLiteral("01-000123"));
    EXPECT_EQ(rec.integer("CODIGO"), 15);
    EXPECT_EQ(rec.text("NOME"), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(rec.value("EMISSAO").toDate(), CashDay);
    EXPECT_EQ(rec.value("BAIXA").toDate(), CashDay); // settled at once
    EXPECT_DOUBLE_EQ(rec.number("VALOR"), 70);
    EXPECT_EQ(rec.integer("VENDEDOR"), 7);
    EXPECT_EQ(rec.integer("NFISCAL"), 123);
    EXPECT_EQ(rec.integer("CAIXA"), 5);
    EXPECT_FALSE(rec.next());

    SqlRows fat = RunSql(mainDb(), QStringLiteral("SELECT NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA, CODCLIENTE FROM FATURA"));
    ASSERT_TRUE(fat.next());
    EXPECT_EQ(fat.integer("NOTA"), 123);
    EXPECT_EQ(fat.integer("CAIXA"), 5);
    EXPECT_EQ(fat.value("DATA").toDate(), CashDay);
    EXPECT_EQ(fat.text("CLIENTE"), QStringLiteral("MARIA DAS DORES"));
    EXPECT_DOUBLE_EQ(fat.number("VALOR"), 70);
    EXPECT_EQ(fat.integer("COMANDA"), 12);
    EXPECT_TRUE(fat.value("CODCLIENTE").isNull());

    // TIPO DESC puts the sale-total row (TIPO 2, CODIGO 0) before the line row (TIPO 1, CODIGO set
    // to the line's staff member).
    SqlRows srv = RunSql(mainDb(), QStringLiteral("SELECT TIPO, VALOR, CODIGO, CONTROLE, SERVICO, CAIXA, COMISSAO, "
                                                  "SERVICONOME, COMANDA, CLIENTE FROM SERVICO ORDER BY TIPO DESC"));
    ASSERT_TRUE(srv.next());
    EXPECT_EQ(srv.integer("TIPO"), 2);
    EXPECT_DOUBLE_EQ(srv.number("VALOR"), 70);
    EXPECT_EQ(srv.integer("CODIGO"), 0);
    EXPECT_EQ(srv.integer("CONTROLE"), 123);
    EXPECT_EQ(srv.text("COMANDA"), QStringLiteral("12"));
    ASSERT_TRUE(srv.next());
    EXPECT_EQ(srv.integer("TIPO"), 1);
    EXPECT_DOUBLE_EQ(srv.number("VALOR"), 70);
    EXPECT_EQ(srv.integer("CODIGO"), 7);
    EXPECT_EQ(srv.text("SERVICO"), QStringLiteral("10"));
    EXPECT_EQ(srv.integer("CONTROLE"), 123);
    EXPECT_EQ(srv.integer("CAIXA"), 5);
    // Product 10's PESO, carried to the commission row.
    EXPECT_DOUBLE_EQ(srv.number("COMISSAO"), 40);
    EXPECT_EQ(srv.text("SERVICONOME"), QStringLiteral("CORTE FEMININO"));
    EXPECT_FALSE(srv.next());

    SqlRows est = RunSql(mainDb(), QStringLiteral("SELECT CODIGO, SAIDA, NFISCAL, VENDEDOR, VALOR, CAIXA, CLIENTE, HISTORICO FROM ESTFIC"));
    ASSERT_TRUE(est.next());
    EXPECT_EQ(est.text("CODIGO"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(est.number("SAIDA"), 2);
    EXPECT_EQ(est.integer("NFISCAL"), 123);
    EXPECT_DOUBLE_EQ(est.number("VALOR"), 35);
    // The history text holds the client code and the unit price, not the line total.
    EXPECT_EQ(est.text("HISTORICO"), QStringLiteral("Cli: 15   Valor: 35"));
    EXPECT_FALSE(est.next());
    // Stock of 20 minus the 2 units sold.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '10'")), 18);
    // ULTFATURA takes in.today, unlike the posting columns, which take CashDay.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ULTFATURA FROM CLIENTES WHERE CODIGO = 15")).toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CABMESA")), 0);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("MESA")), 0);
}

TEST_F(Closing, TheMethodsKindsTheFeeAndTheDiscountDecideWhatIsWritten)
{
    struct Case {
        const char *what;
        QMap<int, double> methods;
        double discount;
        double fee;
        int lineType;
        bool settled; // the receivable of the first method
        double type2, type1;
    };
    // The fee comes off both the sale and the line: 70 less 10 % is 63. A discount lowers only the
    // sale row and FATURA (70 − 5 = 65) and adds a TIPO 6 row for the discount. The line type
    // changes with the mix of method kinds: 7 for account only, 9 for card plus account.
    const Case cases[] = {
        {"current account", {{4, 70.0}}, 0, 0, 7, false, 70, 70},
        {"card and current account", {{3, 40.0}, {4, 30.0}}, 0, 0, 9, true, 70, 70},
        {"fee of 10", {{1, 70.0}}, 0, 10, 1, true, 63, 63},
        {"discount of 5,00", {{1, 65.0}}, 5, 0, 1, true, 65, 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on freshly emptied tables, re-seeded by calling SetUp again. Without
        // this, the second case would find the numerator at 123 and leftover rows.
        dbs().emptyTables();
        SetUp();
        const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, 35, 7}});
        CloseComanda(conns(), input(total, c.methods, c.discount, c.fee));
        EXPECT_EQ(value(QStringLiteral("SELECT TIPO FROM SERVICO WHERE CODIGO = 7")), c.lineType);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM SERVICO WHERE TIPO = 2")), c.type2);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM SERVICO WHERE CODIGO = 7")), c.type1);
        // QMap keeps its keys sorted, so this is the lowest method code in the case.
        const int firstMethod = c.methods.firstKey();
        const QVariant baixa = ValueOf(mainDb(), QStringLiteral("SELECT BAIXA FROM RECARQ WHERE DUPLICATA = ?"),
                                       {QStringLiteral("%1-000123").arg(firstMethod, 2, 10, QLatin1Char('0'))});
        EXPECT_EQ(!baixa.isNull(), c.settled);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), c.methods.size());
        // The discount adds a third SERVICO row, TIPO 6, next to the sale row and the line row.
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("SERVICO")), c.discount != 0 ? 3 : 2);
        if (c.discount != 0) {
            EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM SERVICO WHERE TIPO = 6")), c.discount);
            EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM FATURA")), 65);
        }
    }
}

TEST_F(Closing, KitAndCombinedLinesMoveTheStockOfTheirParts)
{
    // A code starting with '*' names a kit. A code like "/12/34/" combines the products 12 and 34.
    const Money total = comanda({{QStringLiteral("*K1"), QStringLiteral("COLORACAO"), 2, 80, 8},
                                  {QStringLiteral("/12/34/"), QStringLiteral("LAVAGEM"), 1, 30, 7}});
    // Pays the whole total in cash, so these checks see only the stock and commission effects.
    CloseComanda(conns(), input(total, {{1, total.toDouble()}}));
    // The kit's components leave stock (3 and 1 per kit, two kits), without the closing number.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO = 'A'")), 6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO = 'B'")), 2);
    EXPECT_TRUE(ValueOf(mainDb(), QStringLiteral("SELECT NFISCAL FROM ESTFIC WHERE CODIGO = 'A'")).isNull());
    // Stock after two kits: 50 − 6 = 44 for A and 50 − 2 = 48 for B.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'A'")), 44);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'B'")), 48);
    // The kit itself: a row without product code, with the closing number.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO IS NULL AND NFISCAL = 123")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT TIPO FROM SERVICO WHERE CODIGO = 8")), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COMISSAO FROM SERVICO WHERE CODIGO = 8")), 30);
    // Two kits at 80 each. The commission comes from KITMASTER's 30, not from any product.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM SERVICO WHERE CODIGO = 8")), 160);
    // The combined line: half a unit of each part, and a commission row without cash session.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO = '12'")), 0.5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO = '34'")), 0.5);
    // One combined unit takes half a unit of each part, so 10 becomes 9,5.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '12'")), 9.5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '34'")), 9.5);
    EXPECT_TRUE(ValueOf(mainDb(), QStringLiteral("SELECT CAIXA FROM SERVICO WHERE CODIGO = 7")).isNull());
}

TEST_F(Closing, PaymentCheckAndChange)
{
    // Only these method codes count. A row with any other code, such as 9 below, is ignored.
    const QList<int> onFile{1, 3, 4};
    struct Case {
        const char *what;
        double due;
        QList<std::pair<int, double>> rows;
        bool covers;
        double change;
        QMap<int, double> amounts;
    };
    // Change always comes out of method 1, the cash. When a card overpays by 20, method 1 gets
    // −20. Rows with the same method are summed, and a row of 0 is dropped.
    const Case cases[] = {
        {"cash over the amount", 100, {{1, 120}}, true, 20, {{1, 100.0}}},
        {"card over the amount: the change leaves the cash", 100, {{3, 120}}, true, 20, {{3, 120.0}, {1, -20.0}}},
        {"one method in two rows", 100, {{3, 60}, {3, 40}}, true, 0, {{3, 100.0}}},
        {"one cent short", 100, {{1, 99.99}}, false, 0, {{1, 99.99}}},
        {"a row of 0 and an unknown method are ignored", 100, {{1, 100}, {3, 0}, {9, 50}}, true, 0, {{1, 100.0}}},
        // Paid exactly with two methods: nothing is left for the cash, not even a binary crumb.
        {"60,30 by card and on account", 60.3, {{3, 20.1}, {4, 40.2}}, true, 0, {{3, 20.1}, {4, 40.2}}},
        {"0,30 by card and on account", 0.3, {{3, 0.1}, {4, 0.2}}, true, 0, {{3, 0.1}, {4, 0.2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<PaymentRow> rows;
        for (const auto &[method, amount] : c.rows)
            rows << PaymentRow{method, M(amount)};
        const PaymentCheck check = CheckPayment(M(c.due), rows, onFile);
        EXPECT_EQ(check.covers, c.covers);
        EXPECT_EQ(check.change, M(c.change));
        EXPECT_EQ(check.methodAmounts, methods(c.amounts));
    }
    // The second argument comes off the due amount. 80 against 50 + 10 leaves 20 missing. 80 less
    // 10 against 100 gives 30 of change.
    const Balance missing = PaymentBalance(M(80), Money(), {{1, M(50)}, {3, M(10)}});
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.amount, M(20));
    const Balance change = PaymentBalance(M(80), M(10), {{1, M(100)}});
    EXPECT_FALSE(change.missing);
    EXPECT_EQ(change.amount, M(30));
}

TEST_F(Closing, AClosingThatFailsLeavesEverythingAsItWas)
{
    const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, 35, 7}});
    RunSql(mainDb(), QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha no meio do fechamento'"));
    // Every ESTFIC insert now raises TESTE_FALHA. The closing therefore fails at its
    // stock-movement step, and every row it wrote before that must disappear with it.
    RunSql(mainDb(), QStringLiteral("CREATE TRIGGER TR_TESTE_FALHA FOR ESTFIC BEFORE INSERT AS BEGIN EXCEPTION TESTE_FALHA; END"));
    try {
        CloseComanda(conns(), input(total, {{1, 70.0}}));
        ADD_FAILURE() << "the closing went through";
    } catch (const DbError &e) {
        // The database's message must reach the caller inside DbError's text.
        EXPECT_TRUE(e.text().contains(QStringLiteral("falha no meio do fechamento"))) << e.text().toStdString();
    }
    // The trigger and exception are dropped before the checks, so the retry below can write ESTFIC
    // rows.
    RunSql(mainDb(), QStringLiteral("DROP TRIGGER TR_TESTE_FALHA"));
    RunSql(mainDb(), QStringLiteral("DROP EXCEPTION TESTE_FALHA"));
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 122); // no number used up
    for (const char *table : {"RECARQ", "FATURA", "SERVICO", "ESTFIC"})
        EXPECT_EQ(CountRows(mainDb(), QLatin1String(table)), 0) << table;
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '10'")), 20);
    // The comanda survives the failure, so it can be closed again.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CABMESA")), 1);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("MESA")), 1);

    // Then the same comanda closes, with the number the failure did not take.
    EXPECT_EQ(CloseComanda(conns(), input(total, {{1, 70.0}})).number, 123);
}

TEST_F(Closing, NothingIsPostedTwiceOrIntoNoCashSession)
{
    const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, 35, 7}});
    // A linesTotal of 80 does not match the 70 stored in MESA, so the closing is refused before
    // anything is written.
    EXPECT_THROW(CloseComanda(conns(), input(total + M(10), {{1, 80.0}})), ComandaChanged);
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    // CAIXA 0 means no open session, so the closing throws CashClosed.
    EXPECT_THROW(CloseComanda(conns(), input(total, {{1, 70.0}})), CashClosed);
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    CloseComanda(conns(), input(total, {{1, 70.0}}));
    // After a successful closing the comanda no longer exists, so closing it again throws
    // ComandaGone.
    EXPECT_THROW(CloseComanda(conns(), input(total, {{1, 70.0}})), ComandaGone);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("FATURA")), 1);
    // The refused and repeated attempts used up no number.
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 123);
}

TEST_F(Closing, TwoMethodsThatPayExactlyLeaveNoReceivableForTheCash)
{
    // 60,30 paid 20,10 by card and 40,20 on account; then 0,30 paid 0,10 + 0,20.
    const struct {
        double price, card, account;
    } cases[] = {{60.3, 20.1, 40.2}, {0.3, 0.1, 0.2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        dbs().emptyTables();
        SetUp();
        const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 1, c.price, 7}});
        // Exactly 60,30 or 0,30 split over methods 3 and 4. CheckPayment must give no change and
        // no cash entry, not even a fraction of a cent.
        const PaymentCheck check = CheckPayment(total, {{3, M(c.card)}, {4, M(c.account)}}, {1, 3, 4});
        ASSERT_TRUE(check.covers);
        // Built with no amounts, then given CheckPayment's amounts, so the closing writes exactly
        // what the check decided.
        ClosingInput in = input(total, {});
        in.methodAmounts = check.methodAmounts;
        CloseComanda(conns(), in);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 2);
        // No receivable for method 1, the cash: only the card and account rows exist.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE DUPLICATA STARTING WITH '01'")), 0);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM RECARQ WHERE DUPLICATA STARTING WITH '04'")), c.account);
    }
}

TEST_F(Closing, LinesFeesAndDiscountsAreKeptToTheCent)
{
    // Three half units of 2,01: each line 1,01, the sale 3,03, as the receipt adds them up.
    const Money total = comanda({{QStringLiteral("12"), QStringLiteral("SHAMPOO"), 0.5, 2.01, 7},
                                 {QStringLiteral("12"), QStringLiteral("SHAMPOO"), 0.5, 2.01, 7},
                                 {QStringLiteral("12"), QStringLiteral("SHAMPOO"), 0.5, 2.01, 7}});
    EXPECT_EQ(total, M(3.03));
    // 3,02 does not match the lines' 3,03, so the check is to the cent.
    EXPECT_THROW(CloseComanda(conns(), input(M(3.02), {{1, 3.02}})), ComandaChanged);
    // A fee over 100 % would post negative commissions; a discount beyond the lines a negative sale.
    EXPECT_THROW(CloseComanda(conns(), input(total, {{1, 3.03}}, 0, 150)), AmountRefused);
    EXPECT_THROW(CloseComanda(conns(), input(total, {{1, 3.03}}, 0, -1)), AmountRefused);
    EXPECT_THROW(CloseComanda(conns(), input(total, {{1, 0.0}}, 3.04)), AmountRefused);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("SERVICO")), 0);
    CloseComanda(conns(), input(total, {{1, 3.03}}, 0, 3.5));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM FATURA")), 3.03);
    // 3,5 % of 3,03 is 0,10605, which rounds to 0,11, leaving 2,92 for the sale row.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VALOR FROM SERVICO WHERE TIPO = 2")), 2.92); // 3,03 less 0,11
    // Each line takes its own fee: 3,5 % of 1,01 is 0,03535, which rounds to 0,04. That leaves
    // 0,97 per line, and 2,91 for three lines.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(VALOR) FROM SERVICO WHERE TIPO = 1")), 2.91); // 3 × (1,01 less 0,04)
}

TEST_F(Closing, TheSaleGoesToTheSessionOpenNowWithItsDateAndUnderAClientOnFile)
{
    // Another desk closed session 5 and opened 6 since this counter read the register.
    ASSERT_EQ(CloseCashSession(mainDb()).outcome, CashOutcome::Closed);
    const QDate nextDay = CashDay.addDays(1);
    // Opens session 6 on the next day. The closing must post to whichever session is open when it
    // runs.
    ASSERT_EQ(OpenCashSession(conns(), nextDay, 0.0).outcome, CashOutcome::Opened);
    const Money total = comanda({{QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, 35, 7}});

    // A client code no client has: nothing is written.
    ClosingInput wrong = input(total, {{1, 70.0}});
    // No CLIENTES row has code 999. The closing throws ClientNotFound and takes no number.
    wrong.clientCode = 999;
    EXPECT_THROW(CloseComanda(conns(), wrong), ClientNotFound);
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 122);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 0);

    insert(QStringLiteral("CLIENTES"), {{"CODIGO", 31}, {"NOME", QStringLiteral("JOANA LIMA")}});
    ClosingInput other = input(total, {{1, 70.0}});
    other.clientCode = 31;
    // The RECARQ and FATURA rows take client 31, the one in the input. The receipt still names
    // CABMESA's client 15.
    const ClosedSale sale = CloseComanda(conns(), other);
    EXPECT_EQ(sale.cash, 6);
    EXPECT_EQ(sale.postingDate, nextDay);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT DATA FROM FATURA WHERE CAIXA = 6")).toDate(), nextDay);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CODIGO || ' ' || NOME FROM RECARQ WHERE CAIXA = 6")).toString(),
              QStringLiteral("31 JOANA LIMA"));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CLIENTE FROM FATURA")).toString(), QStringLiteral("JOANA LIMA"));
    // The receipt names the comanda's client.
    EXPECT_TRUE(sale.receipt.contains(QStringLiteral("Cliente.:MARIA DAS DORES")));
}

TEST(ClosingOnBrokenReads, AClientNameThatCannotBeReadStopsTheClosingInsteadOfNamingNobody)
{
    // Uses its own local database, not the fixture, so BreakReads cannot affect other tests.
    auto dbs = TestDatabases::local(QStringLiteral("closing-broken/"));
    const QSqlDatabase main = dbs->main();
    RunSql(main, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    InsertRow(main, QStringLiteral("CLIENTES"), {{"ID", 1}, {"CODIGO", 15}, {"NOME", QStringLiteral("MARIA DAS DORES")}});
    // The comanda and its line are written through OpenComanda and AddLine rather than raw
    // inserts.
    OpenComanda(dbs->connections(), 12, 15, 1);
    // 3500 cents is 35,00. The same figure is given as linesTotal and as the method 1 payment
    // below.
    AddLine(dbs->connections(), 12, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 1, false});
    // From here on, reading CLIENTES fails. The closing must stop with that error rather than
    // write a sale with no client name.
    BreakReads(main, QStringLiteral("CLIENTES"));
    ClosingInput in;
    in.comanda = 12;
    in.clientCode = 15;
    in.linesTotal = Money::FromCents(3500);
    in.methodAmounts = {{1, Money::FromCents(3500)}};
    in.today = QDate(2026, 12, 13);
    try {
        CloseComanda(dbs->connections(), in);
        ADD_FAILURE() << "the closing went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(BrokenReadText)) << e.text().toStdString();
    }
    // Nothing was posted, and the comanda's line is still there.
    EXPECT_EQ(CountRows(main, QStringLiteral("FATURA")), 0);
    EXPECT_EQ(CountRows(main, QStringLiteral("MESA")), 1);
    // The client-name lookup itself throws, not an empty name.
    EXPECT_THROW(CabmesaNomeCliente(main, 15), DbError);
}
