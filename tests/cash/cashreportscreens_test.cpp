// The cash report screens, the expenses and the movement corrections worked from the keyboard as
// the reception does. ORLENA_SCREENSHOTS names a folder to keep a picture of each screen in.
#include "cash/cashreports.h"
#include "cash/cashreportscreens.h"
#include "cash/correctionscreens.h"
#include "cash/dailyclosing.h"
#include "counter/counterscreen.h"
#include "counter/receiptoutput.h"
#include "data/accounts.h"
#include "screenshot.h"
#include "ui/accessgate.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "previewwatch.h"
#include "workstationfolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Session 12 is made the open one through CONTCAIXA. It gets an opening of 100,00, one 01- payment
// of 82,50 and one 12,30 expense, and product A is given 10 in stock; the tests below read these
// rows.
class CashReportScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.company.CompanyName = QStringLiteral("SALAO TESTE");
        RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 12"));
        insert(QStringLiteral("CONTDATA"), {{"CAIXA", 12}, {"DATA", QDate(2024, 3, 15)}, {"ABERTURA", 100.0}});
        insert(QStringLiteral("RECARQ"), {{"DUPLICATA", QStringLiteral("01-000001")}, {"VALOR", 82.5}, {"CAIXA", 12},
                                          {"EMISSAO", QDate(2024, 3, 15)}});
        insert(QStringLiteral("DESPLOJA"), {{"HISTORICO", QStringLiteral("CAFE")}, {"VALOR", 12.3}, {"CAIXA", 12},
                                            {"DATA", QDate(2024, 3, 15)}});
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", QStringLiteral("A")}, {"NOME", QStringLiteral("SHAMPOO")}, {"ESTGERAL", 10.0}});
    }
    // Writes a setup.INI of twenty CRLF-separated lines, all empty except the sixteenth, which
    // holds the printer name, and the twentieth.
    static void writeSetup(const TempWorkstationFolder &folder, const QString &printer)
    {
        QFile f(folder.file(QStringLiteral("setup.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QStringList(20) makes twenty empty strings, so indexes 15 and 19 exist before they are
        // set.
        QStringList lines(20);
        lines[15] = printer;
        lines[19] = QStringLiteral("9");
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    Session session;
};

} // namespace

// Preview wins over any printer name. The name is trimmed before it is compared with the two
// reserved values, and any other name, empty or not, prints.
TEST(ClosingOutput, WhereTheFortyColumnsGo)
{
    const struct {
        bool preview;
        const char *printer;
        ClosingTextOutput out;
    } cases[] = {{true, "Nao Imprimir", ClosingTextOutput::Viewer},  {false, "Visualizar", ClosingTextOutput::Viewer},
                 {false, " Visualizar ", ClosingTextOutput::Viewer}, {false, "Nao Imprimir", ClosingTextOutput::Nothing},
                 {false, "", ClosingTextOutput::Printer},             {false, "EPSON TM-T20", ClosingTextOutput::Printer},
                 {false, "\x01garbage", ClosingTextOutput::Printer}};
    for (const auto &c : cases)
        EXPECT_EQ(ClosingTextOutputFor(c.preview, QLatin1String(c.printer)), c.out) << c.printer;
}

// Works the closing screen through the viewer, the silent setting and the preview, in that order;
// each step keeps the choices the one before it set, so the 80-column case still has Imprimir
// checked.
TEST_F(CashReportScreens, TheDailyClosingInTheViewerAndInThePreview)
{
    TempWorkstationFolder folder;
    DailyClosingScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The field starts at the session CONTCAIXA holds open.
    EXPECT_EQ(screen.sessionField()->text(), QStringLiteral("12")); // the open session
    EXPECT_TRUE(screen.shortForm()->isChecked());
    EXPECT_TRUE(screen.previewChoice()->isChecked());
    KeepScreenshot(&screen, "fechamento_do_caixa");

    // Letters cannot be typed; Enter goes on to "Imprimir".
    TypeInto(screen.sessionField(), QStringLiteral("1a2"));
    EXPECT_EQ(screen.sessionField()->text(), QStringLiteral("12"));
    QTest::keyClick(screen.sessionField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.printButton());

    QStringList shown;
    {
        // The watch handles the modal viewer as it opens: it copies the shown lines and accepts
        // the dialog so that the key press returns.
        ModalWatch viewer("orlena::ReceiptViewer", [&shown](QWidget *w) {
            shown = static_cast<ReceiptViewer *>(w)->text()->toPlainText().split(QLatin1Char('\n'));
            KeepScreenshot(w, "fechamento_visualizador");
            static_cast<QDialog *>(w)->accept();
        });
        QTest::keyClick(screen.printButton(), Qt::Key_Return);
        EXPECT_EQ(viewer.seen(), 1);
    }
    // The viewer shows exactly the lines DailyClosingText builds for session 12, and the 82,50
    // paid under 01 appears on the DINHEIRO line.
    EXPECT_EQ(shown, DailyClosingText(ReadDailyClosing(mainDb(), 12), session.company));
    EXPECT_TRUE(shown.contains(QStringLiteral("DINHEIRO                82,50")));

    // An empty field is session 0.
    screen.sessionField()->clear();
    {
        ModalWatch viewer("orlena::ReceiptViewer", [&shown](QWidget *w) {
            shown = static_cast<ReceiptViewer *>(w)->text()->toPlainText().split(QLatin1Char('\n'));
            static_cast<QDialog *>(w)->accept();
        });
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    }
    // Printing rewrites the empty field as 0 before reading it.
    EXPECT_EQ(screen.sessionField()->text(), QStringLiteral("0"));
    // The sixth line pads the session number to seven digits; session 0 has no CONTDATA row, so no
    // date follows.
    EXPECT_EQ(shown.value(5), QStringLiteral("Cx.:0000000 Data..:"));

    // "Imprimir" with setup.INI saying "Nao Imprimir": nothing at all.
    writeSetup(folder, QStringLiteral("Nao Imprimir"));
    screen.printChoice()->setChecked(true);
    {
        // Rejecting lets the test go on should a viewer open; the counts below expect none.
        ModalWatch viewer("orlena::ReceiptViewer", [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        MessageBoxes boxes;
        PreviewWatch preview;
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        EXPECT_EQ(viewer.seen(), 0);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(preview.shown, 0);
    }

    // The 80-column form goes to the preview.
    TypeInto(screen.sessionField(), QStringLiteral("12"));
    screen.fullForm()->setChecked(true);
    PreviewWatch preview;
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.shown, 1);
    // Even with Imprimir still checked from above, the 80-column form opens the preview under this
    // title.
    EXPECT_EQ(preview.title, QStringLiteral("Movimento do Caixa - Não Fiscal"));
}

// The turnover screen refuses an empty first field and then the range 12 to 5, each with its own
// message and no preview; a valid range then opens the preview.
TEST_F(CashReportScreens, TheRangeScreensRefuseAnEmptyFieldAndAReversedRange)
{
    TurnoverScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.firstField()->text(), QStringLiteral("0"));
    KeepScreenshot(&screen, "faturamento_por_periodo");
    MessageBoxes boxes;
    PreviewWatch preview;
    screen.firstField()->clear();
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    TypeInto(screen.firstField(), QStringLiteral("12"));
    QTest::keyClick(screen.firstField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.lastField());
    TypeInto(screen.lastField(), QStringLiteral("5"));
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, (QStringList{MissingSessionText(), ReversedRangeText()}));
    EXPECT_EQ(preview.shown, 0);
    // The turnover screen has a progress bar, and it stays at 0 while nothing is read.
    ASSERT_NE(screen.progressBar(), nullptr);
    EXPECT_EQ(screen.progressBar()->value(), 0);
    TypeInto(screen.lastField(), QStringLiteral("9999999"));
    QTest::keyClick(screen.lastField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.printButton());
    QTest::keyClick(screen.printButton(), Qt::Key_Return);
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.title, QStringLiteral("RELATÓRIO DE VENDAS - POR PERIODO DE CAIXA"));
    // The bar was full when the preview opened, and stays so behind it.
    EXPECT_EQ(screen.progressBar()->maximum(), 1);
    EXPECT_EQ(screen.progressBar()->value(), 1);
    KeepScreenshot(&screen, "faturamento_por_periodo_lido");

    // The day-sales screen has only a session field, with no last field and no bar, and prints its
    // default session straight to the preview.
    DaySalesScreen sales(session);
    sales.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sales));
    EXPECT_EQ(sales.lastField(), nullptr);
    EXPECT_EQ(sales.progressBar(), nullptr);
    KeepScreenshot(&sales, "venda_do_dia");
    QTest::mouseClick(sales.printButton(), Qt::LeftButton);
    // The one PreviewWatch counts across all three screens.
    EXPECT_EQ(preview.shown, 2);

    // Only the last field is typed here; the expense screen then opens the preview and closes.
    ExpenseReportScreen expenses(session);
    expenses.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&expenses));
    KeepScreenshot(&expenses, "relatorio_de_despesas");
    TypeInto(expenses.lastField(), QStringLiteral("12"));
    QTest::mouseClick(expenses.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.shown, 3);
    EXPECT_FALSE(expenses.isVisible()); // closes once shown
}

// Checks the refusal when no session is open, then an expense typed in lower case, an amount of
// letters kept for correction, the stored upper-case row, and the zero-amount row that leaving
// removes.
TEST_F(CashReportScreens, AnExpenseIsTypedRefusedCorrectedAndStored)
{
    MessageBoxes boxes;
    // CAIXA 0 means no session is open, so OpenExpenses only shows the closed-cash message.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    OpenExpenses(session, nullptr);
    EXPECT_EQ(boxes.texts, QStringList{ExpensesCashClosedText()});
    boxes.clear();

    // Opened for session 12 directly, the screen lists the CAFE expense from the fixture.
    ExpenseScreen screen(session, 12);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
    EXPECT_FALSE(screen.historyField()->isEnabled());
    QTest::mouseClick(screen.newButton(), Qt::LeftButton);
    EXPECT_EQ(screen.focusWidget(), screen.historyField());
    // The history is stored in upper case with its apostrophe kept.
    QTest::keyClicks(screen.historyField(), QStringLiteral("agua d'ouro"));
    QTest::keyClick(screen.historyField(), Qt::Key_Return);
    TypeInto(screen.amountField(), QStringLiteral("abc"));
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(screen.amountField()->isEnabled()); // stays to be corrected
    // The refused amount stored nothing, so only the fixture row is there.
    EXPECT_EQ(SessionExpenses(mainDb(), 12).size(), 1);
    // A point is read as the decimal separator, so 12.5 is stored as 1250 cents.
    TypeInto(screen.amountField(), QStringLiteral("12.5"));
    KeepScreenshot(&screen, "despesas_diarias");
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    EXPECT_FALSE(screen.amountField()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.confirmButton());
    const QList<Expense> rows = SessionExpenses(mainDb(), 12);
    ASSERT_EQ(rows.size(), 2);
    // The new expense comes after the fixture's one.
    EXPECT_EQ(rows.at(1).history, QStringLiteral("AGUA D'OURO"));
    EXPECT_EQ(rows.at(1).amount, Money::FromCents(1250));

    // A new expense left at 0 goes when the screen is left.
    QTest::mouseClick(screen.newButton(), Qt::LeftButton);
    QTest::keyClicks(screen.historyField(), QStringLiteral("NADA"));
    // Confirming with no amount still stores the row, which makes three.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(SessionExpenses(mainDb(), 12).size(), 3);
    QTest::mouseClick(screen.returnButton(), Qt::LeftButton);
    // Leaving the screen deletes the 0-amount row, which brings the count back to two.
    EXPECT_EQ(SessionExpenses(mainDb(), 12).size(), 2);
}

// A sale of 2 units is changed to 3 through the editor; the stock drops by the difference once,
// and a repeated Confirm takes nothing more.
TEST_F(CashReportScreens, AMovementIsCorrectedWithTheStock)
{
    insert(QStringLiteral("ESTFIC"), {{"CODIGO", QStringLiteral("A")}, {"DATA", QDate(2024, 3, 1)},
                                      {"HISTORICO", QStringLiteral("VENDA")}, {"SAIDA", 2.0}});
    CorrectionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    {
        MessageBoxes boxes;
        TypeInto(screen.codeField(), QStringLiteral("zz"));
        QTest::keyClick(screen.codeField(), Qt::Key_Return);
        // An unknown code shows the padded message and keeps the cursor in the code field.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("        Produto Nao Localizado          ")});
        EXPECT_EQ(screen.focusWidget(), screen.codeField());
    }
    // The lower-case code still finds product A.
    TypeInto(screen.codeField(), QStringLiteral("a"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.nameField()->text(), QStringLiteral("SHAMPOO"));
    KeepScreenshot(&screen, "altera_lancamento");
    // The editor runs modally, so the whole exchange happens inside this callback.
    ModalWatch editor("orlena::MovementEditor", [](QWidget *w) {
        auto *e = static_cast<MovementEditor *>(w);
        EXPECT_EQ(e->grid()->model()->rowCount(), 1);
        // The fifth field, which becomes SAIDA, stays disabled until Change is pressed.
        EXPECT_FALSE(e->field(4)->isEnabled());
        QTest::mouseClick(e->changeButton(), Qt::LeftButton);
        // Four Enters walk from the first field to the fifth.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(e->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(e->focusWidget(), e->field(4));
        TypeInto(e->field(4), QStringLiteral("3"));
        KeepScreenshot(w, "altera_lancamento_editor");
        QTest::keyClick(e->field(4), Qt::Key_Return);
        EXPECT_EQ(e->focusWidget(), e->confirmButton());
        QTest::keyClick(e->confirmButton(), Qt::Key_Return);
        QTest::keyClick(e->confirmButton(), Qt::Key_Return); // a second one moves nothing
        static_cast<QDialog *>(w)->reject();
    });
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    EXPECT_EQ(editor.seen(), 1);
    // 10 in stock minus the extra unit (3 − 2) leaves 9, and the second Confirm left it there.
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'A'")).toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT SAIDA FROM ESTFIC WHERE CODIGO = 'A'")).toDouble(), 3.0);
}

TEST_F(CashReportScreens, TheCountersImprimirMovCaixaOpensTheClosingForWhoeverHasTheRight)
{
    TempWorkstationFolder folder;
    // Two operators share the password S1; the rights value 2 is the one the closing accepts, and
    // 32 the one it refuses.
    for (const auto &[name, rights] : {std::pair{"CAIXA", 2}, std::pair{"ESTOQUE", 32}}) {
        Account a = NewAccount(conns());
        a.name = QLatin1String(name);
        a.profile = QStringLiteral("N");
        a.rights = rights;
        SaveAccount(mainDb(), std::nullopt, a, QStringLiteral("S1"));
    }
    CounterScreen counter(session);
    counter.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&counter));
    QToolButton *print = nullptr;
    // The button is found by its accessible name.
    for (QToolButton *b : counter.findChildren<QToolButton *>())
        if (b->accessibleName() == QStringLiteral("Imprimir Mov Caixa"))
            print = b;
    ASSERT_TRUE(print);
    ASSERT_TRUE(print->isEnabled());
    // For each operator the access gate is filled in and confirmed. CAIXA then sees the closing
    // screen on session 12, and ESTOQUE gets the refusal message and no closing.
    for (const auto &[user, opens] : {std::pair{"CAIXA", true}, std::pair{"ESTOQUE", false}}) {
        SCOPED_TRACE(user);
        const QString name = QLatin1String(user);
        ModalWatch gate("orlena::AccessGateDialog", [name](QWidget *w) {
            auto *g = static_cast<AccessGateDialog *>(w);
            TypeInto(g->nameEdit(), name);
            TypeInto(g->passwordEdit(), QStringLiteral("S1"));
            g->confirmButton()->click();
        });
        QString shownNumber;
        // Rejecting the closing screen hands control back to the counter for the next operator.
        ModalWatch closing("orlena::DailyClosingScreen", [&shownNumber](QWidget *w) {
            shownNumber = static_cast<DailyClosingScreen *>(w)->sessionField()->text();
            KeepScreenshot(w, "contador_imprimir_mov_caixa");
            static_cast<QDialog *>(w)->reject();
        });
        MessageBoxes boxes;
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(gate.seen(), 1);
        EXPECT_EQ(closing.seen(), opens ? 1 : 0);
        if (opens)
            EXPECT_EQ(shownNumber, QStringLiteral("12"));
        else
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("     Usuario não autorizado      ")});
    }
    counter.reject();
}
