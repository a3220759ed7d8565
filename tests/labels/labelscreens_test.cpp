// The label screens worked from the keyboard as the reception does.
#include "labels/barcodelabelscreens.h"
#include "labels/mailinglabelscreens.h"
#include "labelsfixture.h"
#include "modal.h"
#include "previewwatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Each screen test gets a Session bound to the emptied databases, with an operator and a company
// name for the screens to show.
class LabelScreens : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        // The screens query the same connections that addProduct, addClient and addHistory fill.
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        // The barcode screen's company field is expected to start with this name.
        session.company.CompanyName = QStringLiteral("STUDIO BELLA");
    }
    // Built with the fixture and filled in SetUp. Each test passes it by reference to the screen
    // it opens.
    Session session;
};


} // namespace

TEST_F(LabelScreens, BarcodeLabelsOpenWithTheFirstAndLastCodesAndPrintTheRange)
{
    // arg(i*10, 6, 10, '0') pads to six digits: i = 1 gives "000010" and i = 9 gives "000090".
    // Prices run 1.5 to 13.5.
    for (int i = 1; i <= 9; ++i)
        addProduct(QStringLiteral("%1").arg(i * 10, 6, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i), i * 1.5);
    BarcodeLabelScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Etiquetas Codigo de Barra"));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Codigo de Barra (Argox)")));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("16,93 x 44,45 mm  pimaco 6089")));
    // The range opens on the lowest and highest codes among the nine products.
    EXPECT_EQ(screen.firstCode()->text(), QStringLiteral("000010"));
    EXPECT_EQ(screen.lastCode()->text(), QStringLiteral("000090"));
    EXPECT_EQ(screen.company()->text(), QStringLiteral("STUDIO BELLA"));
    EXPECT_EQ(screen.perRow()->currentText(), QStringLiteral("4 p/linha"));
    // Sixteen copy choices; index 15, chosen later, is the last one.
    EXPECT_EQ(screen.copies()->count(), 16);
    EXPECT_EQ(screen.copies()->currentText(), QStringLiteral("01 de cada"));
    EXPECT_TRUE(screen.letterPaper()->isChecked());
    EXPECT_FALSE(screen.noPrice()->isChecked());
    EXPECT_EQ(screen.focusWidget(), screen.firstCode());

    // 20 and 45 typed become six-digit codes as the fields are left; Enter walks to "Confirmar".
    TypeInto(screen.firstCode(), QStringLiteral("20"));
    // Enter both pads the typed "20" to six digits and moves focus on, so both are checked right
    // after.
    QTest::keyClick(screen.firstCode(), Qt::Key_Return);
    EXPECT_EQ(screen.firstCode()->text(), QStringLiteral("000020"));
    EXPECT_EQ(screen.focusWidget(), screen.lastCode());
    TypeInto(screen.lastCode(), QStringLiteral("45"));
    QTest::keyClick(screen.lastCode(), Qt::Key_Return);
    EXPECT_EQ(screen.lastCode()->text(), QStringLiteral("000045"));
    EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("Confirmar")));

    // Index 1 is what choice() reports as two labels per row.
    screen.perRow()->setCurrentIndex(1);
    screen.copies()->setCurrentIndex(15);
    screen.a4Paper()->setChecked(true);
    screen.noPrice()->setChecked(true);
    // choice() reads the fields back as they stand, before anything is printed.
    const RangeChoice c = screen.choice();
    EXPECT_EQ(c.first, QStringLiteral("000020"));
    EXPECT_EQ(c.last, QStringLiteral("000045"));
    EXPECT_EQ(c.perRow, 2);
    EXPECT_EQ(c.copiesChoice, 15);
    EXPECT_EQ(c.paper, report::Paper::A4);
    EXPECT_TRUE(c.noPrice);

    // 000020, 000030, 000040 with "60 de cada": 48 rows, pages of A4 in the preview; then the screen closes.
    PreviewWatch preview;
    // Enter on the focused button confirms. The PreviewWatch made just before counts the previews
    // shown and their pages.
    QTest::keyClick(screen.button(QStringLiteral("Confirmar")), Qt::Key_Return);
    EXPECT_EQ(preview.shown, 1);
    // 48 rows at 15 a page need ceil(48/15) = 4 pages, the last holding 3 rows.
    EXPECT_EQ(preview.pages, 4); // 15 rows of 64 pixels a page below 11 mm
    // Printing accepts the dialog and hides it.
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(LabelScreens, TheAdjustmentScreenWritesOnlyWholeNumbers)
{
    // Eight lines, the seventh empty. The screen's fields 1 to 6 show the first six lines, as
    // field(1) "70" and field(6) "9" confirm.
    writeFile(QStringLiteral("etiqueta1.INI"), {QStringLiteral("70"), QStringLiteral("10"), QStringLiteral("190"),
                                               QStringLiteral("370"), QStringLiteral("550"), QStringLiteral("9"),
                                               QString(), QStringLiteral("8")});
    {
        // This screen lives in its own scope, so it is gone before the file is checked and a
        // second screen is opened.
        LabelAdjustmentScreen screen;
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Ajustar Etiqueta :."));
        EXPECT_EQ(screen.field(1)->text(), QStringLiteral("70"));
        EXPECT_EQ(screen.field(6)->text(), QStringLiteral("9"));
        // Letters cannot be typed; "Restaurar Padrão" puts the defaults back; "Retornar" writes nothing.
        TypeInto(screen.field(2), QStringLiteral("1a2"));
        // Non-digits are dropped as they are typed: "1a2" becomes "12".
        EXPECT_EQ(screen.field(2)->text(), QStringLiteral("12"));
        QTest::mouseClick(screen.button(QStringLiteral("Restaurar Padrão")), Qt::LeftButton);
        // The default for field 2 is 30, though the file holds 10.
        EXPECT_EQ(screen.field(2)->text(), QStringLiteral("30"));
        QTest::mouseClick(screen.button(QStringLiteral("Retornar")), Qt::LeftButton);
    }
    // Leaving with "Retornar" keeps the file's first line as it was.
    EXPECT_EQ(fileLines(QStringLiteral("etiqueta1.INI")).first(), QStringLiteral("70"));

    LabelAdjustmentScreen screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // From here on, boxes.texts collects each message the screen raises.
    MessageBoxes boxes;
    TypeInto(screen.field(3), QStringLiteral("1"));
    // Typing then erasing leaves field 3 empty, which Confirmar has to refuse.
    QTest::keyClick(screen.field(3), Qt::Key_Backspace);
    ASSERT_TRUE(screen.field(3)->text().isEmpty());
    QTest::mouseClick(screen.button(QStringLiteral("Confirmar")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|   Somente informar numeros inteiros   |")});
    // The refusal puts focus back on the empty field and leaves the file's third line at 190.
    EXPECT_EQ(screen.focusWidget(), screen.field(3));
    EXPECT_EQ(fileLines(QStringLiteral("etiqueta1.INI")).at(2), QStringLiteral("190"));
    // Enter walks the six fields to "Confirmar".
    TypeInto(screen.field(3), QStringLiteral("200"));
    // Enter in fields 3 through 6 moves focus one field at a time and ends on Confirmar.
    for (int i = 3; i <= 6; ++i)
        QTest::keyClick(screen.field(i), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("Confirmar")));
    QTest::keyClick(screen.button(QStringLiteral("Confirmar")), Qt::Key_Return);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // Only the third line changed, to 200. The empty seventh line and the eighth are written back
    // as they were.
    EXPECT_EQ(fileLines(QStringLiteral("etiqueta1.INI")),
              (QStringList{QStringLiteral("70"), QStringLiteral("10"), QStringLiteral("200"), QStringLiteral("370"),
                           QStringLiteral("550"), QStringLiteral("9"), QString(), QStringLiteral("8")}));
}

TEST_F(LabelScreens, ThePagePrintWalksFifteenLinesToImprimir)
{
    addProduct(QStringLiteral("000045"), QStringLiteral("ESCOVA"), 12.5);
    LabelPageScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Imprmir Pagina :."));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Linha 01")));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Linha 15")));
    TypeInto(screen.line(1), QStringLiteral("45"));
    // Enter must visit all fifteen line fields in order; the streamed n names the line where focus
    // strayed.
    for (int n = 1; n <= 15; ++n) {
        ASSERT_EQ(screen.focusWidget(), screen.line(n)) << n;
        QTest::keyClick(screen.line(n), Qt::Key_Return);
    }
    EXPECT_EQ(screen.focusWidget(), screen.printButton());
    PreviewWatch preview;
    QTest::keyClick(screen.printButton(), Qt::Key_Return);
    EXPECT_EQ(preview.shown, 1);
    // The single product fits on one page.
    EXPECT_EQ(preview.pages, 1);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(LabelScreens, MailingFilterChoicesAndTheHeightBothScreensShare)
{
    // The last argument stores birthday month "03", which filter 01 with value 3 must find.
    addClient(1, QStringLiteral("ANA"), QStringLiteral("RUA A"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
              QStringLiteral("11000-000"), QStringLiteral("03"));
    {
        MailingLabelScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Mala Direta - Etiquetas Endereços :."));
        // Three choices: 00, 01 and 02.
        EXPECT_EQ(screen.filter()->count(), 3);
        EXPECT_EQ(screen.filter()->currentText(), QStringLiteral("00 - Todos os Clientes"));
        // Under "00" there is no value to ask for, so the value field is hidden.
        EXPECT_FALSE(screen.value()->isVisible());
        // With no EtiHist.INI yet, the height shows its default of 100.
        EXPECT_EQ(screen.height()->text(), QStringLiteral("100"));

        // Enter on "00" goes to "Confirmar"; choosing 01 or 02 shows the value and puts the cursor there.
        screen.filter()->setFocus();
        QTest::keyClick(screen.filter(), Qt::Key_Return);
        EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("Confirmar")));
        screen.filter()->setFocus();
        // Down moves from 00 to 01: the caption and value change to the birthday month, starting
        // at "01", and focus jumps to the value.
        QTest::keyClick(screen.filter(), Qt::Key_Down);
        EXPECT_EQ(screen.valueCaption()->text(), QStringLiteral("Aniversariante do mes "));
        EXPECT_EQ(screen.value()->text(), QStringLiteral("01"));
        EXPECT_TRUE(screen.value()->isVisible());
        EXPECT_EQ(screen.focusWidget(), screen.value());
        screen.filter()->setFocus();
        // 02 asks for a client code, starting at "0".
        QTest::keyClick(screen.filter(), Qt::Key_Down);
        EXPECT_EQ(screen.valueCaption()->text(), QStringLiteral("Codigo do Cliente "));
        EXPECT_EQ(screen.value()->text(), QStringLiteral("0"));
        screen.filter()->setFocus();
        // Up back to 01 still leaves focus on the value.
        QTest::keyClick(screen.filter(), Qt::Key_Up);
        EXPECT_EQ(screen.focusWidget(), screen.value());

        // A height of 120, left for the next field, is written at once.
        TypeInto(screen.height(), QStringLiteral("120"));
        // Tab focus to another field is what makes the height field write the file, as a single
        // line.
        screen.value()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fileLines(QStringLiteral("EtiHist.INI")), QStringList{QStringLiteral("120")});

        // Month 13 is refused; 3 prints March's clients, and the screen closes.
        MessageBoxes boxes;
        // Month 13 passes the Enter on the field and is refused only at Confirmar, with focus sent
        // back to the value.
        TypeInto(screen.value(), QStringLiteral("13"));
        QTest::keyClick(screen.value(), Qt::Key_Return);
        QTest::keyClick(screen.button(QStringLiteral("Confirmar")), Qt::Key_Return);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|   Informe o mês do aniversário de 01 a 12   |")});
        EXPECT_EQ(screen.focusWidget(), screen.value());
        PreviewWatch preview;
        // "3" is accepted and shown as "03", the form the client's month is stored in.
        TypeInto(screen.value(), QStringLiteral("3"));
        QTest::keyClick(screen.value(), Qt::Key_Return);
        QTest::keyClick(screen.button(QStringLiteral("Confirmar")), Qt::Key_Return);
        EXPECT_EQ(preview.shown, 1);
        EXPECT_EQ(screen.value()->text(), QStringLiteral("03"));
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    {
        // The return screen reads the same EtiHist.INI, so it opens with the 120 the mailing
        // screen wrote.
        ReturnLabelScreen screen(session);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        EXPECT_EQ(screen.height()->text(), QStringLiteral("120"));
        // Letters in the height become 100 as the field is left, and 100 is written.
        TypeInto(screen.height(), QStringLiteral("alto"));
        // Leaving the field is what triggers replacing "alto" with 100 and writing it.
        screen.from()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(screen.height()->text(), QStringLiteral("100"));
        EXPECT_EQ(fileLines(QStringLiteral("EtiHist.INI")), QStringList{QStringLiteral("100")});
    }
    // Written directly, to show that a new screen reads the file when it opens.
    writeFile(QStringLiteral("EtiHist.INI"), {QStringLiteral("130")});
    MailingLabelScreen again(session);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    EXPECT_EQ(again.height()->text(), QStringLiteral("130"));
    // "Restaurar Padrão" puts 100 back, for the next time too.
    QTest::mouseClick(again.findChild<QPushButton *>(QStringLiteral("restaurar")), Qt::LeftButton);
    // The button is found by object name rather than by caption.
    EXPECT_EQ(again.height()->text(), QStringLiteral("100"));
    // Restoring writes the default too, so the next screen opens at 100.
    EXPECT_EQ(fileLines(QStringLiteral("EtiHist.INI")), QStringList{QStringLiteral("100")});
}

TEST_F(LabelScreens, TheReturnListRefusesADateThatIsNoDate)
{
    addClient(1, QStringLiteral("ANA"), QStringLiteral("RUA A"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
              QStringLiteral("11000-000"));
    // Validity 10 March 2024, inside the 1 to 31 March period used below.
    addHistory(1, QDate(2024, 3, 10));
    ReturnLabelScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("::  Gera Etiquetas ::"));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Gerar Etiquetas")));
    PreviewWatch preview;
    MessageBoxes boxes;
    // End dates tried: a 31st of February, a five-digit text, and nothing. Each pass first resets
    // the start date to a valid one.
    for (const QString &bad : {QStringLiteral("310224"), QStringLiteral("01132"), QString()}) {
        TypeInto(screen.from(), QStringLiteral("010324"));
        TypeInto(screen.to(), bad);
        QTest::mouseClick(screen.button(QStringLiteral("&Confirme")), Qt::LeftButton);
        // Each refusal keeps focus on the end date.
        EXPECT_EQ(screen.focusWidget(), screen.to()) << bad.toStdString();
    }
    // Three identical messages, no preview, and the screen stays open.
    EXPECT_EQ(boxes.texts, QStringList(3, QStringLiteral("|        Data Incorreta....       |")));
    EXPECT_EQ(preview.shown, 0);
    EXPECT_TRUE(screen.isVisible());

    TypeInto(screen.from(), QStringLiteral("010324"));
    QTest::keyClick(screen.from(), Qt::Key_Return);
    TypeInto(screen.to(), QStringLiteral("310324"));
    QTest::keyClick(screen.to(), Qt::Key_Return);
    // Enter walks from start date to end date to the button.
    EXPECT_EQ(screen.focusWidget(), screen.button(QStringLiteral("&Confirme")));
    QTest::keyClick(screen.button(QStringLiteral("&Confirme")), Qt::Key_Return);
    EXPECT_EQ(preview.shown, 1);
    // The one history row gives one page.
    EXPECT_EQ(preview.pages, 1);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(LabelScreens, AnEmptyRangeIsToldAndCodesWithoutBarsAreNamedBeforeThePreview)
{
    // Codes as "Novo" makes them: the range fields' 1 and 20 (000001, 000020) do not reach them.
    addProduct(QStringLiteral("1"), QStringLiteral("CORTE"), 50.0);
    addProduct(QStringLiteral("ESCOVAÇÃO"), QStringLiteral("ESCOVA"), 40.0);
    BarcodeLabelScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The typed "1" is padded to 000001 on Enter, and "20" to 000020.
    TypeInto(screen.firstCode(), QStringLiteral("1"));
    QTest::keyClick(screen.firstCode(), Qt::Key_Return);
    TypeInto(screen.lastCode(), QStringLiteral("20"));
    QTest::keyClick(screen.lastCode(), Qt::Key_Return);
    {
        MessageBoxes boxes;
        PreviewWatch preview;
        QTest::keyClick(screen.button(QStringLiteral("Confirmar")), Qt::Key_Return);
        // An empty range only warns: no preview, the screen stays open and Confirmar stays enabled
        // for another try.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("nenhum produto nessa faixa de códigos")});
        EXPECT_EQ(preview.shown, 0);
        EXPECT_TRUE(screen.isVisible()); // the operator types another range
        EXPECT_TRUE(screen.button(QStringLiteral("Confirmar"))->isEnabled());
    }
    // setText skips the padding, so the range runs from "1" to "Z" as typed and takes in both
    // products.
    screen.firstCode()->setText(QStringLiteral("1"));
    screen.lastCode()->setText(QStringLiteral("Z"));
    MessageBoxes boxes;
    PreviewWatch preview;
    QTest::mouseClick(screen.button(QStringLiteral("Confirmar")), Qt::LeftButton);
    // Exactly one notice comes before the preview, and it ends by naming ESCOVAÇÃO after a colon
    // and newline. The preview is still shown.
    ASSERT_EQ(boxes.notices().size(), 1);
    EXPECT_TRUE(boxes.notices().first().endsWith(QStringLiteral(":\nESCOVAÇÃO"))) << boxes.notices().first().toStdString();
    EXPECT_EQ(preview.shown, 1);
}
