// setup.INI: twenty positions, carried whole.
#include "counter/countersettings.h"
#include "counter/receiptoutput.h"
#include "modal.h"
#include "platform/workstation.h"
#include "qtprint.h"
#include "workstationfolder.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

// Covers three cases in order: no setup file, a file with only twelve positions, and positions
// holding text where a number is expected.
TEST(CounterSettingsFile, MissingShortAndGarbageFiles)
{
    TempWorkstationFolder home;
    EXPECT_FALSE(CounterSettingsExist());
    // With no file on disk, the loaded values fall back to defaults: receipt printing stays off,
    // while the font size and paper feed both read as 7.
    const CounterSettings none = LoadCounterSettings();
    EXPECT_TRUE(none.PrintReceipt.isEmpty()); // no file: no receipt until the screen saves one
    EXPECT_EQ(none.fontSize(), 7);
    EXPECT_EQ(none.receipt().paperFeed, 7);

    // Twelve lines: the rest read as empty, and saving writes all twenty back.
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("L%1").arg(i);
    // Index 10 is position 11, read back as ReceiptMessage1; index 9 is position 10, the paper
    // feed, here given text that is not a number.
    twelve[10] = QStringLiteral("   MUITO OBRIGADO  ");
    twelve[9] = QStringLiteral("abc");
    ASSERT_TRUE(LineFile::write(CounterSettingsPath(), twelve));
    CounterSettings s = LoadCounterSettings();
    EXPECT_EQ(s.ReceiptMessage1, QStringLiteral("   MUITO OBRIGADO  ")); // blanks kept
    EXPECT_TRUE(s.ReceiptPrinter.isEmpty());
    // A paper feed that does not parse falls back to the same 7 used when there is no file.
    EXPECT_EQ(s.receipt().paperFeed, 7); // "abc"
    // Only correctForSaving rewrites bad numeric text: the paper feed becomes "7", and the service
    // percent, read from position 2, becomes "0".
    s.correctForSaving();
    EXPECT_EQ(s.PaperFeed, QStringLiteral("7"));
    EXPECT_EQ(s.servicePercent, QStringLiteral("0")); // "L2" is no number
    ASSERT_TRUE(SaveCounterSettings(s));
    const QStringList lines = LineFile::load(CounterSettingsPath()).lines();
    // Twelve positions read in, yet twenty are written out, so the file always keeps its full
    // layout.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.at(0), QStringLiteral("L1"));
    // Position 10 now holds the corrected "7" instead of "abc".
    EXPECT_EQ(lines.at(9), QStringLiteral("7"));
    EXPECT_EQ(lines.at(10), QStringLiteral("   MUITO OBRIGADO  "));
    EXPECT_TRUE(lines.at(19).isEmpty());
}

// The viewer's point size comes from fonte.INI in the workstation folder; setup's ReceiptFontSize
// of 11 must never reach it.
TEST(CounterSettingsFile, TheReceiptViewerTakesItsFontSizeFromFonteIniNotFromSetup)
{
    TempWorkstationFolder home;
    CounterSettings settings = CounterSettings::Defaults();
    settings.PrintReceipt = QStringLiteral("S");
    settings.ReceiptPrinter = QStringLiteral("Visualizar");
    settings.ReceiptFontSize = QStringLiteral("11");
    // ModalWatch catches the viewer when it opens and reads its text font; the lambda returns 0 if
    // no viewer appears.
    const auto viewerFont = [&settings] {
        int size = 0;
        ModalWatch viewer("orlena::ReceiptViewer", [&size](QWidget *w) {
            size = static_cast<ReceiptViewer *>(w)->text()->font().pointSize();
        });
        OutputReceipt({QStringLiteral("LINHA")}, settings, nullptr);
        return size;
    };
    EXPECT_EQ(viewerFont(), 7) << "no fonte.INI";
    QFile fonte(home.file(QStringLiteral("fonte.INI")));
    ASSERT_TRUE(fonte.open(QIODevice::WriteOnly));
    // Writes a single line, 9 followed by CRLF; the viewer then shows 9, not the 11 from setup.
    fonte.write("9\r\n");
    fonte.close();
    EXPECT_EQ(viewerFont(), 9);
}

TEST(CounterSettingsFile, AReceiptThatCannotBePrintedIsShownAndTheDefaultPrinterTextShowsIt)
{
    TempWorkstationFolder home;
    CounterSettings settings = CounterSettings::Defaults(); // line 16: "VI - Video (Visualiza)"
    ASSERT_EQ(settings.PrintReceipt, QStringLiteral("S"));
    // Returns how many viewers opened showing exactly "LINHA" and hands back the failure texts
    // that MessageBoxes collected.
    const auto output = [&settings](QStringList *failures) {
        MessageBoxes boxes;
        int shown = 0;
        ModalWatch viewer("orlena::ReceiptViewer", [&shown](QWidget *w) {
            shown += static_cast<ReceiptViewer *>(w)->text()->toPlainText() == QStringLiteral("LINHA");
        });
        OutputReceipt({QStringLiteral("LINHA")}, settings, nullptr);
        *failures = boxes.failures();
        return shown;
    };
    QStringList failures;
    EXPECT_EQ(output(&failures), 1) << "the default of a new installation";
    EXPECT_TRUE(failures.isEmpty());

    // When a default printer exists, an unknown printer name prints there, so the
    // fallback-to-viewer path cannot be reached.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer: a missing printer name prints there";
    settings.ReceiptPrinter = QStringLiteral("IMPRESSORA QUE NAO EXISTE");
    // A printer that is not installed still brings up the viewer once, plus exactly one message
    // saying the sale was recorded.
    EXPECT_EQ(output(&failures), 1) << "a printer that is not installed";
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith(QStringLiteral("A venda foi gravada, mas o cupom não foi impresso"))) << failures.first().toStdString();
}

TEST(ReceiptViewerFiles, SavingOverAnExistingFileAsksFirstWithTheSuffixTheFileGets)
{
    TempWorkstationFolder home;
    const QString existing = home.file(QStringLiteral("cupom.doc"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("o cupom de ontem");
    }
    ReceiptViewer viewer({QStringLiteral("Controle: 0123")}, 7);
    viewer.show();
    auto *save = viewer.findChild<QPushButton *>(QStringLiteral("salvar"));
    ASSERT_TRUE(save);
    // Answers any QMessageBox with the given button, types the name into the file dialog and
    // presses Return, then returns the question texts it saw.
    const auto saveAs = [&](const QString &typed, QMessageBox::StandardButton answer) {
        QStringList asked;
        ModalWatch question("QMessageBox", [&](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            asked << box->text();
            box->button(answer)->click();
        });
        ModalWatch files("QFileDialog", [&](QWidget *w) {
            auto *name = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            TypeInto(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        save->click();
        return asked;
    };
    // Yields an empty array if the file cannot be opened.
    const auto content = [&] {
        QFile f(existing);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // "cupom" typed: the question names cupom.doc, and No keeps it.
    const QStringList asked = saveAs(home.file(QStringLiteral("cupom")), QMessageBox::No);
    // Typing "cupom" raises a question naming cupom.doc, so the .doc suffix is added before the
    // existence check.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("cupom.doc"))) << asked.first().toStdString();
    EXPECT_EQ(content(), QByteArray("o cupom de ontem"));

    EXPECT_EQ(saveAs(home.file(QStringLiteral("cupom")), QMessageBox::Yes).size(), 1);
    // Answering Yes replaces the old text with RTF, written under the same name.
    EXPECT_TRUE(content().startsWith("{\\rtf1")) << content().constData();
    // The suffix is added once, never doubled.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("cupom.doc.doc"))));
}
