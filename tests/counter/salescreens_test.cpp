// The screens over closed sales: "Reimprimir Cupom" and "Cancelar Vendas", worked as the
// reception does on sales made by the real closing.
#include "counter/cancelsalescreen.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "counter/counterreports.h"
#include "counter/reprintscreen.h"
#include "counter/salecancel.h"
#include "counter/salesgrid.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "modal.h"
#include "previewwatch.h"
#include "platform/sql.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// The day of the open cash session; every sale closed by sell() carries it and shows as
// "10/12/26".
const QDate CashDay(2026, 12, 10);

class ClosedSales : public LocalDbTest {
protected:
    // The base SetUp runs first, so the databases exist before the updates and inserts below.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.company.CompanyName = QStringLiteral("STUDIO BELLA");
        // Cash session 5 open on 10/12/26; the last closing number given out is 122.
        RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5, NUMEDADOR = 5"));
        // The next closing therefore gets 123, which twoSales asserts.
        RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 122"));
        insert(QStringLiteral("CONTDATA"), {{"CAIXA", 5}, {"DATA", CashDay}, {"ABERTURA", 0.0}});
        // Payment method 4, which twoSales uses for its second sale.
        insert(QStringLiteral("FORMAPAGA"), {{"CD", 4}, {"NOME", QStringLiteral("CONTA CORRENTE")}, {"BX", QStringLiteral("N")}});
        // Stocks start at 10 for SHAMPOO and CONDICIONADOR; after twoSales they are 7 (10 − 2 − 1)
        // and 9 (10 − 1).
        product(QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 35, 1000);
        product(QStringLiteral("12"), QStringLiteral("SHAMPOO"), 20, 10);
        product(QStringLiteral("34"), QStringLiteral("CONDICIONADOR"), 22, 10);
        product(QStringLiteral("A"), QStringLiteral("TINTURA"), 15, 50);
        // Kit K1 takes 3 of product A for each unit; the stock-lines test sells it.
        insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")},
                                             {"VALOT", 80.0}, {"COMISSAO", 30.0}});
        insert(QStringLiteral("KITPROD"), {{"CODIGO", QStringLiteral("K1")}, {"CODPROD", QStringLiteral("A")}, {"QUANT", 3.0}});
        // Seller 7 and client 15 are the codes that sell() opens every comanda with.
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA PAULA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 15}, {"NOME", QStringLiteral("MARIA DAS DORES")}});
    }
    static void product(const QString &code, const QString &name, double price, double stock)
    {
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", code}, {"NOME", name}, {"VALOR", price}, {"ESTGERAL", stock}});
    }
    // A comanda opened and launched at the counter and closed by the real closing, paid whole with
    // one method; its closing number.
    static int sell(int comanda, const QList<NewLine> &lines, int method = 1)
    {
        // Opened for client 15 and seller 7, both inserted in SetUp.
        OpenComanda(conns(), comanda, 15, 7);
        Money total;
        for (const NewLine &l : lines) {
            EXPECT_EQ(AddLine(conns(), comanda, l), AddOutcome::Added);
            // The sum of price × quantity is passed both as the lines' total and as the single
            // method's amount, so the payment covers the sale exactly.
            total += l.price.times(l.quantity);
        }
        ClosingInput in;
        in.comanda = comanda;
        in.clientCode = 15;
        in.linesTotal = total;
        in.methodAmounts = {{method, total}};
        in.today = CashDay;
        in.now = QDateTime(CashDay, QTime(15, 30));
        return CloseComanda(conns(), in).number;
    }
    // Two products (sale 123) and one more sale of one of them on account (sale 124).
    static void twoSales()
    {
        // Sale 123 is 2 × 20,00 + 1 × 22,00 = 62,00; sale 124, on method 4, is 20,00, which the
        // reprint grid shows.
        ASSERT_EQ(sell(12, {{QStringLiteral("12"), QStringLiteral("SHAMPOO"), 2, Money::FromCents(2000), 7, false},
                            {QStringLiteral("34"), QStringLiteral("CONDICIONADOR"), 1, Money::FromCents(2200), 7, false}}),
                  123);
        ASSERT_EQ(sell(13, {{QStringLiteral("12"), QStringLiteral("SHAMPOO"), 1, Money::FromCents(2000), 7, false}}, 4), 124);
    }
    static double stock(const char *code)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = ?"), {QLatin1String(code)})
            .toDouble();
    }
    // The rows a closing leaves, per closing number.
    static QList<int> rowsOf(int number)
    {
        // The counts are always in this order: RECARQ, ESTFIC, FATURA, SERVICO; sale 123 leaves
        // {1, 2, 1, 3}.
        QList<int> counts;
        for (const char *sql : {"SELECT COUNT(*) FROM RECARQ WHERE NFISCAL = ?", "SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = ?",
                                "SELECT COUNT(*) FROM FATURA WHERE NOTA = ?", "SELECT COUNT(*) FROM SERVICO WHERE CONTROLE = ?"})
            counts << ValueOf(mainDb(), QLatin1String(sql), {number}).toInt();
        return counts;
    }
    // Sales stored straight into FATURA, numbers 1 .. count, every tenth number twice and two
    // without a number, as years of an older installation may hold them.
    static void manySales(int count)
    {
        // For count 450 this gives 450 numbered rows, 45 repeats (every tenth number, with no date
        // or comanda) and 2 rows with no number: 497 rows, as the first test expects.
        RunSql(mainDb(), QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE i INTEGER = 1; BEGIN "
                                        "WHILE (i <= n) DO BEGIN "
                                        "INSERT INTO FATURA (ID, NOTA, CAIXA, DATA, CLIENTE, VALOR, COMANDA) "
                                        "VALUES (GEN_ID(FATURA, 1), :i, 1, DATE '2025-01-01', 'CLIENTE ' || :i, :i, 1); "
                                        "IF (MOD(i, 10) = 0) THEN "
                                        "INSERT INTO FATURA (ID, NOTA, CAIXA, CLIENTE, VALOR) VALUES (GEN_ID(FATURA, 1), :i, 2, 'DE NOVO', 1); "
                                        "i = i + 1; END "
                                        "INSERT INTO FATURA (ID, CLIENTE) VALUES (GEN_ID(FATURA, 1), 'SEM NUMERO 1'); "
                                        "INSERT INTO FATURA (ID, CLIENTE) VALUES (GEN_ID(FATURA, 1), 'SEM NUMERO 2'); END"),
               {count});
    }
    // Reads column c through the grid's row model, row by row.
    static QStringList column(const SalesGrid *grid, int c)
    {
        QStringList cells;
        for (int r = 0; r < grid->rows()->rowCount(); ++r)
            cells << grid->rows()->cell(r, c);
        return cells;
    }
    static QStringList headers(const SalesGrid *grid)
    {
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    // Given to each screen; SetUp points its connections at the fixture's databases.
    Session session;
};


} // namespace

TEST_F(ClosedSales, PagesOfSalesReadBackwardsMakeTheWholeListInOrder)
{
    manySales(450);
    // The full list orders the rows without a number first, as number 0, and then by number up to
    // 450.
    const QList<SaleRow> all = Sales(mainDb());
    ASSERT_EQ(all.size(), 450 + 45 + 2);
    EXPECT_EQ(all.first().number, 0); // the ones without a number come first
    EXPECT_EQ(all.last().number, 450);
    for (int batch : {200, 7, 1000}) {
        // Passing no row gives the newest page; each later call asks for the page before the
        // oldest row read so far, which is prepended.
        QList<SaleRow> pages = SalesBefore(mainDb(), nullptr, batch);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages.last().id, all.last().id);
        while (true) {
            const QList<SaleRow> older = SalesBefore(mainDb(), &pages.first(), batch);
            pages = older + pages;
            // A short page ends the loop: batch 200 reads 200, 200, 97; batch 7 divides 497
            // exactly (71 pages), so an empty page ends it; batch 1000 gets everything at once and
            // then an empty page.
            if (older.size() < batch)
                break;
        }
        ASSERT_EQ(pages.size(), all.size()) << batch;
        for (int i = 0; i < all.size(); ++i)
            ASSERT_EQ(pages.at(i).id, all.at(i).id) << batch << " at " << i;
    }
}

TEST_F(ClosedSales, ReprintListsTheSalesOnTheLastAndShowsTheStockRowsOfTheOneChosen)
{
    twoSales();
    ReceiptReprintScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("..:: Reimprimir Cupom ::.."));
    EXPECT_EQ(screen.showButton()->text(), QStringLiteral("&V-Visualizar Nota"));
    EXPECT_EQ(screen.returnButton()->text(), QStringLiteral("&R-Retornar"));
    SalesGrid *grid = screen.grid();
    EXPECT_EQ(headers(grid), (QStringList{"CAIXA", "NOTA", "CODCLIENTE", "CLIENTE", "VALOR"}));
    // Both sales are listed; the screen opens on the last row (sale 124), with focus in the grid
    // and that sale's reprint already loaded.
    ASSERT_EQ(grid->rows()->rowCount(), 2);
    EXPECT_EQ(grid->rows()->cell(0, 1), QStringLiteral("123"));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->rows()->cell(1, c), (QStringList{"5", "124", "", "MARIA DAS DORES", "20,00"}).at(c)) << c;
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(screen.focusWidget(), grid);
    ASSERT_TRUE(screen.currentReprint());
    EXPECT_EQ(screen.currentReprint()->table.rows,
              (QList<QStringList>{{"12", "SHAMPOO", "1", "20,00", "20,00"}}));

    // Up to sale 123, and Enter in the grid shows its reprint.
    QTest::keyClick(grid, Qt::Key_Up);
    // Counts the print previews shown and their pages from here on.
    PreviewWatch preview;
    // Up moved the current row to sale 123, so Enter previews that sale and reloads the reprint
    // with its two products.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pages, 1);
    EXPECT_EQ(screen.currentReprint()->table.rows,
              (QList<QStringList>{{"12", "SHAMPOO", "2", "20,00", "40,00"}, {"34", "CONDICIONADOR", "1", "22,00", "22,00"}}));
    // The button previews the same sale again, so the count reaches 2.
    QTest::mouseClick(screen.showButton(), Qt::LeftButton);
    EXPECT_EQ(preview.shown, 2);

    // The screen is active again once the preview is gone (the offscreen platform does not do it).
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Alt+R is the mnemonic of "&R-Retornar", which hides the screen.
    QTest::keyClick(screen.windowHandle(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic clicks its button a moment later (the button is shown going down first).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isVisible(); }, 1000));
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(ClosedSales, ReprintWithoutSalesShowsNothing)
{
    // With no sales, nothing is current, and "Visualizar" neither previews nor shows a message
    // box.
    ReceiptReprintScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.grid()->rows()->rowCount(), 0);
    EXPECT_FALSE(screen.currentReprint());
    PreviewWatch preview;
    MessageBoxes boxes;
    QTest::mouseClick(screen.showButton(), Qt::LeftButton);
    EXPECT_EQ(preview.shown, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ClosedSales, ReprintOfManySalesOpensOnTheNewestAndReadsOlderOnesAsItScrollsBack)
{
    manySales(450);
    ReceiptReprintScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    SalesGrid *grid = screen.grid();
    // Only one batch of rows is read at first, ending at the newest sale.
    EXPECT_EQ(grid->rows()->rowCount(), RowsModel::Batch);
    EXPECT_EQ(grid->current()->number, 450);
    EXPECT_EQ(grid->current()->id, Sales(mainDb()).last().id);
    // The last row is in view.
    EXPECT_EQ(grid->rowAt(grid->viewport()->height() - 2), grid->currentIndex().row());

    QScrollBar *bar = grid->verticalScrollBar();
    // Moving the scroll bar to the top reads older rows; the loop stops once none are left, and at
    // most after five rounds.
    for (int round = 0; round < 5 && grid->rows()->canFetchOlder(); ++round)
        bar->setValue(bar->minimum());
    QStringList expected;
    for (const SaleRow &s : Sales(mainDb()))
        expected << QString::number(s.number);
    // Afterwards the grid holds every sale in the full list's order, and the current row is still
    // the newest.
    EXPECT_EQ(column(grid, 1), expected);
    EXPECT_EQ(grid->current()->number, 450);
}

TEST_F(ClosedSales, StockLinesOfASaleAsTheCancellationListsThem)
{
    twoSales();
    // A kit sold 1,5 times, on comanda 14.
    const int kit = sell(14, {{QStringLiteral("*K1"), QStringLiteral("COLORACAO"), 1.5, Money::FromCents(8000), 7, false}});
    const QList<SaleStockLine> lines = SaleStockLines(mainDb(), 123);
    ASSERT_EQ(lines.size(), 2);
    QStringList texts;
    for (const SaleStockLine &l : lines)
        texts << SaleStockLineText(l);
    EXPECT_EQ(texts, (QStringList{"10/12/26  -  12  -  SHAMPOO  -           2",
                                  "10/12/26  -  34  -  CONDICIONADOR  -           1"}));
    // A kit: its own row, without a product; its components carry no closing number.
    const QList<SaleStockLine> kitLines = SaleStockLines(mainDb(), kit);
    ASSERT_EQ(kitLines.size(), 1);
    // The kit row shows the date and the quantity with a decimal comma, with blank code and name.
    EXPECT_EQ(SaleStockLineText(kitLines.first()), QStringLiteral("10/12/26  -    -    -         1,5"));
    // A number with no sale gives an empty list.
    EXPECT_TRUE(SaleStockLines(mainDb(), 999).isEmpty());

    const struct {
        const char *typed;
        int number;
    } typed[] = {{"123", 123}, {" 124 ", 124}, {"abc", 0}, {"", 0}, {"12,5", 0}, {"1e3", 0}, {"'; DELETE", 0}, {"-3", -3}};
    for (const auto &t : typed)
        EXPECT_EQ(TypedClosingNumber(QString::fromUtf8(t.typed)), t.number) << t.typed;
}

TEST_F(ClosedSales, CancellingASaleTakesBackItsRowsAndItsStockAndNothingElse)
{
    twoSales();
    EXPECT_EQ(stock("12"), 7);
    EXPECT_EQ(stock("34"), 9);
    // Sale 124's rows are kept to show that cancelling 123 leaves them alone.
    const QList<int> other = rowsOf(124);
    ASSERT_EQ(rowsOf(123), (QList<int>{1, 2, 1, 3}));

    CancelSaleScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Cancelar Vendas"));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Entre com o numero da venda")));
    EXPECT_EQ(screen.focusWidget(), screen.numberField());
    MessageBoxes boxes;

    // Typed, Enter to "Localizar", Enter: the sale's two products and its date.
    TypeInto(screen.numberField(), QStringLiteral("123"));
    // Enter in the field moves focus to "Localizar", and Enter there lists the sale.
    QTest::keyClick(screen.numberField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.findButton());
    QTest::keyClick(screen.findButton(), Qt::Key_Return);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(screen.listed(), (QStringList{"10/12/26  -  12  -  SHAMPOO  -           2",
                                            "10/12/26  -  34  -  CONDICIONADOR  -           1"}));
    EXPECT_EQ(screen.dateLabel()->text(), QStringLiteral("10/12/26"));
    EXPECT_EQ(screen.numberField()->text(), QStringLiteral("123"));

    // "Confirma": no question; the sale is gone whole and its stock is back.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    // Only the cancelled message appears; sale 123's rows are all gone and its stock comes back:
    // SHAMPOO 7 + 2 = 9 (sale 124's unit stays out) and CONDICIONADOR 9 + 1 = 10.
    EXPECT_EQ(boxes.texts, QStringList{SaleCancelledText});
    EXPECT_EQ(rowsOf(123), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(rowsOf(124), other);
    EXPECT_EQ(stock("12"), 9);
    EXPECT_EQ(stock("34"), 10);
    // The list, date and field are emptied, and focus returns to the field for the next number.
    EXPECT_TRUE(screen.listed().isEmpty());
    EXPECT_TRUE(screen.dateLabel()->text().isEmpty());
    EXPECT_TRUE(screen.numberField()->text().isEmpty());
    EXPECT_EQ(screen.focusWidget(), screen.numberField());
    // The closing number is not given back.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 124);

    // The same number again: nothing there any more, nothing changes.
    boxes.clear();
    // Cancelling 123 again finds nothing, and sale 124's rows and the stock stay as they were.
    TypeInto(screen.numberField(), QStringLiteral("123"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{SaleNotFoundText});
    EXPECT_EQ(rowsOf(124), other);
    EXPECT_EQ(stock("12"), 9);
}

TEST_F(ClosedSales, ANumberWithoutASaleOrNoNumberAtAllChangesNothing)
{
    twoSales();
    const QList<int> before123 = rowsOf(123), before124 = rowsOf(124);
    CancelSaleScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;

    // Letters: "0" once the field is left; "Localizar" finds nothing, "Confirma" does nothing.
    TypeInto(screen.numberField(), QStringLiteral("abc"));
    // Leaving the field replaces the letters with "0", the number they read as.
    QTest::keyClick(screen.numberField(), Qt::Key_Return);
    EXPECT_EQ(screen.numberField()->text(), QStringLiteral("0"));
    QTest::keyClick(screen.findButton(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{SaleNotFoundText});
    EXPECT_EQ(screen.focusWidget(), screen.numberField());
    boxes.clear();
    // Confirming with text that is not a number shows no message; it only empties the field and
    // keeps focus there.
    TypeInto(screen.numberField(), QStringLiteral("x1"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(screen.numberField()->text().isEmpty());
    EXPECT_EQ(screen.focusWidget(), screen.numberField());

    // A number no sale has: told so, nothing deleted; a listed sale is not cleared by a failed search.
    TypeInto(screen.numberField(), QStringLiteral("999"));
    // The search for 999 fails, and the list, already empty, stays empty.
    QTest::mouseClick(screen.findButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{SaleNotFoundText});
    EXPECT_TRUE(screen.listed().isEmpty());
    boxes.clear();
    TypeInto(screen.numberField(), QStringLiteral("999"));
    // Confirming 999 reports not found and empties the field; neither sale's rows nor the stock
    // change.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{SaleNotFoundText});
    EXPECT_TRUE(screen.numberField()->text().isEmpty());
    EXPECT_EQ(rowsOf(123), before123);
    EXPECT_EQ(rowsOf(124), before124);
    EXPECT_EQ(stock("12"), 7);

    // A paste far longer than any closing number keeps what fits.
    TypeInto(screen.numberField(), QString(1000, QLatin1Char('9')));
    EXPECT_EQ(screen.numberField()->text(), QStringLiteral("999999999"));

    // "Retornar" hides the screen.
    QTest::mouseClick(screen.returnButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(ClosedSales, TheSalesFilePutsTheChosenNumberIntoTheField)
{
    twoSales();
    CancelSaleScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The sales file panel starts hidden, with the stock list showing in its place.
    EXPECT_FALSE(screen.filePanel()->isVisible());
    EXPECT_TRUE(screen.list()->isVisible());
    QTest::mouseClick(screen.fileButton(), Qt::LeftButton);
    ASSERT_TRUE(screen.filePanel()->isVisible());
    EXPECT_TRUE(LabelsText(screen.filePanel()).contains(QStringLiteral("| Arquivo de Faturamento |")));
    SalesGrid *grid = screen.fileGrid();
    EXPECT_EQ(headers(grid), (QStringList{"NOTA", "CAIXA", "DATA", "SERVICO", "CLIENTE"}));
    ASSERT_EQ(grid->rows()->rowCount(), 2);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->rows()->cell(0, c), (QStringList{"123", "5", "10/12/26", "12", "MARIA DAS DORES"}).at(c)) << c;
    // The cursor starts on the last row, sale 124, with focus in the grid.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(screen.focusWidget(), grid);

    // "Confirmar/Fechar" takes the sale under the cursor; Enter in the grid presses it.
    QTest::mouseClick(screen.fileCloseButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.filePanel()->isVisible());
    EXPECT_EQ(screen.numberField()->text(), QStringLiteral("124"));
    EXPECT_EQ(screen.focusWidget(), screen.numberField());
    QTest::mouseClick(screen.fileButton(), Qt::LeftButton);
    // Reopened, Up selects sale 123, and Enter in the grid presses the close button.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(screen.filePanel()->isVisible());
    EXPECT_EQ(screen.numberField()->text(), QStringLiteral("123"));
    // The number put in the field works like a typed one: Enter, then Enter on "Localizar", lists
    // its two products.
    QTest::keyClick(screen.numberField(), Qt::Key_Return);
    QTest::keyClick(screen.findButton(), Qt::Key_Return);
    EXPECT_EQ(screen.listed().size(), 2);
}
