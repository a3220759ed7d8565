// The product registry and the product lookup, on real databases, worked from the keyboard as
// the reception does.
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "stock/kits.h"
#include "stock/productscreens.h"
#include "ui/fields.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class Products : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
    }
    // Builds a NewProduct that sets only the code, the name and the optional cost and price, and
    // returns the ID that CreateProduct gives back. Later tests pass this ID straight to
    // LoadProduct.
    static int add(const QString &code, const QString &name, std::optional<double> cost = {},
                   std::optional<double> price = {})
    {
        NewProduct p;
        p.code = code;
        p.name = name;
        p.cost = cost;
        p.price = price;
        return CreateProduct(conns(), p);
    }
    // Adds one stock card row in ESTFIC with a fresh ID from AllocateId and SAIDA 1.0. A null
    // QVariant code gives a row that names no product.
    static void addCardRow(const QVariant &code)
    {
        InsertRow(mainDb(), QStringLiteral("ESTFIC"),
                  {{"ID", AllocateId(conns(), QStringLiteral("ESTFIC"))}, {"CODIGO", code}, {"SAIDA", 1.0}});
    }
    // Reads one column of the product with the given code. The column name is spliced into the SQL
    // and the code is bound as a parameter. When no product has that code, the result is an
    // invalid QVariant, which the tests use to prove a product is gone. A stored SQL NULL shows up
    // as isNull instead.
    static QVariant column(const QString &code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
    // Collects column col of every row of the registry's list, in the order the list shows them.
    static QStringList listColumn(ProductRegistry &screen, int col)
    {
        QStringList cells;
        for (int r = 0; r < screen.listRows()->rowCount(); ++r)
            cells << screen.listRows()->cell(r, col);
        return cells;
    }
    // Shows the screen and waits until it is the active window, so that key clicks reach its
    // widgets.
    static void open(ProductRegistry &screen)
    {
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }
    // Every ProductRegistry built in these tests takes this session, which SetUp points at the
    // fixture's connections.
    Session session;
};

// Each "Novo" stores a placeholder row at once. "Retornar" deletes only the placeholders this
// screen made, and a later placeholder never takes back their IDs.
TEST_F(Products, NovoTwiceThenRetornarDeletesBothPlaceholdersAndTheirIdsAreNotReused)
{
    // Another desk has just pressed "Novo" and is typing the name: its row is not ours to delete.
    const int otherDesk = CreatePlaceholderProduct(conns());
    // Declared outside the block so that the checks made after the screen is destroyed can still
    // use both IDs.
    int first = 0, second = 0;
    {
        // The screen lives only in this block, so the checks after it see the database once the
        // screen is closed and gone.
        ProductRegistry screen(session);
        open(screen);
        QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
        ASSERT_TRUE(screen.currentId());
        first = *screen.currentId();
        EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QString::number(first)); // the code is the new ID
        EXPECT_EQ(screen.field(QStringLiteral("ID"))->text(), QString::number(first));
        EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("NOME")));
        QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
        second = *screen.currentId();
        EXPECT_GT(second, first);
        // Three rows: the other desk's placeholder plus the two this screen made.
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 3); // stored at once
        EXPECT_TRUE(listColumn(screen, 0).contains(QString::number(second)));
        QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
        EXPECT_FALSE(screen.isVisible());
    }
    // After leaving, only the other desk's placeholder is left.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 1);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ID FROM PRODUTOS")).toInt(), otherDesk);
    // The generator has moved past both deleted IDs; for example, if they were 5 and 6, the next
    // placeholder gets 7 or more.
    EXPECT_GT(CreatePlaceholderProduct(conns()), second);
}

TEST_F(Products, NovoKeepsWhatWasTypedIntoTheProductBefore)
{
    ProductRegistry screen(session);
    open(screen);
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    const int first = *screen.currentId();
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("corte masculino"));
    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("35"));
    // The second "Novo" stores the name and price typed into the first placeholder. Only the
    // second, untouched placeholder is deleted on "Retornar", so one row stays, named in capitals.
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    EXPECT_NE(*screen.currentId(), first);
    QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 1);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = ?"), {first}).toString(),
              QStringLiteral("CORTE MASCULINO"));
}

TEST_F(Products, AnIdWhoseTextIsAlreadyACodeIsPassedOver)
{
    // A code typed by hand that the generator is about to reach.
    const int next = AllocateId(conns(), QStringLiteral("PRODUTOS")) + 1;
    // The hand-typed code is the decimal text of the ID the generator would give next.
    add(QString::number(next), QStringLiteral("TINTURA CASTANHO"));
    // The generator skips any ID whose text is already a code. For example, if AllocateId gave 5
    // and "6" was typed by hand, the placeholder gets an ID above 6 and its code is that ID.
    const int id = CreatePlaceholderProduct(conns());
    EXPECT_GT(id, next);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ID = ?"), {id}).toString(),
              QString::number(id));
    // The hand-typed product is still the only one holding that code.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = ?"), {QString::number(next)})
                  .toInt(),
              1);
}

TEST_F(Products, ListAndNavigationFollowTheCodesComparedAsText)
{
    // Mixed codes whose text order differs from their numeric order.
    for (const char *code : {"A10", "9", "B", "10", "2"})
        add(QLatin1String(code), QStringLiteral("ITEM ") + QLatin1String(code));
    ProductRegistry screen(session);
    open(screen);
    // Compared as text, "10" < "2" < "9" < "A10" < "B", so the list is not in numeric order.
    EXPECT_EQ(listColumn(screen, 0), (QStringList{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("9"),
                                                  QStringLiteral("A10"), QStringLiteral("B")}));
    QLineEdit *code = screen.field(QStringLiteral("CODIGO"));
    EXPECT_EQ(code->text(), QStringLiteral("10")); // the first one on opening
    // Each step is a navigation move and the code expected afterwards. "Next" at "B" and
    // "Previous" at "10" show that moving past either end leaves the current product where it is.
    const struct {
        Move move;
        const char *expected;
    } steps[] = {{Move::Next, "2"},  {Move::Next, "9"},     {Move::Next, "A10"}, {Move::Last, "B"},
                 {Move::Next, "B"},  {Move::Previous, "A10"}, {Move::First, "10"}, {Move::Previous, "10"}};
    for (const auto &s : steps) {
        QTest::mouseClick(screen.navigation()->button(s.move), Qt::LeftButton);
        EXPECT_EQ(code->text(), QLatin1String(s.expected));
        // The highlighted list row must follow the editor, at the index where the expected code
        // sits in list column 0.
        EXPECT_EQ(screen.list()->currentIndex().row(), int(listColumn(screen, 0).indexOf(QLatin1String(s.expected))));
    }
    // Clicking a line of the list makes it the current product.
    const QModelIndex line = screen.listRows()->index(3, 1);
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, screen.list()->visualRect(line).center());
    EXPECT_EQ(code->text(), QStringLiteral("A10"));
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("ITEM A10"));
}

TEST_F(Products, ARowClickedWhereTheListCutsItOffIsTheRowHighlightedAndEdited)
{
    // Thirty products, with zero-padded codes P01..P30, so the list holds more rows than its
    // viewport can show.
    for (int i = 1; i <= 30; ++i)
        add(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i));
    ProductRegistry screen(session);
    open(screen);
    QTableView *list = screen.list();
    // The first line the list shows only in part, at its bottom edge.
    const int height = list->viewport()->height();
    // Finds the first row that is partly visible at the bottom edge. Its top lies more than 3
    // pixels above the edge, so there is something to click, and its bottom lies at or past the
    // edge.
    int cut = -1;
    for (int r = 0; r < screen.listRows()->rowCount() && cut < 0; ++r) {
        const QRect rect = list->visualRect(screen.listRows()->index(r, 1));
        if (rect.top() < height - 3 && rect.bottom() >= height)
            cut = r;
    }
    if (cut < 0) {
        // No line happens to be cut at this height: make the list end half way through one.
        const int rowHeight = list->rowHeight(0);
        // Shrinks the widget so the viewport ends half way through a row. For example, with a
        // 400-pixel viewport and 30-pixel rows, 400 % 30 = 10 pixels are taken off and 15 are
        // added back, so the viewport is about 405 pixels tall and ends 15 pixels into a row.
        list->setFixedHeight(list->height() - height % rowHeight + rowHeight / 2);
        // Lets the new height be laid out before the row rectangles are read again.
        QTest::qWait(20);
        const int h = list->viewport()->height();
        for (int r = 0; r < screen.listRows()->rowCount() && cut < 0; ++r) {
            const QRect rect = list->visualRect(screen.listRows()->index(r, 1));
            if (rect.top() < h - 3 && rect.bottom() >= h)
                cut = r;
        }
    }
    ASSERT_GE(cut, 0);
    const QString clicked = screen.listRows()->cell(cut, 0);
    const QRect rect = list->visualRect(screen.listRows()->index(cut, 1));
    // Clicks 2 pixels below the row's top, inside the part that shows, rather than at its centre,
    // which may lie beyond the edge.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.top() + 2));
    // Lets the click's scrolling and selection settle before the checks.
    QTest::qWait(50);

    // The line clicked is the one highlighted, and the product in the editor.
    EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), clicked);
    EXPECT_EQ(list->currentIndex().row(), cut);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // Exactly one row is selected, and it is the row clicked, not a neighbour the scroll brought
    // under the pointer.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), cut);
    KeepScreenshot(&screen, "produtos-lista");
    // Once the click is over, the whole line is in view.
    EXPECT_LE(list->visualRect(screen.listRows()->index(cut, 1)).bottom(), list->viewport()->height());

    // What is typed and confirmed goes to that product.
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("PRODUTO CLICADO"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    // The typed name reaches the clicked product and no other row; the list line then shows the
    // new name and stays the only selected one.
    EXPECT_EQ(column(clicked, "NOME").toString(), QStringLiteral("PRODUTO CLICADO"));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NOME = 'PRODUTO CLICADO'")).toInt(), 1);
    EXPECT_EQ(screen.listRows()->cell(list->currentIndex().row(), 1), QStringLiteral("PRODUTO CLICADO"));
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().first().row(), list->currentIndex().row());

    // The arrow keys in the list still bring the next line into view.
    list->setFocus();
    // Six Down presses move the current row. The editor must follow the list, and each newly
    // current row must be scrolled fully into view.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    const int row = list->currentIndex().row();
    EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), screen.listRows()->cell(row, 0));
    EXPECT_LE(list->visualRect(screen.listRows()->index(row, 1)).bottom(), list->viewport()->height());
}

TEST_F(Products, ConfirmStoresWhatWasTypedInCapitalsAndOnlyWhenSomethingChanged)
{
    // Two groups whose codes (7 and 3) differ from their IDs. The choice list shows their names
    // sorted by name, at indexes 1 and 2, after one other entry at index 0.
    InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", 1}, {"CODIGO", 7}, {"NOME", QStringLiteral("TINTURA")}});
    InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", 2}, {"CODIGO", 3}, {"NOME", QStringLiteral("CORTE")}});
    add(QStringLiteral("1"), QStringLiteral("PRODUTO"));
    ProductRegistry screen(session);
    open(screen);
    QComboBox *group = screen.groupChoice();
    ASSERT_EQ(group->count(), 3);
    EXPECT_EQ(group->itemText(1), QStringLiteral("CORTE")); // by name
    EXPECT_EQ(group->itemText(2), QStringLiteral("TINTURA"));
    // Index 2 is TINTURA, whose code 7 is what lands in CLASSE.
    group->setCurrentIndex(2);

    MessageBoxes boxes;
    // The apostrophe and the semicolon must reach the column as plain text; the name is stored in
    // capitals, accents included.
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("d'água; xampu"));
    QTest::keyClick(screen.field(QStringLiteral("NOME")), Qt::Key_Return);
    // Enter in each field moves the focus to the next one, from NOME through UNIDADE, CUSTO, VALOR
    // and PESO to the confirm button. Amounts typed with a point are shown with a comma, so "1.5"
    // shows as "1,5".
    const struct {
        const char *column;
        const char *typed;
        const char *shown;
    } walk[] = {{"UNIDADE", "un", "UN"}, {"CUSTO", "1.5", "1,5"}, {"VALOR", "12.5", "12,5"}, {"PESO", "10", "10"}};
    for (const auto &w : walk) {
        QLineEdit *f = screen.field(QLatin1String(w.column));
        EXPECT_EQ(screen.focusWidget(), f) << w.column;
        TypeInto(f, QLatin1String(w.typed));
        EXPECT_EQ(f->text(), QLatin1String(w.shown));
        QTest::keyClick(f, Qt::Key_Return);
    }
    EXPECT_EQ(screen.focusWidget(), screen.confirmButton()); // Enter only moves there
    // Focus reaching the button has not stored anything yet.
    EXPECT_EQ(column(QStringLiteral("1"), "NOME").toString(), QStringLiteral("PRODUTO"));
    // Enter on the confirm button is what stores the product, with no message box shown.
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("1"), "NOME").toString(), QStringLiteral("D'ÁGUA; XAMPU"));
    EXPECT_EQ(column(QStringLiteral("1"), "UNIDADE").toString(), QStringLiteral("UN"));
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "CUSTO").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "PESO").toDouble(), 10);
    EXPECT_EQ(column(QStringLiteral("1"), "CLASSE").toInt(), 7);
    // The list shows CLASSE as the bare code 7 and the price with two decimals.
    EXPECT_EQ(listColumn(screen, 2), QStringList{QStringLiteral("7")}); // the bare group code
    EXPECT_EQ(listColumn(screen, 3), QStringList{QStringLiteral("12,50")});

    // Confirmed again unchanged, or left by the navigation: nothing is written.
    const auto version = [] {
        return ValueOf(mainDb(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM PRODUTOS WHERE CODIGO = '1'")).toLongLong();
    };
    const qint64 before = version();
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    QTest::mouseClick(screen.navigation()->button(Move::Last), Qt::LeftButton);
    EXPECT_EQ(version(), before);

    // Letters in an amount are said, naming the field, and nothing is stored.
    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("doze"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.notices(),
              QStringList{QStringLiteral("O campo \"Valor do Prod/Serv\" deve conter um número (por exemplo 12,50).")});
    EXPECT_EQ(screen.focusWidget(), screen.field(QStringLiteral("VALOR")));
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 12.5);
    EXPECT_EQ(version(), before);

    // A 1,000-character paste: the field keeps what the column takes and says so at once.
    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("12,5"));
    QLineEdit *name = screen.field(QStringLiteral("NOME"));
    TypeInto(name, QString());
    // A 1,000-character paste through the clipboard. The name field keeps the first 40 characters
    // and shows a tooltip from CutText for the label "Produto".
    QApplication::clipboard()->setText(QString(1000, QLatin1Char('X')));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QString(40, QLatin1Char('X')));
    EXPECT_EQ(QToolTip::text(), CutText(QStringLiteral("Produto"), 40));
    // The 40 characters kept are what gets stored.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("1"), "NOME").toString(), QString(40, QLatin1Char('X')));
}

TEST_F(Products, ACodeInUseOrNoCodeIsSaidAndNothingIsStored)
{
    add(QStringLiteral("1"), QStringLiteral("ESCOVA"));
    add(QStringLiteral("2"), QStringLiteral("PENTE"));
    ProductRegistry screen(session);
    open(screen);
    MessageBoxes boxes;
    QLineEdit *code = screen.field(QStringLiteral("CODIGO"));
    struct Case {
        const char *typed;
        const char *message;
        const char *storedAs; // the code the product has afterwards
    };
    // Each case gives the code typed, the notice expected (nullptr for none) and ESCOVA's code
    // afterwards. A code already used by PENTE, an empty code or blanks are refused, and ESCOVA
    // keeps "1"; a new code in lower case is stored in capitals.
    const Case cases[] = {
        {"2", "O código 2 já está cadastrado em outro produto.\nEscolha outro código.", "1"}, // as the box shows it
        {"", "Informe o código do produto.", "1"},
        {"   ", "Informe o código do produto.", "1"},
        {"esc-01", nullptr, "ESC-01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        TypeInto(code, QLatin1String(c.typed));
        // For the empty case a Backspace is pressed as well, so the field is also emptied by a key
        // press.
        if (!*c.typed)
            QTest::keyClick(code, Qt::Key_Backspace);
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.notices(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        // After a refusal the focus goes back to the code field.
        if (c.message) {
            EXPECT_EQ(screen.focusWidget(), code);
        }
        EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE NOME = 'ESCOVA'")).toString(),
                  QLatin1String(c.storedAs));
    }
    // None of the cases added or removed a product.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 2);
}

TEST_F(Products, ClearingTheNameAndLeavingDeletesTheProductButNotItsCard)
{
    add(QStringLiteral("5"), QStringLiteral("ESMALTE"));
    add(QStringLiteral("6"), QStringLiteral("ACETONA"));
    addCardRow(QStringLiteral("5"));
    {
        ProductRegistry screen(session);
        open(screen);
        ASSERT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("5"));
        QLineEdit *name = screen.field(QStringLiteral("NOME"));
        TypeInto(name, QString());
        // The name is emptied and a Delete key pressed. Confirming then stores the product with a
        // NULL name rather than refusing it.
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(column(QStringLiteral("5"), "NOME").isNull()); // stored as no name
        // Typed into the other product and never confirmed: left behind on leaving.
        QTest::mouseClick(screen.navigation()->button(Move::Next), Qt::LeftButton);
        TypeInto(name, QStringLiteral("ACETONA FORTE"));
        // Escape closes the screen. On leaving, the nameless product 5 is deleted, and the name
        // typed into product 6 without confirming is dropped.
        QTest::keyClick(&screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible());
    }
    // Product 5 is gone, yet its one card row in ESTFIC is still there.
    EXPECT_FALSE(column(QStringLiteral("5"), "ID").isValid());
    EXPECT_EQ(column(QStringLiteral("6"), "NOME").toString(), QStringLiteral("ACETONA"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 1);
}

TEST_F(Products, ExcluirDeletesTheProductWithItsWholeStockCard)
{
    add(QStringLiteral("7"), QStringLiteral("CREME"));
    add(QStringLiteral("8"), QStringLiteral("GEL"));
    // Two card rows for product 7, one for product 8, and one that names no product.
    addCardRow(QStringLiteral("7"));
    addCardRow(QStringLiteral("7"));
    addCardRow(QStringLiteral("8"));
    addCardRow(QVariant()); // a kit's own row at a closing names no product
    ProductRegistry screen(session);
    open(screen);
    ASSERT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("7"));

    // Answers the question with "N", so nothing is deleted.
    MessageBoxes boxes({QStringLiteral("N")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 2);

    boxes.answers = {QStringLiteral("S")};
    // With "S", product 7 goes with both of its card rows: 4 card rows become 2.
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    EXPECT_FALSE(column(QStringLiteral("7"), "ID").isValid());
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("ESTFIC")), 2);
    // The two rows left are product 8's and the one with no code.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '8' OR CODIGO IS NULL")).toInt(), 2);
    // After the delete, the screen shows the first product that remains.
    EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("8")); // the first one now
    EXPECT_EQ(listColumn(screen, 0), QStringList{QStringLiteral("8")});
}

TEST_F(Products, FailuresHalfWayLeaveEverythingAsItWasAndAreShownWithTheServersText)
{
    // A separate local database, so the refusing triggers below do not touch the fixture's
    // database.
    auto broken = TestDatabases::local(QStringLiteral("products-broken/"));
    const QSqlDatabase db = broken->main();
    RunSql(db, QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    RunSql(db, QStringLiteral("CREATE TRIGGER T_PROD_DEL FOR PRODUTOS BEFORE DELETE AS BEGIN EXCEPTION E_RECUSA; END"));
    // The update is refused only when the stored name is RECUSAR, which the screen produces by
    // putting "recusar" in capitals.
    RunSql(db, QStringLiteral("CREATE TRIGGER T_PROD_UPD FOR PRODUTOS BEFORE UPDATE AS BEGIN "
                              "IF (NEW.NOME = 'RECUSAR') THEN EXCEPTION E_RECUSA; END"));
    RunSql(db, QStringLiteral("CREATE TRIGGER T_KIT_DEL FOR KITMASTER BEFORE DELETE AS BEGIN EXCEPTION E_RECUSA; END"));
    NewProduct p;
    p.code = QStringLiteral("7");
    p.name = QStringLiteral("CREME");
    p.cost = 2.0;
    CreateProduct(broken->connections(), p);
    // Two card rows, with IDs 100 and 101, for product 7.
    for (int i = 0; i < 2; ++i)
        InsertRow(db, QStringLiteral("ESTFIC"), {{"ID", 100 + i}, {"CODIGO", QStringLiteral("7")}});
    // Kit K1 takes 2 of product 7, giving one KITPROD row that the refused kit delete must leave
    // in place.
    CreateKit(broken->connections(), QStringLiteral("K1"));
    AddKitComponent(broken->connections(), QStringLiteral("K1"), QStringLiteral("7"), 2);

    // The stock card goes first; the product then refuses: the card is back.
    EXPECT_THROW(DeleteProduct(db, *ProductIdByCode(db, QStringLiteral("7"))), DbError);
    EXPECT_EQ(CountRows(db, QStringLiteral("ESTFIC")), 2);
    EXPECT_EQ(CountRows(db, QStringLiteral("PRODUTOS")), 1);
    // The kit delete is refused by its trigger, and both the component row and the kit stay.
    EXPECT_THROW(DeleteKit(db, QStringLiteral("K1")), DbError);
    EXPECT_EQ(CountRows(db, QStringLiteral("KITPROD")), 1);
    EXPECT_EQ(CountRows(db, QStringLiteral("KITMASTER")), 1);

    // A session on the broken database, so the screen meets the same triggers.
    Session s;
    s.connections = &broken->connections();
    ProductRegistry screen(s);
    open(screen);
    // "S" confirms the delete. The failure box carries the server's exception text, and both card
    // rows are back.
    MessageBoxes boxes({QStringLiteral("S")});
    QTest::mouseClick(screen.button(QStringLiteral("Excluir")), Qt::LeftButton);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("recusado pelo teste")));
    EXPECT_EQ(CountRows(db, QStringLiteral("ESTFIC")), 2);

    // A store the server refuses is told, not passed over, and what was typed stays on screen.
    boxes.clear();
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("recusar"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("recusado pelo teste")));
    // The refused name stays on screen in capitals, while the stored name is still CREME.
    EXPECT_EQ(screen.field(QStringLiteral("NOME"))->text(), QStringLiteral("RECUSAR"));
    EXPECT_EQ(ValueOf(db, QStringLiteral("SELECT NOME FROM PRODUTOS")).toString(), QStringLiteral("CREME"));

    // No new identity can be read: "Novo" says so, with the server's words, and stores nothing.
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("CREME"));
    // Emptying GeraID takes away what a new identity is read from.
    RunSql(db, QStringLiteral("DELETE FROM GeraID"));
    boxes.clear();
    QTest::mouseClick(screen.button(QStringLiteral("Novo")), Qt::LeftButton);
    ASSERT_EQ(boxes.failures().size(), 1);
    // The failure starts with the screen's own text, and the server's words, which name GeraID,
    // follow.
    EXPECT_TRUE(boxes.failures().first().startsWith(QStringLiteral(" Ultimo codigo não é numerico,\nimpossivel gerar codigo "
                                                                   "automatico \nuse a Opção \"ADCIONAR\" um codigo manual ")));
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("GeraID")));
    EXPECT_EQ(CountRows(db, QStringLiteral("PRODUTOS")), 1);
    // No product was added, and the screen still shows product 7.
    EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("7"));
}

TEST_F(Products, NegativePricesAndCostsAndCommissionsOutsideAPercentageAreRefused)
{
    add(QStringLiteral("1"), QStringLiteral("ESCOVA"), 5.0, 30.0);
    ProductRegistry screen(session);
    open(screen);
    // Each case gives the field, the value typed, the exact notice and the text to put back
    // afterwards. The notice shows the amount with two decimals and a comma, for example "-10.50"
    // as "-10,50". PESO is named as the commission field and must lie between 0 and 100.
    const struct {
        const char *column;
        const char *typed;
        const char *told;
        const char *before;
    } cases[] = {{"VALOR", "-10.50", "O campo \"Valor do Prod/Serv\" não aceita valor negativo (foi digitado -10,50).", "30,00"},
                 {"CUSTO", "-1", "O campo \"Custo do Produto\" não aceita valor negativo (foi digitado -1,00).", "5,00"},
                 {"PESO", "150", "O campo \"Comissao do serviço (func)\" é um percentual: deve estar entre 0 e 100 "
                                 "(foi digitado 150,00).", ""},
                 {"PESO", "-5", "O campo \"Comissao do serviço (func)\" é um percentual: deve estar entre 0 e 100 "
                                "(foi digitado -5,00).", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit *field = screen.field(QLatin1String(c.column));
        TypeInto(field, QLatin1String(c.typed));
        MessageBoxes boxes;
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(c.told)});
        // Focus returns to the refused field, and the stored VALOR, CUSTO and the NULL PESO stay
        // as they were.
        EXPECT_EQ(screen.focusWidget(), field);
        EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 30.0);
        EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "CUSTO").toDouble(), 5.0);
        EXPECT_TRUE(column(QStringLiteral("1"), "PESO").isNull());
        // Puts back the shown value, so that the next case has only one bad field.
        field->setText(QLatin1String(c.before));
    }
    // The edges are amounts like any other.
    TypeInto(screen.field(QStringLiteral("PESO")), QStringLiteral("100"));
    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("0"));
    MessageBoxes boxes;
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "PESO").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 0.0);

    // Products made by other tools follow the same rule.
    NewProduct p;
    p.name = QStringLiteral("TESOURA");
    p.price = -1;
    EXPECT_THROW(CreateProduct(conns(), p), InputRefused);
    p.price = 1;
    p.commission = 101;
    EXPECT_THROW(CreateProduct(conns(), p), InputRefused);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 1);
}

TEST_F(Products, TheLookupIgnoresAccents)
{
    add(QStringLiteral("1"), QString::fromUtf8("ESCOVAÇÃO"));
    add(QStringLiteral("2"), QString::fromUtf8("HIDRATAÇÃO"));
    add(QStringLiteral("3"), QStringLiteral("ESCOVA"));
    const auto names = [](const QList<LookupRow> &rows) {
        QStringList list;
        for (const LookupRow &r : rows)
            list << r.name;
        return list;
    };
    // The match ignores case and accents and finds text anywhere in the name. "ACAO" matches both
    // names ending in ÇÃO but not ESCOVA, and "escovaç" finds only ESCOVAÇÃO. Each call asks for
    // at most 20 rows.
    EXPECT_EQ(names(LookupItems(mainDb(), ItemKind::Products, QStringLiteral("escovacao"), 20)),
              QStringList{QString::fromUtf8("ESCOVAÇÃO")});
    EXPECT_EQ(names(LookupItems(mainDb(), ItemKind::Products, QStringLiteral("ACAO"), 20)),
              (QStringList{QString::fromUtf8("ESCOVAÇÃO"), QString::fromUtf8("HIDRATAÇÃO")}));
    EXPECT_EQ(names(LookupItems(mainDb(), ItemKind::Products, QString::fromUtf8("escovaç"), 20)),
              QStringList{QString::fromUtf8("ESCOVAÇÃO")});
    // A kit inserted straight into KITMASTER is found only when ItemKind::Kits is asked for.
    InsertRow(mainDb(), QStringLiteral("KITMASTER"),
              {{"ID", AllocateId(conns(), QStringLiteral("KITMASTER"))}, {"CODIGO", QStringLiteral("K1")},
               {"NOME", QString::fromUtf8("COMBINAÇÃO NOIVA")}});
    EXPECT_EQ(names(LookupItems(mainDb(), ItemKind::Kits, QStringLiteral("combinacao"), 20)),
              QStringList{QString::fromUtf8("COMBINAÇÃO NOIVA")});

    // In the dialog, as typed.
    ModalWatch lookup("orlena::ProductLookup", [](QWidget *w) {
        auto *l = static_cast<ProductLookup *>(w);
        TypeInto(l->searchEdit(), QStringLiteral("hidrata"));
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(ProductLookup::choose(mainDb()), QStringLiteral("2"));
}

TEST_F(Products, APriceAnotherDeskChangedMeanwhileIsKeptOrStoredOverAsTheOperatorChooses)
{
    const int id = add(QStringLiteral("1"), QStringLiteral("ESCOVA"), 5.0, 30.0);
    // A second set of connections, with its own prefix and the same target, stands for another
    // desk.
    Connections other(QStringLiteral("desk2/"));
    other.setTarget(dbs().target());
    ASSERT_FALSE(other.open(StartOrder).has_value());
    ProductRegistry screen(session);
    open(screen);
    // The other desk stores a new price after this one showed the product.
    const ColumnValues read = *LoadProduct(other.db(Db::Main), id);
    ColumnValues price = read;
    for (ColumnValue &c : price)
        if (c.column == QLatin1String("VALOR"))
            c.value = 35.0;
    SaveProductChanges(other.db(Db::Main), id, read, price);

    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("32"));
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("escova grande"));
    {
        MessageBoxes boxes({QStringLiteral("N")});
        // This desk still holds the price 30 it showed and has changed it to 32. The stored 35
        // differs from both, so a question lists the field with both values and is answered "N".
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Valor do Prod/Serv: na outra estação \"35,00\", nesta \"32,00\"")))
            << boxes.texts.first().toStdString();
    }
    // The other desk's price stays; this desk's other change is stored.
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 35.0);
    EXPECT_EQ(column(QStringLiteral("1"), "NOME").toString(), QStringLiteral("ESCOVA GRANDE"));
    EXPECT_EQ(screen.field(QStringLiteral("VALOR"))->text(), QStringLiteral("35,00"));

    // The other desk loads afresh, so its save meets no conflict, and it sets 36.
    SaveProductChanges(other.db(Db::Main), id, *LoadProduct(other.db(Db::Main), id), price = [&] {
        ColumnValues p = *LoadProduct(other.db(Db::Main), id);
        for (ColumnValue &c : p)
            if (c.column == QLatin1String("VALOR"))
                c.value = 36.0;
        return p;
    }());
    TypeInto(screen.field(QStringLiteral("VALOR")), QStringLiteral("33"));
    {
        // One question again; "S" stores this desk's 33 over the other desk's 36.
        MessageBoxes boxes({QStringLiteral("S")});
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    EXPECT_DOUBLE_EQ(column(QStringLiteral("1"), "VALOR").toDouble(), 33.0);
    // Closes the other desk's connections before the test's databases are taken down.
    other.closeAll();
}

TEST_F(Products, LocalizarShowsTheProductChosenInTheLookup)
{
    add(QStringLiteral("1"), QStringLiteral("ACETONA"));
    add(QStringLiteral("2"), QStringLiteral("ESMALTE VERMELHO"));
    add(QStringLiteral("3"), QStringLiteral("LIXA"));
    ProductRegistry screen(session);
    open(screen);
    // An unconfirmed edit to product 1, checked at the end as never stored.
    TypeInto(screen.field(QStringLiteral("NOME")), QStringLiteral("NAO CONFIRMADO"));
    ModalWatch lookup("orlena::ProductLookup", [](QWidget *w) {
        auto *l = static_cast<ProductLookup *>(w);
        // "malte" matches only ESMALTE VERMELHO, so Enter in the grid hands back code 2.
        TypeInto(l->searchEdit(), QStringLiteral("malte"));
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    QTest::mouseClick(screen.button(QStringLiteral("Localizar")), Qt::LeftButton);
    EXPECT_EQ(lookup.seen(), 1);
    // The dialog opened once and is closed again by the time "Localizar" returns.
    EXPECT_FALSE(lookup.leftOpen());
    EXPECT_EQ(screen.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("2"));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = '1'")).toString(),
              QStringLiteral("ACETONA"));
}

TEST_F(Products, TheLookupShowsTwentySearchesNamesAndHandsBackTheHighlightedRow)
{
    // Products P01..P25 priced 10 + i, one product D'ÁGUA; XAMPU at 7.50, and one kit K1 at 150.
    for (int i = 1; i <= 25; ++i)
        add(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')),
            {}, 10.0 + i);
    add(QStringLiteral("X1"), QStringLiteral("D'ÁGUA; XAMPU"), {}, 7.5);
    CreateKit(conns(), QStringLiteral("K1"), {{"NOME", QStringLiteral("MASSAGEM")}, {"VALOT", 150.0}});

    // Opens a lookup, lets `action` work it as the operator would, and gives back what it handed back.
    const auto work = [](const std::function<void(ProductLookup *)> &action) {
        ProductLookup lookup(mainDb());
        ModalWatch watch("orlena::ProductLookup", [&](QWidget *w) { action(static_cast<ProductLookup *>(w)); });
        lookup.exec();
        EXPECT_EQ(watch.seen(), 1);
        return lookup.chosenCode();
    };

    int opening = 0, quote = 0, percent = 0;
    QString valueOfFirst;
    // Rows are sorted by name, so row 0 is D'ÁGUA, then PRODUTO 01, PRODUTO 02. Enter in the
    // search box starts the grid on row 0, and two Down presses land on P02. Closing with the
    // close button still hands back the highlighted code.
    const QString highlighted = work([&](ProductLookup *l) {
        opening = l->rows()->rowCount();
        valueOfFirst = l->currentCell(2);
        TypeInto(l->searchEdit(), QStringLiteral("'")); // a quote is text to look for, nothing more
        quote = l->rows()->rowCount();
        TypeInto(l->searchEdit(), QStringLiteral("%"));
        percent = l->rows()->rowCount();
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Down);
        QTest::keyClick(l->grid(), Qt::Key_Down);
        l->close(); // the close button
    });
    // The lookup opens with 20 of the 26 products; after typing "%" all 26 are listed.
    EXPECT_EQ(opening, 20);
    EXPECT_EQ(valueOfFirst, QStringLiteral("7,50")); // by name: D'ÁGUA first
    EXPECT_EQ(quote, 1);
    EXPECT_EQ(percent, 26); // every name
    EXPECT_EQ(highlighted, QStringLiteral("P02"));

    // Kits: their price, and "*" before the code, as the counter takes them.
    QString kitValue;
    const QString kit = work([&](ProductLookup *l) {
        QTest::mouseClick(l->kitsChoice(), Qt::LeftButton);
        kitValue = l->currentCell(2);
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(kitValue, QStringLiteral("150,00"));
    EXPECT_EQ(kit, QStringLiteral("*K1"));

    // Nothing found: nothing handed back.
    int found = -1;
    const QString nothing = work([&](ProductLookup *l) {
        TypeInto(l->searchEdit(), QStringLiteral("ZZZ"));
        found = l->rows()->rowCount();
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(found, 0);
    EXPECT_EQ(nothing, QString());
}

TEST_F(Products, LookupRowsComeAPageAtATimeWithoutGaps)
{
    // The zero-padded names make text order equal numeric order, ITEM 01 to ITEM 30.
    for (int i = 1; i <= 30; ++i)
        add(QString::number(i), QStringLiteral("ITEM %1").arg(i, 2, 10, QLatin1Char('0')));
    QStringList seen;
    // Pages of 7 at skip 0, 7, 14, 21 and 28 give 7, 7, 7, 7 and 2 rows; the short last page ends
    // the loop.
    for (int skip = 0;; skip += 7) {
        const QList<LookupRow> page = LookupItems(mainDb(), ItemKind::Products, QStringLiteral("ITEM"), 7, skip);
        for (const LookupRow &r : page)
            seen << r.name;
        if (page.size() < 7)
            break;
    }
    EXPECT_EQ(seen.size(), 30);
    EXPECT_EQ(seen.first(), QStringLiteral("ITEM 01"));
    EXPECT_EQ(seen.last(), QStringLiteral("ITEM 30"));
    seen.removeDuplicates();
    // No name came twice, so no page overlapped the one before it.
    EXPECT_EQ(seen.size(), 30);
    // A pattern longer than any name is no failure.
    EXPECT_TRUE(LookupItems(mainDb(), ItemKind::Products, QString(9000, QLatin1Char('A')), 20).isEmpty());
}

TEST_F(Products, CreatingProductsForOtherToolsFollowsTheRegistrysRules)
{
    struct Case {
        const char *code;
        const char *name;
        const char *refused; // nullptr: stored
    };
    // Each case gives the code, the name and the exception expected. The lower-case "corte" is
    // stored as CORTE, which is why "CORTE" is then taken. An empty code uses the new ID, a blank
    // name is refused, and a name longer than the column gives ValueTooLong.
    const Case cases[] = {
        {"corte", "corte feminino", nullptr},
        {"", "escova", nullptr},            // the new ID becomes the code
        {"CORTE", "OUTRO", "CodeTaken"},    // codes do not repeat
        {"X", "   ", "InputRefused"},      // a product has a name
        {"Y", "NOME MUITO MAIS LONGO DO QUE CABE NA COLUNA DO PRODUTO", "ValueTooLong"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewProduct p;
        p.code = QString::fromUtf8(c.code);
        p.name = QString::fromUtf8(c.name);
        p.price = 35.0;
        p.commission = 40.0;
        QString refused;
        int id = 0;
        // Each refusal is mapped to its name, so one comparison covers every case.
        try {
            id = CreateProduct(conns(), p);
        } catch (const CodeTaken &) {
            refused = QStringLiteral("CodeTaken");
        } catch (const InputRefused &) {
            refused = QStringLiteral("InputRefused");
        } catch (const ValueTooLong &) {
            refused = QStringLiteral("ValueTooLong");
        }
        EXPECT_EQ(refused, c.refused ? QLatin1String(c.refused) : QString());
        if (!c.refused) {
            // The code to look the product up by: the ID's text when none was given, otherwise the
            // code in capitals.
            const QString code = p.code.isEmpty() ? QString::number(id) : p.code.toUpper();
            EXPECT_EQ(column(code, "NOME").toString(), p.name.toUpper());
            EXPECT_DOUBLE_EQ(column(code, "PESO").toDouble(), 40.0);
        }
    }
    // Only the first two cases were stored.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PRODUTOS")), 2);

    // What the counter's item field makes of a code.
    CreateKit(conns(), QStringLiteral("A001"), {{"NOME", QStringLiteral("HIDRATAÇÃO")}, {"VALOT", 150.0}});
    // Blanks around a product code are dropped, so " CORTE " finds CORTE at 35.
    const auto product = FindSaleItem(mainDb(), QStringLiteral(" CORTE "));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->code, QStringLiteral("CORTE"));
    EXPECT_DOUBLE_EQ(product->price.toDouble(), 35.0);
    // A kit is asked for with "*" before its code, blanks after the star allowed. It comes back
    // with code "*A001", its name and its VALOT.
    const auto kit = FindSaleItem(mainDb(), QStringLiteral("* A001"));
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->kind, ItemKind::Kits);
    EXPECT_EQ(kit->code, QStringLiteral("*A001"));
    EXPECT_EQ(kit->name, QStringLiteral("HIDRATAÇÃO"));
    EXPECT_DOUBLE_EQ(kit->price.toDouble(), 150.0);
    // Without the star A001 finds nothing, nor does a star before a product code or a bare star.
    EXPECT_FALSE(FindSaleItem(mainDb(), QStringLiteral("A001")));
    EXPECT_FALSE(FindSaleItem(mainDb(), QStringLiteral("*CORTE")));
    EXPECT_FALSE(FindSaleItem(mainDb(), QStringLiteral("*")));
}

TEST(ProductsOnServer, ACodeAnotherDeskIsStoringIsSaidOnceItIsTaken)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("srv-products/"));
    ORLENA_REQUIRE_SERVER(dbs);
    NewProduct p;
    p.code = QStringLiteral("1");
    p.name = QStringLiteral("ESCOVA");
    const int id = CreateProduct(dbs->connections(), p);
    const std::optional<ColumnValues> loaded = LoadProduct(dbs->main(), id);
    ASSERT_TRUE(loaded);

    // Desk B is storing a product with code 77 and has not committed yet.
    Connections deskB(QStringLiteral("desk-b/"));
    deskB.setTarget(dbs->target());
    ASSERT_FALSE(deskB.open(StartOrder).has_value());
    QString outcome;
    // Kept outside the block so the wait comes after desk B's unit of work has committed and been
    // destroyed.
    QThread *deskA = nullptr;
    {
        // Desk B's insert stays uncommitted until commit(), holding code 77 in the unique index.
        UnitOfWork storing(deskB.db(Db::Main));
        InsertRow(storing.db(), QStringLiteral("PRODUTOS"),
                  {{"ID", AllocateId(deskB, QStringLiteral("PRODUTOS"))}, {"CODIGO", QStringLiteral("77")},
                   {"NOME", QStringLiteral("PENTE")}});
        // Desk A gives its product the same code meanwhile; its store waits for desk B.
        deskA = QThread::create([&] {
            try {
                Connections a(QStringLiteral("desk-a/"));
                a.setTarget(dbs->target());
                // A failure to open is thrown as DbError, so the catch below records it as "other
                // failure".
                if (auto f = a.open(StartOrder))
                    throw DbError(f->error);
                // Desk A's edit changes only CODIGO to 77, saved against the values loaded before.
                ColumnValues edited = *loaded;
                for (ColumnValue &c : edited)
                    if (c.column == QLatin1String("CODIGO"))
                        c.value = QStringLiteral("77");
                SaveProductChanges(a.db(Db::Main), id, *loaded, edited);
                outcome = QStringLiteral("stored");
            } catch (const CodeTaken &e) {
                outcome = e.text();
            } catch (const std::exception &e) {
                outcome = QStringLiteral("other failure: ") + QString::fromUtf8(e.what());
            }
        });
        deskA->start();
        // Half a second gives desk A time to reach its store before desk B commits.
        QThread::msleep(500);
        storing.commit();
    }
    // Waits for desk A's outcome before reading it; the thread has no parent, so it is deleted by
    // hand.
    deskA->wait();
    delete deskA;
    // Desk A's check ran before desk B committed; the unique index caught it and it is told as such.
    EXPECT_EQ(outcome, QStringLiteral("O código 77 acabou de ser cadastrado em outra estação.\r\nEscolha outro código."))
        << outcome.toStdString();
    // Desk A's product keeps code 1, and only desk B's product has 77.
    EXPECT_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ID = ?"), {id}).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = '77'")).toInt(), 1);
}

} // namespace
