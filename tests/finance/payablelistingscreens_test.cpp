// The payables listing screens driven as the office types: the period and the choices, the
// preview, a wrong date said and the button left ready, the settled listing's code choice, the
// supplier lookup, and a printer that is not there.
#include "finance/payablelistingscreens.h"
#include "dbfixture.h"
#include "modal.h"
#include "previewwatch.h"
#include "screenshot.h"
#include "ui/outputchoice.h"
#include "ui/lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class PayableListingScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // The screens read through the session, so the connections must be set before any test
        // builds a screen.
        session.connections = &conns();
        session.company.CompanyName = QStringLiteral("SALÃO ORLENA");
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 4}, {"NOME", QStringLiteral("DISTRIBUIDORA BELA")}});
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("PERFUMES DO SUL")}});
        insert(QStringLiteral("TIPBAIXA"), {{"CODIGO", 1}, {"NOME", QStringLiteral("DINHEIRO")}});
        insert(QStringLiteral("TIPBAIXA"), {{"CODIGO", 2}, {"NOME", QStringLiteral("CHEQUE")}});
        // All three titles fall due in March 2026, so the period 01/03/26 to 31/03/26 used by the
        // tests covers every one. NF-1 is settled with type 2, NF-2 is left open, and NF-3 belongs
        // to supplier 7 and is settled with type 1.
        title("NF-1", 4, QDate(2026, 3, 10), QDate(2026, 3, 12), 2);
        title("NF-2", 4, QDate(2026, 3, 10), {}, 0);
        title("NF-3", 7, QDate(2026, 3, 20), QDate(2026, 3, 21), 1);
    }
    // Writes one PAGARQ row with value 99.9 and issue date 01/03/26. The name follows the code: 4
    // gets the first seeded name and any other code gets the second. BAIXA and TIPO are written
    // only when the settled date is valid, so an open title has no settlement columns at all.
    void title(const char *number, int supplier, QDate due, QDate settled, int type)
    {
        ColumnValues v{{"DUPLICATA", QLatin1String(number)}, {"CODIGO", supplier},
                       {"NOME", supplier == 4 ? QStringLiteral("DISTRIBUIDORA BELA") : QStringLiteral("PERFUMES DO SUL")},
                       {"EMISSAO", QDate(2026, 3, 1)}, {"VENCIMENTO", due}, {"VALOR", 99.9}, {"JUROS", 0.0}};
        if (settled.isValid())
            v << ColumnValue{"BAIXA", settled} << ColumnValue{"TIPO", type};
        insert(QStringLiteral("PAGARQ"), v);
    }
    // Waits until the dialog is the active window so that the key clicks reach its focused widget.
    // An ASSERT here leaves only this helper, not the calling test.
    static void show(QDialog &s)
    {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    }
    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Only the from field is cleared. The to date is sent straight to its widget without Enter, so
    // a caller that types dates again must clear the to field itself, as the wrong-date loop does.
    static void typeDates(PayableListingScreen &s, const QString &from, const QString &to)
    {
        s.fromField()->setFocus();
        s.fromField()->clear();
        QTest::keyClicks(s.fromField(), from);
        Enter(s.fromField());
        QTest::keyClicks(s.toField(), to);
    }
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    Session session;
};

} // namespace

// Enter walks the fields in a fixed order: from, to, supplier code, then the print button.
TEST_F(PayableListingScreens, TheDueListingWalksItsFieldsAndPreviewsWhatWasChosen)
{
    DuePayablesScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Listagem de Titulos por Periodo"));
    EXPECT_EQ(s.supplierField()->text(), QStringLiteral("0"));
    EXPECT_TRUE(s.openChoice()->isChecked());
    EXPECT_TRUE(s.outputChoice()->preview()->isChecked());
    EXPECT_EQ(s.openChoice()->text(), QStringLiteral("So em aberto"));
    EXPECT_EQ(s.settledChoice()->text(), QStringLiteral("Baixados"));
    EXPECT_EQ(s.allChoice()->text(), QStringLiteral("Todos"));
    EXPECT_EQ(s.outputChoice()->printer()->text(), QStringLiteral("Impressora"));
    EXPECT_TRUE(s.fromField()->hasFocus());

    QTest::keyClicks(s.fromField(), QStringLiteral("010326"));
    Enter(s.fromField());
    EXPECT_TRUE(s.toField()->hasFocus());
    QTest::keyClicks(s.toField(), QStringLiteral("310326"));
    Enter(s.toField());
    EXPECT_TRUE(s.supplierField()->hasFocus());
    // Letters typed into the supplier code are not refused here. After printing, the field is
    // expected to read 0.
    TypeInto(s.supplierField(), QStringLiteral("xy"));
    Enter(s.supplierField());
    EXPECT_TRUE(s.printButton()->hasFocus());
    // Choosing all titles covers both the settled and the open ones. The test expects them to fit
    // on a single preview page.
    click(s.allChoice());
    KeepScreenshot(&s, "titulos-por-periodo");

    // The watchers are created just before the press, so they count only what this print shows.
    PreviewWatch preview;
    MessageBoxes boxes;
    Enter(s.printButton());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pages, 1);
    // A code that is no number is every supplier, and the field says so.
    EXPECT_EQ(s.supplierField()->text(), QStringLiteral("0"));
    // A full progress bar, an accepted result and a hidden dialog: a successful preview closes the
    // due listing screen.
    EXPECT_EQ(s.progressBar()->value(), 100);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(PayableListingScreens, AWrongDateIsNamedAndTheButtonStaysReady)
{
    IssuedPayablesScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Listagem de Titulos Emitidos"));
    // The issued listing has no open, settled or all choice, so the accessor returns null.
    EXPECT_FALSE(s.openChoice());
    // Each case gives the two typed dates, the one message expected, and the field that must hold
    // focus afterwards, where 0 is the from field and 1 is the to field. A short year is shown in
    // the message as blanks in the mask.
    for (const auto &[from, to, said, field] :
         {std::tuple{"320326", "310326", "'32/03/26' não é uma data válida", 0},
          std::tuple{"010326", "3103", "'31/03/  ' não é uma data válida", 1}}) {
        SCOPED_TRACE(said);
        typeDates(s, QLatin1String(from), QLatin1String(to));
        PreviewWatch preview;
        MessageBoxes boxes;
        click(s.printButton());
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(said)});
        EXPECT_EQ(preview.shown, 0);
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.printButton()->isEnabled());
        EXPECT_TRUE((field == 0 ? s.fromField() : s.toField())->hasFocus());
        // typeDates clears only the from field, so the to field is emptied here before the next
        // case.
        s.toField()->clear();
    }
    typeDates(s, QStringLiteral("010326"), QStringLiteral("310326"));
    KeepScreenshot(&s, "titulos-emitidos");
    PreviewWatch preview;
    click(s.printButton());
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(s.result(), QDialog::Accepted);
}

TEST_F(PayableListingScreens, TheSettledListingAsksForACodeAndStaysOpen)
{
    SettledPayablesScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Listagem de Titulos  Baixados"));
    QStringList entries;
    for (int i = 0; i < s.kindChoice()->count(); ++i)
        entries << s.kindChoice()->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("000 Todos"), QStringLiteral("001 DINHEIRO"), QStringLiteral("002 CHEQUE")}));
    EXPECT_EQ(s.kindChoice()->currentText(), QStringLiteral("000 Todos"));
    typeDates(s, QStringLiteral("010326"), QStringLiteral("310326"));
    Enter(s.toField());
    EXPECT_TRUE(s.kindChoice()->hasFocus());
    // Enter on the focused kind choice moves focus on to the print button.
    Enter(QApplication::focusWidget());
    EXPECT_TRUE(s.printButton()->hasFocus());
    s.kindChoice()->setFocus();
    // Edit text that matches no entry is refused with a message, and nothing is previewed.
    s.kindChoice()->setEditText(QStringLiteral("Banco de Tipos"));
    {
        PreviewWatch preview;
        MessageBoxes boxes;
        click(s.printButton());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("      Falta Escolher o Tipo      ")});
        EXPECT_EQ(preview.shown, 0);
    }
    // Index 2 is "002 CHEQUE", the type that settled NF-1.
    s.kindChoice()->setCurrentIndex(2);
    KeepScreenshot(&s, "titulos-baixados");
    // Two rounds: unlike the due and issued screens, this screen stays open after a preview and
    // can print again.
    for (int round = 0; round < 2; ++round) {
        PreviewWatch preview;
        click(s.printButton());
        EXPECT_EQ(preview.shown, 1);
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.printButton()->isEnabled());
    }
}

TEST_F(PayableListingScreens, TheSupplierLookupFillsTheCodeAndLettersThereCloseTheScreen)
{
    SupplierPayablesScreen s(session);
    show(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Listagem por Fornecedor"));
    EXPECT_TRUE(s.supplierField()->hasFocus());
    EXPECT_TRUE(s.openChoice()->isChecked());
    // The watch handles the lookup dialog by its class name: it types "PERF" into the search and
    // then rejects. The test still expects code 7, the seeded supplier whose name begins with
    // those letters, to land in the field.
    ModalWatch lookup("orlena::SupplierLookup", [](QWidget *d) {
        TypeInto(static_cast<LookupDialog *>(d)->searchEdit(), QStringLiteral("PERF"));
        static_cast<QDialog *>(d)->reject();
    });
    click(s.lookupButton());
    EXPECT_EQ(lookup.seen(), 1);
    EXPECT_EQ(s.supplierField()->text(), QStringLiteral("7"));
    EXPECT_TRUE(s.supplierField()->hasFocus());
    Enter(s.supplierField());
    EXPECT_TRUE(s.fromField()->hasFocus());
    typeDates(s, QStringLiteral("010326"), QStringLiteral("310326"));
    click(s.allChoice());
    KeepScreenshot(&s, "titulos-por-fornecedor");

    // Letters in the supplier code followed by Tab close this screen as rejected. The due listing
    // instead turned such letters into 0.
    TypeInto(s.supplierField(), QStringLiteral("abc"));
    QTest::keyClick(s.supplierField(), Qt::Key_Tab);
    // Gives the event loop time to process the close before visibility is checked.
    QTest::qWait(50);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Rejected);
}

TEST_F(PayableListingScreens, StraightToAPrinterThatIsNotThereSaysSoAndStays)
{
    // Skipped when a default printer exists, so the test never sends a real job.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer: the job would really print";
    DuePayablesScreen s(session);
    show(s);
    typeDates(s, QStringLiteral("010326"), QStringLiteral("310326"));
    click(s.outputChoice()->printer());
    ASSERT_TRUE(s.outputChoice()->printer()->isChecked());
    PreviewWatch preview;
    MessageBoxes boxes;
    click(s.printButton());
    EXPECT_EQ(preview.shown, 0);
    // Exactly one failure message is expected, and it must name the printer. The screen and its
    // button stay usable.
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("impressora"), Qt::CaseInsensitive));
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.printButton()->isEnabled());
}
