// "Movimenta Estoque" worked as the stock room works it: typed key by key, and fed by the serial
// code reader through a real pseudo-terminal pair.
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "stock/products.h"
#include "previewwatch.h"
#include "stock/stockmovescreen.h"
#include "stock/stockmoves.h"
#include "stock/stockreportscreens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class StockMoveScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        // The base setup runs before anything here touches conns() or mainDb(), and the session is
        // pointed at those same connections so each screen reads the test database.
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ESTOQUE");
        // Supplier 3 is the one every product is tied to below, which is why the entry test finds
        // "3" already in the supplier field.
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 3}, {"NOME", QStringLiteral("DISTRIBUIDORA BELA")}});
        // Both products start with cost 4 and price 9.5; the price is what the value field offers
        // as "9,50" while the markup is 0.
        for (const auto &[code, name] : {std::pair{"10", "SHAMPOO"}, std::pair{"20", "CONDICIONADOR"}}) {
            NewProduct p;
            p.code = QLatin1String(code);
            p.name = QLatin1String(name);
            p.cost = 4;
            p.price = 9.5;
            CreateProduct(conns(), p);
        }
        // Each product starts with a balance of 1, so an entry of 2.5 leaves 3.5 and an issue of
        // 1.5 leaves -0.5 in the checks below.
        RunSql(mainDb(), QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 1, MEDIO = 4, FORNECEDOR = 3"));
        // With the markup at 0 the value field offers the price; TheMarkupPricesAnEntryFromItsCost
        // sets it to 50 and gets the value from the cost instead.
        RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET VENDA = 0"));
    }
    // The column name is spliced into the SQL text while the code is bound as a parameter, so only
    // column names written in this file reach the query.
    static double product(const char *code, const char *column)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = ?").arg(QLatin1String(column)),
                       {QLatin1String(code)})
            .toDouble();
    }
    // Return is what walks the focus from one field to the next on these screens, so most steps
    // press it after typing.
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Types the text into the widget, then presses Return to move focus on.
    static void typeEnter(QWidget *w, const QString &text)
    {
        TypeInto(w, text);
        enter(w);
    }
    // Code, date, history and movement, as typed up to the quantity.
    static void startMovement(StockMoveScreen &s, const QString &code, const QString &kind)
    {
        typeEnter(s.productField(), code);
        // Typed as ddMMyy: "140326" is stored as 14 March 2026 in the card row the entry test
        // reads back.
        typeEnter(s.dateField(), QStringLiteral("140326"));
        // Lower case on purpose: the card row keeps the history in capitals, "NOTA 55".
        typeEnter(s.historyField(), QStringLiteral("nota 55"));
        // "1" makes an entry ("Entrada") and "0" an issue ("Saida"), as the label checks in the
        // tests show.
        typeEnter(s.movementField(), kind);
    }
    // Connections and operator are set in SetUp; the serial reader tests fill session.reader
    // before building the screen.
    Session session;
};

// Two linked pseudo-terminals from socat: the screen reads one, the test writes the other.
class PtyPair {
public:
    // Returns false when socat is not on the PATH, so the caller can skip instead of fail;
    // otherwise it waits up to 5 seconds for socat to create both links.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            return false;
        // Both ends are raw with echo off, so the bytes written reach the screen unchanged and
        // nothing is sent back to the writer.
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + readerEnd(),
                                               QStringLiteral("pty,raw,echo=0,link=") + writerEnd()});
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms while events run, and stops early once both link files exist.
        while (t.elapsed() < 5000 && !(QFileInfo::exists(readerEnd()) && QFileInfo::exists(writerEnd())))
            QTest::qWait(20);
        // Only the writer end is checked here; the reader end is the one the screen opens later.
        return QFileInfo::exists(writerEnd());
    }
    // Members are destroyed in reverse order, so socat is stopped before the temporary directory
    // holding its links is removed.
    ~PtyPair()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    QString readerEnd() const { return m_dir.filePath(QStringLiteral("leitor")); }
    QString writerEnd() const { return m_dir.filePath(QStringLiteral("scanner")); }
    // Each call opens the writer end afresh and writes unbuffered, so the bytes go out at once; if
    // the open fails nothing is written and nothing is reported.
    void send(const QByteArray &bytes)
    {
        QFile f(writerEnd());
        if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};

// Polls the predicate every 10 ms while events are processed, for at most ms milliseconds; the
// result is the predicate checked once more, so a success that lands right at the deadline still
// counts.
template <class Pred>
bool WaitFor(Pred done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

} // namespace

TEST_F(StockMoveScreens, AnEntryTypedFieldByFieldStoresTheCardRowTheBalanceAndThePrices)
{
    StockMoveScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_FALSE(screen.readerOn()); // PORTA.INI's flag is "N"
    startMovement(screen, QStringLiteral("10"), QStringLiteral("1"));
    EXPECT_EQ(screen.productName()->text(), QStringLiteral("SHAMPOO"));
    // The starting balance of 1 is shown with three decimals and a decimal comma.
    EXPECT_EQ(screen.stockLabel()->text(), QStringLiteral("1,000"));
    EXPECT_EQ(screen.movementLabel()->text(), QStringLiteral("Entrada"));
    EXPECT_EQ(screen.focusWidget(), screen.quantityField());
    TypeInto(screen.quantityField(), QStringLiteral("2.5"));
    // The field turns a typed dot into a comma, so "2.5" shows as "2,5".
    EXPECT_EQ(screen.quantityField()->text(), QStringLiteral("2,5"));
    enter(screen.quantityField());
    EXPECT_EQ(screen.focusWidget(), screen.valueField());
    EXPECT_EQ(screen.valueField()->text(), QStringLiteral("9,50"));
    typeEnter(screen.valueField(), QStringLiteral("10"));
    // The supplier field comes filled with the product's supplier, 3, from SetUp.
    EXPECT_EQ(screen.supplierField()->text(), QStringLiteral("3"));
    enter(screen.supplierField());
    EXPECT_EQ(screen.focusWidget(), screen.confirmButton());
    KeepScreenshot(&screen, "movimenta-estoque-entrada");
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);

    // 1 at the start plus the 2.5 entered.
    EXPECT_DOUBLE_EQ(product("10", "ESTGERAL"), 3.5);
    // All three take the value typed: the average becomes 10, not a weighted (1 × 4 + 2.5 × 10) /
    // 3.5 ≈ 8.29.
    for (const char *price : {"CUSTO", "MEDIO", "VALOR"})
        EXPECT_DOUBLE_EQ(product("10", price), 10) << price;
    SqlRows card = RunSql(mainDb(), QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR FROM ESTFIC"));
    ASSERT_TRUE(card.next());
    EXPECT_EQ(card.text("CODIGO"), QStringLiteral("10"));
    EXPECT_EQ(card.value("DATA").toDate(), QDate(2026, 3, 14));
    EXPECT_EQ(card.text("HISTORICO"), QStringLiteral("NOTA 55"));
    EXPECT_DOUBLE_EQ(card.number("ENTRADA"), 2.5);
    // An entry fills only ENTRADA; SAIDA stays NULL rather than 0.
    EXPECT_TRUE(card.value("SAIDA").isNull());
    EXPECT_DOUBLE_EQ(card.number("VALOR"), 10);
    EXPECT_FALSE(card.next());
    // After a post the screen clears itself and puts the cursor back on the product code for the
    // next movement.
    EXPECT_TRUE(screen.productField()->text().isEmpty());
    EXPECT_TRUE(screen.quantityField()->text().isEmpty());
    EXPECT_EQ(screen.focusWidget(), screen.productField());
}

TEST_F(StockMoveScreens, BadInputIsToldAndNothingIsPostedByMistake)
{
    StockMoveScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Every message box shown while this lives is recorded in boxes.texts for the checks below.
    MessageBoxes boxes;

    startMovement(screen, QStringLiteral("10"), QStringLiteral("0"));
    EXPECT_EQ(screen.movementLabel()->text(), QStringLiteral("Saida"));
    // An issue takes no value, so Return from the quantity goes straight to the confirm button.
    EXPECT_FALSE(screen.valueField()->isVisible());
    // Not a number, zero and negative quantities each bring one box on confirm and send the cursor
    // back to the quantity.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-3")}) {
        boxes.clear();
        typeEnter(screen.quantityField(), bad);
        EXPECT_EQ(screen.focusWidget(), screen.confirmButton());
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1) << bad.toStdString();
        KeepScreenshot(&screen, "movimenta-estoque-saida");
        EXPECT_EQ(screen.focusWidget(), screen.quantityField());
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);

    // A date that is no date is said, not stored as none.
    boxes.clear();
    // 31/02/26 is not a day; it is typed without Return, so the date is only checked when confirm
    // is clicked.
    TypeInto(screen.dateField(), QStringLiteral("310226"));
    typeEnter(screen.quantityField(), QStringLiteral("1,5"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|        Data Incorreta....       |")});
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 0);
    // 28/02/26 is a real day, so the same 1,5 issue now posts.
    TypeInto(screen.dateField(), QStringLiteral("280226"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(product("10", "ESTGERAL"), -0.5); // a balance may go below zero
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT SAIDA FROM ESTFIC")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT VALOR FROM ESTFIC")).toDouble(), 9.5); // the price
    EXPECT_DOUBLE_EQ(product("10", "CUSTO"), 4); // an issue leaves the prices alone

    // A code changed since the product was found: nothing goes to the old product; the new one
    // is looked up and shown.
    boxes.clear();
    // The product is found as 10, then the code is replaced without Return; confirm must notice
    // the mismatch and post nothing.
    startMovement(screen, QStringLiteral("10"), QStringLiteral("0"));
    typeEnter(screen.quantityField(), QStringLiteral("1"));
    screen.productField()->setText(QStringLiteral("20"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 1);
    EXPECT_DOUBLE_EQ(product("10", "ESTGERAL"), -0.5);
    EXPECT_EQ(screen.productName()->text(), QStringLiteral("CONDICIONADOR"));

    // A supplier code no supplier has: said, and the product's supplier comes back.
    startMovement(screen, QStringLiteral("20"), QStringLiteral("1"));
    typeEnter(screen.quantityField(), QStringLiteral("1"));
    // The offered value is accepted as it is, which moves the focus to the supplier.
    enter(screen.valueField());
    boxes.clear();
    typeEnter(screen.supplierField(), QStringLiteral("999"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("        Fornecedor não Localizado          ")});
    // The unknown supplier is replaced by the product's own supplier and the cursor stays there.
    EXPECT_EQ(screen.supplierField()->text(), QStringLiteral("3"));
    EXPECT_EQ(screen.focusWidget(), screen.supplierField());

    // A code of 20 characters keeps what the column holds, and no product has it.
    boxes.clear();
    typeEnter(screen.productField(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // The field takes at most 14 characters, so the 20 typed become ABCDEFGHIJKLMN.
    EXPECT_EQ(screen.productField()->text(), QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("        Produto Nao Localizado          ")});
    // The one row from the earlier issue is still the only one.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 1);
}

TEST_F(StockMoveScreens, TheMarkupPricesAnEntryFromItsCost)
{
    // A markup of 50 with a cost of 10 gives 10 × 1.5 = 15, shown as "15,00".
    RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET VENDA = 50"));
    RunSql(mainDb(), QStringLiteral("UPDATE PRODUTOS SET CUSTO = 10 WHERE CODIGO = '10'"));
    StockMoveScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    startMovement(screen, QStringLiteral("10"), QStringLiteral("1"));
    typeEnter(screen.quantityField(), QStringLiteral("1"));
    EXPECT_EQ(screen.valueField()->text(), QStringLiteral("15,00"));
    enter(screen.valueField());
    enter(screen.supplierField());
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    for (const char *price : {"CUSTO", "MEDIO", "VALOR"})
        EXPECT_DOUBLE_EQ(product("10", price), 15) << price;
    // 1 at the start plus the entry of 1.
    EXPECT_DOUBLE_EQ(product("10", "ESTGERAL"), 2);
}

TEST_F(StockMoveScreens, ACodeFromTheSerialReaderPostsToThatProduct)
{
    PtyPair pty;
    // Without socat there is no pair of ports to read, so the test is skipped instead of failed.
    if (!pty.start())
        GTEST_SKIP() << "socat is not installed";
    // The first field is the port the screen opens: the reader end of the pair.
    session.reader = {pty.readerEnd(), QStringLiteral("9600"), QStringLiteral("0"), QStringLiteral("8"),
                      QStringLiteral("1"), QStringLiteral("S")};
    StockMoveScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The reader may come on only after the window shows, so it is polled.
    ASSERT_TRUE(WaitFor([&] { return screen.readerOn(); }));

    // A code ends with CR LF, as it would after a scan.
    pty.send("20\r\n");
    ASSERT_TRUE(WaitFor([&] { return screen.productName()->text() == QStringLiteral("CONDICIONADOR"); }));
    EXPECT_EQ(screen.productField()->text(), QStringLiteral("20"));
    // The code lands in the product field and the cursor stays there; Return is still needed to
    // move on.
    EXPECT_EQ(screen.focusWidget(), screen.productField());
    enter(screen.productField());
    typeEnter(screen.dateField(), QStringLiteral("010426"));
    // The history is left empty on purpose; the issue still posts.
    enter(screen.historyField());
    typeEnter(screen.movementField(), QStringLiteral("0"));
    typeEnter(screen.quantityField(), QStringLiteral("2"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    // 1 − 2 for product 20; product 10 keeps its starting 1.
    EXPECT_DOUBLE_EQ(product("20", "ESTGERAL"), -1);
    EXPECT_DOUBLE_EQ(product("10", "ESTGERAL"), 1);

    // Two codes in one burst: the last one stands, and the note says so; noise is dropped.
    pty.send("20\r\n10\r\n");
    ASSERT_TRUE(WaitFor([&] { return screen.productName()->text() == QStringLiteral("SHAMPOO"); }));
    EXPECT_TRUE(screen.readerNote()->text().contains(QStringLiteral("2 códigos"))) << screen.readerNote()->text().toStdString();
    // 300 bytes that form no code; the note must report them as dropped while the product field
    // keeps 10.
    pty.send(QByteArray(300, char(0xff)));
    ASSERT_TRUE(WaitFor([&] { return screen.readerNote()->text().contains(QStringLiteral("ignorados")); }));
    EXPECT_EQ(screen.productField()->text(), QStringLiteral("10"));
    // Scanned codes alone post nothing: the one row is the issue confirmed above.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 1);
    // Closing the screen turns the reader off.
    screen.reject();
    EXPECT_FALSE(screen.readerOn());
}

TEST_F(StockMoveScreens, AReaderPortThatIsNotThereIsSaidAndTheScreenWorksWithoutIt)
{
    session.reader = {QStringLiteral("/dev/nao-existe-leitor"), QStringLiteral("2400"), QStringLiteral("0"),
                      QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("S")};
    MessageBoxes boxes;
    StockMoveScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The box about the port may come after the window shows, so it is polled.
    ASSERT_TRUE(WaitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                               "Porta Serial /dev/nao-existe-leitor não disponível. configure os paramentros da porta serial")});
    EXPECT_FALSE(screen.readerOn());
    // Without the reader, typing a code still finds the product.
    typeEnter(screen.productField(), QStringLiteral("10"));
    EXPECT_EQ(screen.productName()->text(), QStringLiteral("SHAMPOO"));
}

TEST_F(StockMoveScreens, TheReportScreensCheckTheDatesThenPreviewAndClose)
{
    // An entry of 6 valued at 9,50 and an issue of 2 with no value, posted through the same
    // function the screen uses.
    RecordStockMovement(conns(), {QStringLiteral("10"), QDate(2026, 2, 3), QStringLiteral("COMPRA"), StockDirection::Entry, 6,
                                  Money::FromCents(950)});
    RecordStockMovement(conns(), {QStringLiteral("10"), QDate(2026, 2, 4), QStringLiteral("USO"), StockDirection::Issue, 2,
                                  std::nullopt});
    MessageBoxes boxes;
    {
        MovementCardScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // An unknown code brings the box and keeps the cursor in the code field.
        typeEnter(screen.codeField(), QStringLiteral("99"));
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("        Produto Nao Localizado          ")});
        EXPECT_EQ(screen.focusWidget(), screen.codeField());
        typeEnter(screen.codeField(), QStringLiteral("10"));
        EXPECT_EQ(screen.nameField()->text(), QStringLiteral("SHAMPOO"));
        EXPECT_EQ(screen.focusWidget(), screen.fromField());
        // 31/02/26 is no day, but Return still moves on: the dates are only checked when print is
        // clicked.
        typeEnter(screen.fromField(), QStringLiteral("310226"));
        typeEnter(screen.toField(), QStringLiteral("280226"));
        EXPECT_EQ(screen.focusWidget(), screen.printButton());
        KeepScreenshot(&screen, "ficha-de-movimento");
        boxes.clear();
        // Print with the bad date brings one box and sends the cursor back to the first date.
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("Erro em uma das datas"))) << boxes.texts.first().toStdString();
        EXPECT_EQ(screen.focusWidget(), screen.fromField());
        TypeInto(screen.fromField(), QStringLiteral("010226"));
        // PreviewWatch counts the previews opened while it lives; one preview is expected, after
        // which the screen closes.
        PreviewWatch preview;
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        EXPECT_EQ(preview.shown, 1);
        EXPECT_FALSE(screen.isVisible());
    }
    {
        StockIssuesScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // From 01/03/26 to 01/02/26 runs backwards; each date is valid, so only print refuses the
        // period.
        typeEnter(screen.fromField(), QStringLiteral("010326"));
        typeEnter(screen.toField(), QStringLiteral("010226"));
        EXPECT_EQ(screen.focusWidget(), screen.codeField());
        typeEnter(screen.codeField(), QStringLiteral("10"));
        KeepScreenshot(&screen, "relatorio-de-saida");
        boxes.clear();
        // The refused period leaves the screen open and the print button usable.
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("Período inválido"))) << boxes.texts.first().toStdString();
        EXPECT_TRUE(screen.printButton()->isEnabled());
        EXPECT_TRUE(screen.isVisible());
    }
    {
        StockEntriesScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        typeEnter(screen.fromField(), QStringLiteral("010226"));
        typeEnter(screen.toField(), QStringLiteral("280226"));
        KeepScreenshot(&screen, "entrada-no-estoque");
        PreviewWatch preview;
        // Return on the print button prints just as a click does.
        QTest::keyClick(screen.printButton(), Qt::Key_Return);
        EXPECT_EQ(preview.shown, 1);
        EXPECT_FALSE(screen.isVisible());
    }
}
