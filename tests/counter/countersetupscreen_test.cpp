// "Setup da Comanda" worked from the keyboard over a real workstation folder: what it shows, the
// rules of its fields, and the 20 lines it writes.
#include "counter/countersetupscreen.h"
#include "modal.h"
#include "platform/workstation.h"
#include "qtprint.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class CounterSetup : public ::testing::Test {
protected:
    CounterSetup() : m_old(qgetenv("ZENTARO_HOME")) { qputenv("ZENTARO_HOME", QFile::encodeName(m_dir.path())); }
    ~CounterSetup() override { qputenv("ZENTARO_HOME", m_old); }

    static QStringList written() { return LineFile::load(CounterSettingsPath()).lines(); }
    static void writeFile(const QStringList &lines) { ASSERT_TRUE(LineFile::write(CounterSettingsPath(), lines)); }
    // Opens the screen, lets `work` drive it, and tells whether it was closed by saving.
    bool run(const std::function<void(CounterSetupScreen &)> &work)
    {
        CounterSetupScreen screen(session);
        bool saved = false;
        QObject::connect(&screen, &QDialog::accepted, [&saved] { saved = true; });
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        work(screen);
        return saved;
    }
    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    Session session;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace

TEST_F(CounterSetup, WithoutAFileTheDefaultsShowAndCancelWritesNothing)
{
    const bool saved = run([](CounterSetupScreen &s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Setup da Comanda"));
        const QString labels = LabelsText(&s);
        for (const char *caption : {"Tipo de Impressora -", "Tamanho da fonte", "Utiliza Gaveta Confirme (S/N)",
                                    "Avanço do Papel  (numero de Linhas / Padrão 7 linhas) ",
                                    "Imprimir Cupom / Pagamento Serviço", "| Mensagem Cupom  |"})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
        EXPECT_EQ(s.printerField()->currentText(), QStringLiteral("VI - Video (Visualiza)"));
        const QStringList printers = QPrinterInfo::availablePrinterNames() + QStringList{"Nao Imprimir", "Visualizar"};
        EXPECT_EQ(items(s.printerField()), printers);
        EXPECT_EQ(s.fontSizeField()->currentText(), QStringLiteral("8"));
        const QStringList sizes{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
        EXPECT_EQ(items(s.fontSizeField()), sizes);
        EXPECT_EQ(s.drawerField()->text(), QStringLiteral("N"));
        EXPECT_EQ(s.paperFeedField()->text(), QStringLiteral("7"));
        EXPECT_EQ(s.printReceiptField()->text(), QStringLiteral("S"));
        EXPECT_EQ(s.message1Field()->text(), QStringLiteral("    OBRIGADO"));
        EXPECT_EQ(s.message2Field()->text(), QStringLiteral("  VOLTE SEMPRE.. "));
        EXPECT_EQ(s.focusWidget(), s.printerField());
        QTest::keyClick(s.windowHandle(), Qt::Key_A, Qt::AltModifier); // "&A- Cancelar/retornar"
        // A mnemonic clicks its button a moment later (the button is shown going down first).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 1000));
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QFile::exists(CounterSettingsPath()));
}

TEST_F(CounterSetup, TypedFromTheKeyboardInEnterOrderAndSavedWithTheRulesApplied)
{
    const bool saved = run([](CounterSetupScreen &s) {
        // Printer → font → drawer → paper feed → receipt → messages → "&B- Confirmar/Gravar".
        TypeInto(s.printerField(), QStringLiteral("Visualizar"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.fontSizeField());
        TypeInto(s.fontSizeField(), QStringLiteral("11"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.drawerField());
        TypeInto(s.drawerField(), QStringLiteral("s"));
        EXPECT_EQ(s.drawerField()->text(), QStringLiteral("S"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.paperFeedField());
        TypeInto(s.paperFeedField(), QStringLiteral("abc"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.printReceiptField());
        EXPECT_EQ(s.paperFeedField()->text(), QStringLiteral("ABC")); // corrected only on saving
        TypeInto(s.printReceiptField(), QStringLiteral("X"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.printReceiptField()->text(), QStringLiteral("S")); // anything but N, once left
        EXPECT_EQ(s.focusWidget(), s.message1Field());
        TypeInto(s.message1Field(), QStringLiteral("   obrigada, volte!  "));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.message2Field());
        TypeInto(s.message2Field(), QString::fromUtf8("  salão d'ana; até já "));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.focusWidget(), s.saveButton());
        // Nothing is written before the button is pressed.
        EXPECT_FALSE(QFile::exists(CounterSettingsPath()));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_TRUE(saved);
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines, (QStringList{"Tx Opcional", "10", "5,00", "S", "S", "S", "S", "S", "15", "7",
                                  "   OBRIGADA, VOLTE!  ", QString::fromUtf8("  SALÃO D'ANA; ATÉ JÁ "), "0", "0", "0",
                                  "Visualizar", "N", "#27 + #118 + #140", "S", "11"}));
    // The closing reads what was saved.
    const CounterSettings read = LoadCounterSettings();
    EXPECT_EQ(read.PrintReceipt, QStringLiteral("S"));
    EXPECT_EQ(read.ReceiptPrinter.trimmed(), QStringLiteral("Visualizar"));
    EXPECT_EQ(read.fontSize(), 11);
    EXPECT_EQ(read.receipt().message1, QStringLiteral("   OBRIGADA, VOLTE!  "));
}

TEST_F(CounterSetup, LinesWithoutAFieldAreCarriedAndAShortFileIsWrittenWithTwentyLines)
{
    const struct {
        QStringList file;
        QStringList saved; // after "N" typed in "Imprimir Cupom" and saved
    } cases[] = {
        // Twelve lines: 13 to 20 read empty; the three list positions become their default 0.
        {{"Tx Servico", "12", "3,50", "N", "S", "N", "S", "N", "20", "5", " MSG 1 ", "MSG 2"},
         {"Tx Servico", "12", "3,50", "N", "S", "N", "N", "N", "20", "5", " MSG 1 ", "MSG 2", "0", "0", "0", "", "",
          "", "", ""}},
        // Twenty lines of odd values: carried as they are, but a list position must be a whole
        // number and the two hidden numbers must be numbers.
        {{"Cobertura", "abc", "x", "1", "2", "3", "S", "4", "nove", "12", "A", "B", "2", "x", "7", "PDF", "S",
          "#27 + #112", "N", "9"},
         {"Cobertura", "0", "0", "1", "2", "3", "N", "4", "nove", "12", "A", "B", "2", "0", "7", "PDF", "S",
          "#27 + #112", "N", "9"}},
    };
    for (const auto &c : cases) {
        writeFile(c.file);
        const bool saved = run([&c](CounterSetupScreen &s) {
            EXPECT_EQ(s.printerField()->currentText(), c.file.value(15));
            EXPECT_EQ(s.fontSizeField()->currentText(), c.file.value(19));
            EXPECT_EQ(s.message1Field()->text(), c.file.value(10));
            TypeInto(s.printReceiptField(), QStringLiteral("n"));
            QTest::keyClick(s.focusWidget(), Qt::Key_Return);
            EXPECT_EQ(s.printReceiptField()->text(), QStringLiteral("N"));
            QTest::mouseClick(s.saveButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(saved);
        EXPECT_EQ(written(), c.saved);
    }
}

TEST_F(CounterSetup, SavedByItsShortcutWithoutLeavingAField)
{
    const bool saved = run([](CounterSetupScreen &s) {
        TypeInto(s.printReceiptField(), QStringLiteral("x"));
        QTest::keyClick(s.windowHandle(), Qt::Key_B, Qt::AltModifier);
        // A mnemonic clicks its button a moment later (the button is shown going down first).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 1000));
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(written().value(6), QStringLiteral("S"));
}

TEST_F(CounterSetup, AFileThatCannotBeWrittenIsToldAndTheScreenStaysOpen)
{
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir().mkpath(CounterSettingsPath()));
    MessageBoxes boxes;
    const bool saved = run([](CounterSetupScreen &s) {
        QTest::mouseClick(s.saveButton(), Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        s.reject();
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(CounterSettingsPath())) << boxes.failures().first().toStdString();
}
