// Kits: the editor, the kit lookup, the kit list and the help window, on real databases.
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "stock/kitscreens.h"
#include "stock/productscreens.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tuple>

using namespace orlena;
using namespace orlena::test;

namespace {

// Fixture for the kit screens: each test starts from the local databases LocalDbTest provides, and
// the session handed to each KitEditor reaches them through conns().
class Kits : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // The session's connections must be set after the base SetUp has run and before any
        // KitEditor is built from this session.
        session.connections = &conns();
    }
    // Makes a product through CreateProduct with only code, name and cost filled in; the tests see
    // the cost again through the kit's cost.
    static void product(const QString &code, const QString &name, double cost)
    {
        NewProduct p;
        p.code = code;
        p.name = name;
        p.cost = cost;
        CreateProduct(conns(), p);
    }
    // Stores a kit with a name and a value (VALOT), the price the kit keeps; no cost is stored,
    // since the tests expect it to follow from the components.
    static void kit(const QString &code, const QString &name, double value)
    {
        CreateKit(conns(), code, {{"NOME", name}, {"VALOT", value}});
    }
    // Shows the editor and waits until it is the active window, so later key clicks and focus
    // checks land in it; the ASSERT ends only this helper, not the calling test.
    static void open(KitEditor &editor)
    {
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Reads one column of the component grid from top to bottom so a whole column can be compared
    // at once; the tests use column 0 for the product code, 1 for its name and 2 for the quantity.
    static QStringList componentColumn(KitEditor &editor, int column)
    {
        QStringList cells;
        for (int r = 0; r < editor.componentRows()->rowCount(); ++r)
            cells << editor.componentRows()->cell(r, column);
        return cells;
    }
    Session session;
};

TEST_F(Kits, TheCostIsEachQuantityTimesItsProductsCostAsTheProductsAreNow)
{
    product(QStringLiteral("A"), QStringLiteral("XAMPU"), 1.5);
    product(QStringLiteral("B"), QStringLiteral("MASCARA"), 10.0);
    kit(QStringLiteral("K1"), QStringLiteral("HIDRATACAO"), 80.0);
    AddKitComponent(conns(), QStringLiteral("K1"), QStringLiteral("A"), 2);
    AddKitComponent(conns(), QStringLiteral("K1"), QStringLiteral("B"), 0.5);
    // The cost is each quantity times its product's cost, summed: 2 x 1,5 + 0,5 x 10 = 3 + 5 = 8.
    EXPECT_DOUBLE_EQ(KitCost(mainDb(), QStringLiteral("K1")), 8.0);

    // The editor opens on K1, the only kit, with the cost shown with a decimal comma and two
    // places and the quantities without trailing zeros.
    KitEditor editor(session);
    open(editor);
    EXPECT_EQ(editor.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("K1"));
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("8,00"));
    EXPECT_EQ(componentColumn(editor, 0), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(componentColumn(editor, 1), (QStringList{QStringLiteral("XAMPU"), QStringLiteral("MASCARA")}));
    EXPECT_EQ(componentColumn(editor, 2), (QStringList{QStringLiteral("2"), QStringLiteral("0,5")}));

    // Product A costs more now: the kit's cost follows the next time it is shown, its price does not.
    UpdateRows(mainDb(), QStringLiteral("PRODUTOS"), {{"CUSTO", 2.0}}, {{"CODIGO", QStringLiteral("A")}});
    // Moving to the first kit reads it again: 2 x 2,0 + 0,5 x 10 = 9,00, while VALOT stays 80,00
    // because the price is stored, not derived.
    click(editor.navigation()->button(Move::First));
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("9,00"));
    EXPECT_EQ(editor.field(QStringLiteral("VALOT"))->text(), QStringLiteral("80,00"));

    // What is typed into the kit is kept when the editor moves on, as when it is confirmed.
    TypeInto(editor.field(QStringLiteral("NOME")), QStringLiteral("hidratacao plus"));
    // The move to the last kit stores the typed name, and the stored name is upper case.
    click(editor.navigation()->button(Move::Last));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM KITMASTER")).toString(), QStringLiteral("HIDRATACAO PLUS"));

    // A component whose product is gone adds nothing and shows no name.
    RunSql(mainDb(), QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = 'B'"));
    // With B gone only A counts: 2 x 2,0 = 4. The component row itself stays, as the next line
    // still reads it at index 1.
    EXPECT_DOUBLE_EQ(KitCost(mainDb(), QStringLiteral("K1")), 4.0);
    EXPECT_EQ(KitComponents(mainDb(), QStringLiteral("K1")).at(1).productName, QString());
}

TEST_F(Kits, NovoKitTakesANewCodeAndRefusesOneInUse)
{
    kit(QStringLiteral("A001"), QStringLiteral("ESCOVA PROGRESSIVA"), 200.0);
    KitEditor editor(session);
    open(editor);
    // Collects message boxes instead of showing them; it has to exist before the click that raises
    // one.
    MessageBoxes boxes;
    // "novoKit" swaps the CODIGO field for the NOVO field, puts the cursor there and shows a zero
    // cost.
    click(editor.button(QStringLiteral("novoKit")));
    QLineEdit *newCode = editor.field(QStringLiteral("NOVO"));
    EXPECT_TRUE(newCode->isVisible());
    EXPECT_FALSE(editor.field(QStringLiteral("CODIGO"))->isVisible());
    EXPECT_EQ(editor.focusWidget(), newCode);
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("0,00"));

    // "a001" is refused because A001 is on file, so codes are compared after upper-casing; the
    // cursor stays on the new code and no row is added.
    TypeInto(newCode, QStringLiteral("a001"));
    QTest::keyClick(newCode, Qt::Key_Return);
    EXPECT_EQ(boxes.notices(), QStringList{QStringLiteral("         Codigo Ja Existe, escolha outro..       ")});
    EXPECT_EQ(editor.focusWidget(), newCode);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITMASTER")), 1);

    // New code → Nome → Valor → Confirma; "Comiisao" has its own way to Confirma.
    TypeInto(newCode, QStringLiteral("b002"));
    QTest::keyClick(newCode, Qt::Key_Return);
    // An accepted code is stored at once, before name and value are confirmed, and becomes the
    // current kit in upper case.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITMASTER")), 2); // stored at once
    EXPECT_EQ(editor.currentKit(), QStringLiteral("B002"));
    EXPECT_FALSE(newCode->isVisible());
    EXPECT_EQ(editor.field(QStringLiteral("CODIGO"))->text(), QStringLiteral("B002"));
    EXPECT_EQ(editor.focusWidget(), editor.field(QStringLiteral("NOME")));
    // Accents, a semicolon and quotes reach the database intact and upper-cased, as the check on
    // the stored name shows.
    TypeInto(editor.field(QStringLiteral("NOME")), QStringLiteral("pé e mão; 'spa'"));
    QTest::keyClick(editor.field(QStringLiteral("NOME")), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget(), editor.field(QStringLiteral("VALOT")));
    // A decimal point is taken as well as a comma: "45.9" is stored as 45.9.
    TypeInto(editor.field(QStringLiteral("VALOT")), QStringLiteral("45.9"));
    QTest::keyClick(editor.field(QStringLiteral("VALOT")), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget(), editor.button(QStringLiteral("confirmaKit")));
    TypeInto(editor.field(QStringLiteral("COMISSAO")), QStringLiteral("30"));
    QTest::keyClick(editor.field(QStringLiteral("COMISSAO")), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget(), editor.button(QStringLiteral("confirmaKit")));
    QTest::keyClick(editor.button(QStringLiteral("confirmaKit")), Qt::Key_Return);
    // Reads one column of B002 from the database rather than from the screen, so each check sees
    // only what was committed.
    const auto stored = [](const char *column) {
        return ValueOf(mainDb(), QStringLiteral("SELECT %1 FROM KITMASTER WHERE CODIGO = 'B002'").arg(QLatin1String(column)));
    };
    EXPECT_EQ(stored("NOME").toString(), QStringLiteral("PÉ E MÃO; 'SPA'"));
    EXPECT_DOUBLE_EQ(stored("VALOT").toDouble(), 45.9);
    EXPECT_DOUBLE_EQ(stored("COMISSAO").toDouble(), 30);

    // Letters for a value are said, and the kit keeps its value.
    TypeInto(editor.field(QStringLiteral("VALOT")), QStringLiteral("dez"));
    // A value that is not a number is said, the cursor goes back to it and the stored value is
    // left as it was.
    click(editor.button(QStringLiteral("confirmaKit")));
    EXPECT_EQ(boxes.notices().last(), QStringLiteral("O campo \"Valor\" deve conter um número (por exemplo 12,50)."));
    EXPECT_EQ(editor.focusWidget(), editor.field(QStringLiteral("VALOT")));
    EXPECT_DOUBLE_EQ(stored("VALOT").toDouble(), 45.9);

    // A value below zero and a commission beyond 100 % are said too, and nothing is stored.
    for (const auto &[column, typed, told] :
         {std::tuple{"VALOT", "-10.5", "O campo \"Valor\" não aceita valor negativo (foi digitado -10,50)."},
          std::tuple{"COMISSAO", "150", "O campo \"Comiisao\" é um percentual: deve estar entre 0 e 100 (foi digitado 150,00)."}}) {
        // Each round first puts a valid value into VALOT so that only the field under test is
        // wrong; the message repeats the typed number with a comma and two places (-10,50 and
        // 150,00). The field is set back to a valid value at the end so the next round starts
        // valid.
        SCOPED_TRACE(column);
        TypeInto(editor.field(QStringLiteral("VALOT")), QStringLiteral("45,90"));
        TypeInto(editor.field(QLatin1String(column)), QLatin1String(typed));
        click(editor.button(QStringLiteral("confirmaKit")));
        EXPECT_EQ(boxes.notices().last(), QString::fromUtf8(told));
        EXPECT_EQ(editor.focusWidget(), editor.field(QLatin1String(column)));
        EXPECT_DOUBLE_EQ(stored("VALOT").toDouble(), 45.9);
        EXPECT_DOUBLE_EQ(stored("COMISSAO").toDouble(), 30);
        TypeInto(editor.field(QLatin1String(column)), column == std::string("VALOT") ? QStringLiteral("45,90") : QStringLiteral("30"));
    }
}

TEST_F(Kits, LeavingTheNewCodeEmptyClosesTheEditorWithoutMakingAKit)
{
    kit(QStringLiteral("K1"), QStringLiteral("MASSAGEM"), 90.0);
    KitEditor editor(session);
    open(editor);
    click(editor.button(QStringLiteral("novoKit")));
    // A blank code counts as no code: the editor closes and the kit on file keeps its single row
    // and its name.
    QTest::keyClick(editor.field(QStringLiteral("NOVO")), Qt::Key_Space);
    QTest::keyClick(editor.field(QStringLiteral("NOVO")), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITMASTER")), 1);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM KITMASTER")).toString(), QStringLiteral("MASSAGEM"));
}

TEST_F(Kits, ComponentsNameAProductAndANumberOrAreRefusedWithAMessage)
{
    product(QStringLiteral("10"), QStringLiteral("OLEO"), 4.0);
    product(QStringLiteral("20"), QStringLiteral("CREME"), 6.0);
    kit(QStringLiteral("K1"), QStringLiteral("MASSAGEM"), 90.0);
    KitEditor editor(session);
    open(editor);
    MessageBoxes boxes;
    // CODPROD takes the product's code and QUANT its quantity; both are emptied after a component
    // is added.
    QLineEdit *product = editor.field(QStringLiteral("CODPROD"));
    QLineEdit *quantity = editor.field(QStringLiteral("QUANT"));

    click(editor.button(QStringLiteral("novoProd")));
    EXPECT_EQ(editor.focusWidget(), product);
    // Code 99 belongs to no product: a notice, and the cursor stays for another try.
    TypeInto(product, QStringLiteral("99"));
    QTest::keyClick(product, Qt::Key_Return);
    EXPECT_EQ(boxes.notices(), QStringList{QStringLiteral("         Produto não localizado          ")});
    EXPECT_EQ(editor.focusWidget(), product);
    TypeInto(product, QStringLiteral("10"));
    QTest::keyClick(product, Qt::Key_Return);
    // A known code fills in the product's name and moves on to the quantity.
    EXPECT_EQ(editor.field(QStringLiteral("NOMEPROD"))->text(), QStringLiteral("OLEO"));
    EXPECT_EQ(editor.focusWidget(), quantity);

    // A quantity that is no number, or nothing, is said; nothing is stored.
    for (const char *bad : {"meio", "", "0"}) {
        // Return moves on to "confirmaProd" even with a bad quantity; the quantity is judged on
        // confirm, where a word, an empty field and zero each bring one message and nothing
        // reaches KITPROD. The Delete press leaves the field empty for the empty case.
        SCOPED_TRACE(bad);
        boxes.clear();
        TypeInto(quantity, QLatin1String(bad));
        if (!*bad)
            QTest::keyClick(quantity, Qt::Key_Delete);
        QTest::keyClick(quantity, Qt::Key_Return);
        EXPECT_EQ(editor.focusWidget(), editor.button(QStringLiteral("confirmaProd")));
        click(editor.button(QStringLiteral("confirmaProd")));
        ASSERT_EQ(boxes.notices().size(), 1);
        EXPECT_TRUE(boxes.notices().first().startsWith(QStringLiteral("A quantidade deve ser")));
        EXPECT_EQ(editor.focusWidget(), quantity);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITPROD")), 0);
    }
    // "1.5" is taken with a point and shown as 1,5; cost 1,5 x 4 = 6,00.
    TypeInto(quantity, QStringLiteral("1.5"));
    QTest::keyClick(quantity, Qt::Key_Return);
    QTest::keyClick(editor.button(QStringLiteral("confirmaProd")), Qt::Key_Return);
    EXPECT_EQ(componentColumn(editor, 0), QStringList{QStringLiteral("10")});
    EXPECT_EQ(componentColumn(editor, 2), QStringList{QStringLiteral("1,5")});
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("6,00"));
    EXPECT_TRUE(product->text().isEmpty());
    EXPECT_TRUE(quantity->text().isEmpty());

    // The second through the product lookup's button; after a store "Confirma" adds, it does not
    // overwrite the component the grid happens to show first.
    ModalWatch lookup("orlena::ProductLookup", [](QWidget *w) {
        // Runs once the product lookup opens modally: a search for "CRE" and Return on the grid
        // choose CREME, code 20, the only match.
        auto *l = static_cast<ProductLookup *>(w);
        TypeInto(l->searchEdit(), QStringLiteral("CRE"));
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    click(editor.button(QStringLiteral("pesquisaProd")));
    EXPECT_EQ(product->text(), QStringLiteral("20"));
    EXPECT_EQ(editor.focusWidget(), quantity);
    TypeInto(quantity, QStringLiteral("2"));
    // Confirma adds a second row instead of writing over row 0: cost 6 + 2 x 6 = 18,00.
    click(editor.button(QStringLiteral("confirmaProd")));
    EXPECT_EQ(componentColumn(editor, 0), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("18,00"));

    // A component picked in the grid takes what is typed next.
    const QModelIndex first = editor.componentRows()->index(0, 0);
    // A click in the middle of row 0 makes OLEO the component in hand, as its name in NOMEPROD
    // shows.
    QTest::mouseClick(editor.components()->viewport(), Qt::LeftButton, {}, editor.components()->visualRect(first).center());
    EXPECT_EQ(editor.field(QStringLiteral("NOMEPROD"))->text(), QStringLiteral("OLEO"));
    TypeInto(product, QStringLiteral("10"));
    QTest::keyClick(product, Qt::Key_Return);
    TypeInto(quantity, QStringLiteral("3"));
    // Confirming code 10 again replaces that component's quantity rather than adding a row: 3 x 4
    // + 2 x 6 = 24,00.
    click(editor.button(QStringLiteral("confirmaProd")));
    EXPECT_EQ(componentColumn(editor, 2), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("24,00"));

    // Excluir deletes the component under the cursor.
    boxes.clear();
    // The queued "S" answers the confirmation question; component 10, under the cursor, goes and
    // the cost falls to 2 x 6 = 12,00.
    boxes.answers = {QStringLiteral("S")};
    click(editor.button(QStringLiteral("excluirProd")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    EXPECT_EQ(componentColumn(editor, 0), QStringList{QStringLiteral("20")});
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("12,00"));

    // The kit deleted at another desk: a component has nowhere to go.
    DeleteKit(mainDb(), QStringLiteral("K1"));
    // K1 was deleted straight in the database while the editor still shows it, so entering a
    // product finds no kit, says so, and KITPROD stays empty.
    boxes.clear();
    TypeInto(product, QStringLiteral("10"));
    QTest::keyClick(product, Qt::Key_Return);
    EXPECT_EQ(boxes.notices(), QStringList{QStringLiteral("  Selecione uma composição..  ")});
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITPROD")), 0);
}

TEST_F(Kits, DeletingAKitTakesItsComponentsAndFreesItsCode)
{
    product(QStringLiteral("10"), QStringLiteral("OLEO"), 4.0);
    kit(QStringLiteral("K1"), QStringLiteral("MASSAGEM"), 90.0);
    kit(QStringLiteral("K2"), QStringLiteral("DRENAGEM"), 120.0);
    // K1 is given product 10 twice; both rows belong to K1 and both must go with it.
    AddKitComponent(conns(), QStringLiteral("K1"), QStringLiteral("10"), 1);
    AddKitComponent(conns(), QStringLiteral("K1"), QStringLiteral("10"), 2);
    AddKitComponent(conns(), QStringLiteral("K2"), QStringLiteral("10"), 3);
    KitEditor editor(session);
    open(editor);
    ASSERT_EQ(editor.currentKit(), QStringLiteral("K1"));
    // The box helper is built with "S" ready as the answer to the deletion question.
    MessageBoxes boxes({QStringLiteral("S")});
    click(editor.button(QStringLiteral("excluirKit")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    // After the deletion the editor moves on to K2, whose component is left as it was.
    EXPECT_EQ(editor.currentKit(), QStringLiteral("K2"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("KITMASTER")), 1);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1'")).toInt(), 0);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K2'")).toInt(), 1);

    // The code is free again, and the new kit starts without the old components.
    click(editor.button(QStringLiteral("novoKit")));
    // K1 can be typed as a new code again, and the new kit shows no components and a zero cost, so
    // none of the old rows came back.
    TypeInto(editor.field(QStringLiteral("NOVO")), QStringLiteral("K1"));
    QTest::keyClick(editor.field(QStringLiteral("NOVO")), Qt::Key_Return);
    EXPECT_EQ(editor.currentKit(), QStringLiteral("K1"));
    EXPECT_EQ(editor.componentRows()->rowCount(), 0);
    EXPECT_EQ(editor.field(QStringLiteral("CUSTO"))->text(), QStringLiteral("0,00"));
}

TEST_F(Kits, TheKitLookupMovesByNameShowsCodeAndNameAndHandsBackTheCode)
{
    kit(QStringLiteral("01"), QStringLiteral("ESCOVA"), 50.0);
    kit(QStringLiteral("02"), QStringLiteral("MASSAGEM RELAXANTE"), 90.0);
    kit(QStringLiteral("03"), QStringLiteral("MASCARA"), 40.0);
    kit(QStringLiteral("04"), QStringLiteral("MASSAGEM MODELADORA"), 120.0);
    QString label, value;
    // The lookup runs through exec; the watch below drives it from inside the modal loop.
    KitLookup lookup(mainDb());
    ModalWatch watch("orlena::KitLookup", [&](QWidget *w) {
        auto *l = static_cast<KitLookup *>(w);
        // "mas" matches 02, 03 and 04; the label shows "code - name" of the first of them in code
        // order.
        TypeInto(l->searchEdit(), QStringLiteral("mas"));
        label = l->currentKitLabel()->text();
        TypeInto(l->searchEdit(), QStringLiteral("mass"));
        // Column 2 of the current row holds the value, still kit 02's after "mass".
        value = l->currentCell(2);
        QTest::keyClick(l->searchEdit(), Qt::Key_Return);
        // Return passes to the grid; Down from 02 lands on 03, so the rows follow code order, and
        // Return chooses it.
        QTest::keyClick(l->grid(), Qt::Key_Down);
        QTest::keyClick(l->grid(), Qt::Key_Return);
    });
    lookup.exec();
    EXPECT_EQ(label, QStringLiteral("02 - MASSAGEM RELAXANTE")); // the first, in code order
    EXPECT_EQ(value, QStringLiteral("90,00"));
    EXPECT_EQ(lookup.chosenCode(), QStringLiteral("03"));
    // A kit is found as a sale item by its code behind a "*", the form the help text gives.
    EXPECT_TRUE(FindSaleItem(mainDb(), QLatin1Char('*') + lookup.chosenCode()));
}

TEST_F(Kits, TheMenuTheKitListAndTheHelp)
{
    kit(QStringLiteral("K1"), QStringLiteral("MASSAGEM"), 90.0);
    kit(QStringLiteral("K2"), QStringLiteral("DRENAGEM"), 120.0);
    kit(QStringLiteral("K3"), QStringLiteral("LIMPEZA DE PELE"), 70.0);
    KitEditor editor(session);
    open(editor);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral(".: Composição de Custo :."));
    QStringList menus;
    // Top-level menu titles with their & accelerators, in order.
    for (QAction *a : editor.menu()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&1-Manutenção"), QStringLiteral("&2-Relatórios"), QStringLiteral("&3-Ajuda")}));
    // Each entry is looked up by its exact text, accelerator included.
    for (const char *entry : {"&A-Visualizar Arquivos", "&Z-Sair do Kits", "&A-Relatorios dos Kits",
                              "&B-Imprimir Composição", "&A-Como utilizar os Kits"})
        EXPECT_TRUE(editor.menuAction(QString::fromUtf8(entry))) << entry;
    {
        QString title;
        // The kit report opens in a print preview; the watch closes it so the trigger returns.
        ModalWatch preview("QPrintPreviewDialog", [&](QWidget *w) {
            title = w->windowTitle();
            w->close();
        });
        editor.menuAction(QStringLiteral("&A-Relatorios dos Kits"))->trigger();
        EXPECT_EQ(preview.seen(), 1) << "the kit report opens in the preview";
    }

    // The list: a key in the grid closes it, and the kit under its cursor becomes the editor's.
    QStringList listed;
    ModalWatch list("orlena::KitList", [&](QWidget *w) {
        auto *l = static_cast<KitList *>(w);
        // Collects the kit names in the list's row order before moving; two Downs from the first
        // row reach K3, and the X key closes the list with K3 chosen.
        for (int r = 0; r < l->rows()->rowCount(); ++r)
            listed << l->rows()->cell(r, 1);
        QTest::keyClick(l->grid(), Qt::Key_Down);
        QTest::keyClick(l->grid(), Qt::Key_Down);
        QTest::keyClick(l->grid(), Qt::Key_X);
    });
    editor.menuAction(QStringLiteral("&A-Visualizar Arquivos"))->trigger();
    EXPECT_FALSE(list.leftOpen());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("MASSAGEM"), QStringLiteral("DRENAGEM"), QStringLiteral("LIMPEZA DE PELE")}));
    EXPECT_EQ(editor.currentKit(), QStringLiteral("K3"));

    QString help;
    ModalWatch helpWatch("orlena::KitHelp", [&](QWidget *w) {
        // Title and text of the help window are joined so every point can be checked in one
        // string; "retornar" closes it.
        help = w->windowTitle() + QLatin1Char('\n') + w->findChild<QPlainTextEdit *>()->toPlainText();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("retornar")), Qt::LeftButton);
    });
    editor.menuAction(QStringLiteral("&A-Como utilizar os Kits"))->trigger();
    EXPECT_FALSE(helpWatch.leftOpen());
    for (const char *point : {"Ajuda - Como utilizar a composição de Pratos / drinks", "Ex:  A001      <- codigo qualquer",
                              "\"Novo Prod\"", "baixadas do estoque", "ex: *A001"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(point))) << point;

    // "Imprimir Composição" does nothing; "Sair do Kits" closes.
    editor.menuAction(QStringLiteral("&B-Imprimir Composição"))->trigger();
    // "Imprimir Composição" leaves the editor open; "Sair do Kits" then closes it.
    EXPECT_TRUE(editor.isVisible());
    editor.menuAction(QStringLiteral("&Z-Sair do Kits"))->trigger();
    EXPECT_FALSE(editor.isVisible());
}

} // namespace
