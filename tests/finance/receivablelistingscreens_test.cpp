// The screens of the client lists driven as the office types: the debt list to the preview, the
// statement print of a client typed or found (a code no client has said and the button left
// ready), and the listing by payment method with a wrong date said and the button left ready.
#include "finance/receivablelistingscreens.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "previewwatch.h"
#include "screenshot.h"
#include "ui/lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class ReceivableListingScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.company.CompanyName = QStringLiteral("SALÃO ORLENA");
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 7}, {"NOME", QStringLiteral("MARIA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 8}, {"NOME", QStringLiteral("JOANA")}});
        insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO")}});
        // MARIA's 70.00 title is settled on its issue day and her 50.00 one is open. JOANA's 30.00
        // one is open too. These are the amounts the debt list test expects to find stored.
        title("03-000123", 7, QDate(2026, 3, 1), QDate(2026, 3, 1), 70.0);
        title("03-000124", 7, QDate(2026, 3, 2), QDate(), 50.0);
        title("01-000125", 8, QDate(2026, 3, 2), QDate(), 30.0);
    }
    // A valid settled date becomes both the due date and BAIXA. An invalid one leaves BAIXA unset
    // and puts the due date 30 days after issue, so a title issued on 2026-03-02 falls due on
    // 2026-04-01.
    void title(const char *number, int client, QDate issued, QDate settled, double value)
    {
        // NOME is picked from the client code, so any code other than 7 gets JOANA.
        ColumnValues v{{"DUPLICATA", QLatin1String(number)}, {"CODIGO", client},
                       {"NOME", client == 7 ? QStringLiteral("MARIA") : QStringLiteral("JOANA")},
                       {"EMISSAO", issued}, {"VENCIMENTO", settled.isValid() ? settled : issued.addDays(30)},
                       {"VALOR", value}, {"VENDEDOR", 2}};
        if (settled.isValid())
            v << ColumnValue{"BAIXA", settled};
        insert(QStringLiteral("RECARQ"), v);
    }
    // A failed ASSERT here returns only from this helper, so the calling test goes on with a
    // window that never became active.
    static void show(QDialog &s)
    {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    }
    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The session points at the test database's connections and holds the company name, and each
    // screen is built from it.
    Session session;
};

} // namespace

TEST_F(ReceivableListingScreens, TheDebtListStoresTheDebtsAndShowsThePreview)
{
    ClientDebtListScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral(".: Listagem de Débito :."));
    EXPECT_TRUE(s.previewChoice()->isChecked());
    EXPECT_EQ(s.printerChoice()->text(), QStringLiteral("Impressora"));
    EXPECT_EQ(s.previewChoice()->text(), QStringLiteral("Video/Impressora"));
    KeepScreenshot(&s, "listagem-de-debito");
    // The watchers are made before the click, so they see the preview and any message box the
    // print raises.
    PreviewWatch preview;
    MessageBoxes boxes;
    click(s.printButton());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pages, 1);
    // A full progress bar and an accepted result show the run reached its end and closed the
    // screen.
    EXPECT_EQ(s.progressBar()->value(), 100);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // Only open titles count. MARIA's settled 70.00 is left out, so her LIMITE holds her open
    // 50.00, and JOANA's holds her 30.00.
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 7")).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 8")).toDouble(), 30.0);
}

TEST_F(ReceivableListingScreens, TheStatementPrintFindsTheClientAndRefusesACodeNoClientHas)
{
    ClientAccountPrintScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral(".: Relatório por cliente :."));
    // The screen opens on code 0, with the label still reading Cliente, the wide layout and
    // preview chosen, and the cursor in the code field.
    EXPECT_EQ(s.codeField()->text(), QStringLiteral("0"));
    EXPECT_EQ(s.clientLabel()->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(s.wideChoice()->isChecked());
    EXPECT_TRUE(s.previewChoice()->isChecked());
    EXPECT_TRUE(s.codeField()->hasFocus());
    {
        // Leaving a code no client has says so.
        MessageBoxes boxes;
        TypeInto(s.codeField(), QStringLiteral("99"));
        Enter(s.codeField());
        EXPECT_EQ(boxes.texts, QStringList{AccountNotLocatedText()});
        // After the refusal the focus moves on to the print button instead of staying on the
        // unknown code.
        EXPECT_TRUE(s.printButton()->hasFocus());
    }
    {
        PreviewWatch preview;
        MessageBoxes boxes;
        // The code 99 is still in the field, so printing is refused with its own text. Nothing is
        // previewed, and the screen stays open with the button usable.
        click(s.printButton());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("         Cliente não Cadastrado            ")});
        EXPECT_EQ(preview.shown, 0);
        EXPECT_TRUE(s.printButton()->isEnabled());
        EXPECT_TRUE(s.isVisible());
    }
    // The search puts the chosen client in the field and its name beside it.
    ModalWatch search("orlena::ClientSearch", [](QWidget *d) {
        // The watcher runs this on the search dialog when it opens. Typing joa and Return picks
        // JOANA, whose code 8 the checks after the click expect.
        auto *lookup = static_cast<LookupDialog *>(d);
        TypeInto(lookup->searchEdit(), QStringLiteral("joa"));
        QTest::keyClick(lookup->searchEdit(), Qt::Key_Return);
    });
    {
        MessageBoxes boxes;
        click(s.searchButton());
        EXPECT_EQ(search.seen(), 1);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(s.codeField()->text(), QStringLiteral("8"));
    EXPECT_EQ(s.clientLabel()->text(), QStringLiteral("JOANA"));
    // Typing a code and pressing Return looks the name up again, so JOANA beside the field is
    // replaced by MARIA.
    TypeInto(s.codeField(), QStringLiteral("7"));
    Enter(s.codeField());
    EXPECT_EQ(s.clientLabel()->text(), QStringLiteral("MARIA"));
    click(s.narrowChoice());
    KeepScreenshot(&s, "relatorio-por-cliente");
    PreviewWatch preview;
    MessageBoxes boxes;
    click(s.printButton());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.title, QStringLiteral("Relatório de C/C - Cliente"));
    // A successful print closes the screen as accepted.
    EXPECT_EQ(s.result(), QDialog::Accepted);
}

TEST_F(ReceivableListingScreens, TheListingByMethodChecksBothDatesBeforeTakingTheButton)
{
    ReceivablesByMethodScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Listagem de Titulos Emitidos"));
    // A staff code of 0 means no staff filter, as the tooltip tells the user.
    EXPECT_EQ(s.staffField()->text(), QStringLiteral("0"));
    EXPECT_EQ(s.staffField()->toolTip(), QStringLiteral("Para não selecionar o vendedor, deixe com zero"));
    // The first entry stands for every method, and the CARTAO row inserted with CD 3 shows as
    // 03-CARTAO.
    QStringList methods;
    for (int i = 0; i < s.methodChoice()->count(); ++i)
        methods << s.methodChoice()->itemText(i);
    EXPECT_EQ(methods, (QStringList{QStringLiteral("TT - Todos as formas"), QStringLiteral("01-DINHEIRO"),
                                    QStringLiteral("03-CARTAO")}));
    EXPECT_TRUE(s.issueOrder()->isChecked());
    EXPECT_TRUE(s.allChoice()->isChecked());
    EXPECT_TRUE(s.previewChoice()->isChecked());
    EXPECT_TRUE(s.fromField()->hasFocus());

    // Dates are typed as six digits and read back as dd/MM/yy, so 010326 becomes 01/03/26.
    QTest::keyClicks(s.fromField(), QStringLiteral("010326"));
    Enter(s.fromField());
    QTest::keyClicks(s.toField(), QStringLiteral("310226")); // 31/02 is no date
    Enter(s.toField());
    // Return on the impossible date still moves the focus on, because the dates are checked only
    // when the print is pressed.
    EXPECT_TRUE(s.staffField()->hasFocus());
    // Letters in the staff code are taken while typing and turn back into 0 when the print is
    // refused.
    TypeInto(s.staffField(), QStringLiteral("ab"));
    Enter(s.staffField());
    EXPECT_TRUE(s.methodChoice()->hasFocus());
    // Index 2 is 03-CARTAO, which readChoice later reports as method 03.
    s.methodChoice()->setCurrentIndex(2);
    Enter(s.methodChoice());
    EXPECT_TRUE(s.printButton()->hasFocus());
    {
        PreviewWatch preview;
        MessageBoxes boxes;
        click(s.printButton());
        // The wrong date refuses the print: there is no preview, the button stays enabled and the
        // focus returns to the to-date field.
        EXPECT_EQ(boxes.texts, QStringList{CheckTheDatesText()});
        EXPECT_EQ(preview.shown, 0);
        EXPECT_TRUE(s.printButton()->isEnabled());
        EXPECT_TRUE(s.toField()->hasFocus());
        EXPECT_EQ(s.staffField()->text(), QStringLiteral("0"));
    }
    // keyClicks adds to the text already in the field, so the field is cleared before the right
    // date is typed.
    s.toField()->clear();
    QTest::keyClicks(s.toField(), QStringLiteral("310326"));
    click(s.openChoice());
    // readChoice gives the filters the screen holds now: method code 03, open titles from the
    // radio just clicked, and the from-date as text.
    const std::optional<MethodListingChoice> c = s.readChoice();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->method, QStringLiteral("03"));
    EXPECT_EQ(c->titles, SettlementStatus::Open);
    EXPECT_EQ(c->fromText, QStringLiteral("01/03/26"));
    KeepScreenshot(&s, "listagem-por-forma-pagamento");
    PreviewWatch preview;
    // With both dates valid, the same click now previews and closes the screen as accepted.
    click(s.printButton());
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(s.result(), QDialog::Accepted);
}
