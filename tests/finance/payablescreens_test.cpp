// "Arquivo de Duplicatas", "Localiza Duplicatas" and the supplier movement card driven as the
// operator types: a title registered, settled, its settlement undone and the title deleted
// behind the master gate, each with its movement; the search picking a title; the inputs that
// must store nothing; the card of a supplier chosen in the lookup.
#include "finance/payablescreens.h"
#include "finance/suppliercardscreen.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "previewwatch.h"
#include "screenshot.h"
#include "common/dates.h"
#include "ui/accessgate.h"
#include "ui/fields.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class PayablesScreenTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // The screens built in each test take this session, so it must point at the fixture's
        // connections before any screen is constructed.
        session.connections = &conns();
        // Supplier 4 is the one typed in the registration and picked by "dist" in the lookup.
        // Supplier 5 carries the second NF-2 and the title with the quote in its number.
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 4}, {"NOME", QStringLiteral("DISTRIBUIDORA BELA")}});
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 5}, {"NOME", QStringLiteral("COMPANHIA DE ENERGIA")}});
        // Two settlement types, so the screen's type choice is expected to hold exactly two
        // entries, the second shown as "002 BANCO DO BRASIL".
        insert(QStringLiteral("TIPBAIXA"), {{"CODIGO", 1}, {"NOME", QStringLiteral("CARTEIRA")}});
        insert(QStringLiteral("TIPBAIXA"), {{"CODIGO", 2}, {"NOME", QStringLiteral("BANCO DO BRASIL")}});
    }
    // Each helper sends one press and release to the given widget, so where focus goes next is
    // decided only by the screen's own key handling.
    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    static void Key(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }
    // The dialog must be the active window before any hasFocus check can pass. An ASSERT inside
    // this helper ends only the helper, not the calling test.
    static void Open(QDialog &s)
    {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    }
    // PAGFIC as text, one row a line: DUPLICATA|CODIGO|DATA|DC|VALOR.
    static QStringList movements()
    {
        QStringList out;
        // Ordering by ID returns movements in the order they were written, so last() in the tests
        // is always the newest movement.
        SqlRows r = RunSql(mainDb(), QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, DC, VALOR FROM PAGFIC ORDER BY ID"));
        // Each row is rendered like "10001-A|4|01/03/26|D|150,40": the number is trimmed of the
        // column's padding, the date uses two-digit years, and the amount uses Money text with a
        // comma.
        while (r.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.text("DUPLICATA").trimmed(), r.text("CODIGO"),
                            r.value("DATA").toDate().toString(QStringLiteral("dd/MM/yy")), r.text("DC"),
                            Money::FromDouble(r.number("VALOR")).text());
        return out;
    }
    // The title as stored: DUPLICATA|CODIGO|NOME|EMISSAO|VENCIMENTO|BAIXA|VALOR|TIPO|BANCO.
    static QString stored(const char *number)
    {
        // TRIM on the column lets the bare number match a padded stored value. Only the first row
        // returned is read.
        SqlRows r = RunSql(mainDb(), QStringLiteral("SELECT * FROM PAGARQ WHERE TRIM(DUPLICATA) = ?"),
                           {QString::fromUtf8(number)});
        // The delete step compares against this text to show that the row is gone.
        if (!r.next())
            return QStringLiteral("(none)");
        // A null date column gives an invalid QDate, which formats as an empty string. That is why
        // an unsettled title shows "||" between due date and value.
        const auto date = [&](const char *c) { return r.value(c).toDate().toString(QStringLiteral("dd/MM/yy")); };
        return QStringList{r.text("DUPLICATA").trimmed(), r.text("CODIGO"), r.text("NOME").trimmed(), date("EMISSAO"),
                           date("VENCIMENTO"), date("BAIXA"), Money::FromDouble(r.number("VALOR")).text(),
                           r.text("TIPO"), r.text("BANCO").trimmed()}
            .join(QLatin1Char('|'));
    }
    // Types a number and leaves it with Enter, answering the registration question with `answer`.
    static QStringList typeNumber(PayablesScreen &s, const QString &number, const char *answer = "S")
    {
        // The boxes object answers any message box with `answer` and records every text shown.
        // When the number already exists no question appears and the returned list is empty.
        MessageBoxes boxes({QString::fromLatin1(answer)});
        TypeInto(s.numberField(), number);
        Enter(s.numberField());
        return boxes.texts;
    }
    Session session;
};

} // namespace

// One title's whole life on the screen. Each step checks both the PAGARQ row and the PAGFIC
// movements: registering writes a D on the issue date, settling a C on the settlement day, undoing
// a D on the undo day, and deleting removes the title together with all three movements.
TEST_F(PayablesScreenTest, ATitleRegisteredSettledUndoneAndDeletedWithItsMovements)
{
    PayablesScreen s(session);
    Open(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Arquivo de Duplicatas"));
    EXPECT_EQ(s.typeChoice()->count(), 2);
    EXPECT_EQ(s.typeChoice()->itemText(1), QStringLiteral("002 BANCO DO BRASIL"));
    EXPECT_TRUE(s.numberField()->hasFocus());

    // Registering: the question, then the fields one Enter after another.
    EXPECT_EQ(typeNumber(s, QStringLiteral("10001-a")), QStringList{TitleNotFoundQuestion()});
    // The typed lowercase "a" is stored as "A", so the field uppercases as it goes.
    EXPECT_EQ(s.numberField()->text(), QStringLiteral("10001-A"));
    ASSERT_TRUE(s.codeField()->hasFocus());
    TypeInto(s.codeField(), QStringLiteral("4"));
    Enter(s.codeField());
    EXPECT_EQ(s.nameField()->text(), QStringLiteral("DISTRIBUIDORA BELA"));
    ASSERT_TRUE(s.nameField()->hasFocus());
    Enter(s.nameField());
    // Dates are typed as six bare digits ddMMyy, so "010326" is 01/03/26.
    QTest::keyClicks(s.issuedField(), QStringLiteral("010326"));
    Enter(s.issuedField());
    QTest::keyClicks(s.dueField(), QStringLiteral("310326"));
    Enter(s.dueField());
    ASSERT_TRUE(s.settledField()->hasFocus());
    // Enter on the empty settlement date leaves it blank, which is why the stored BAIXA is empty.
    Enter(s.settledField());
    Enter(s.typeField());
    ASSERT_TRUE(s.typeChoice()->hasFocus());
    // Two Down presses end on index 1 even when the first is already selected. Enter then copies
    // that entry's code "002" into the type field, stored later as TIPO 2.
    Key(s.typeChoice(), Qt::Key_Down);
    Key(s.typeChoice(), Qt::Key_Down);
    Enter(s.typeChoice());
    EXPECT_EQ(s.typeField()->text(), QStringLiteral("002"));
    TypeInto(s.bankField(), QStringLiteral("ag 0123"));
    Enter(s.bankField());
    // The decimal point typed becomes the comma the field shows.
    TypeInto(s.valueField(), QStringLiteral("150.40"));
    EXPECT_EQ(s.valueField()->text(), QStringLiteral("150,40"));
    Enter(s.valueField());
    TypeInto(s.interestField(), QStringLiteral("0"));
    Enter(s.interestField());
    ASSERT_TRUE(s.confirmButton()->hasFocus());
    KeepScreenshot(&s, "arquivo-de-duplicatas-cadastro");
    {
        // A box raised by the confirm would land in texts, so an empty list proves the
        // registration went through silently. The stream prints any texts on failure.
        MessageBoxes boxes;
        Enter(s.confirmButton());
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    // The bank text "ag 0123" comes back uppercased, and the type code "002" loses its zeros.
    EXPECT_EQ(stored("10001-A"), QStringLiteral("10001-A|4|DISTRIBUIDORA BELA|01/03/26|31/03/26||150,40|2|AG 0123"));
    EXPECT_EQ(movements(), QStringList{QStringLiteral("10001-A|4|01/03/26|D|150,40")});
    EXPECT_TRUE(s.numberField()->hasFocus());
    // After a confirm the form is cleared and focus returns to the number, ready for the next
    // title.
    EXPECT_TRUE(s.codeField()->text().isEmpty());

    // Settling: the title found by its number, F6, the day, F7.
    EXPECT_TRUE(typeNumber(s, QStringLiteral("10001-A")).isEmpty());
    EXPECT_EQ(s.valueField()->text(), QStringLiteral("150,40"));
    EXPECT_EQ(s.dueField()->text(), QStringLiteral("31/03/26"));
    // F6 is sent to the code field yet moves focus to the settlement date. F7 there confirms, and
    // the day typed becomes both BAIXA and the date of the C movement.
    Key(s.codeField(), Qt::Key_F6);
    ASSERT_TRUE(s.settledField()->hasFocus());
    QTest::keyClicks(s.settledField(), QStringLiteral("100326"));
    Key(s.settledField(), Qt::Key_F7);
    EXPECT_EQ(stored("10001-A"), QStringLiteral("10001-A|4|DISTRIBUIDORA BELA|01/03/26|31/03/26|10/03/26|150,40|2|AG 0123"));
    EXPECT_EQ(movements().last(), QStringLiteral("10001-A|4|10/03/26|C|150,40"));

    // Settling it again is refused at F6 already.
    typeNumber(s, QStringLiteral("10001-A"));
    {
        MessageBoxes boxes;
        Key(s.codeField(), Qt::Key_F6);
        // The refusal quotes the stored settlement day. The movement count that follows shows that
        // no C was written twice.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("O título 10001-A já foi baixado em 10/03/26.")});
    }
    EXPECT_EQ(movements().size(), 2);

    // "Limpar Baixa": the day of the undoing, Enter, Enter on "F7/Con&firmar".
    s.clearSettlementButton()->click();
    ASSERT_TRUE(s.reversalField()->isVisible());
    ASSERT_TRUE(s.reversalField()->hasFocus());
    QTest::keyClicks(s.reversalField(), QStringLiteral("120326"));
    Enter(s.reversalField());
    EXPECT_EQ(FieldDate(s.settledField()), std::nullopt);
    ASSERT_TRUE(s.confirmButton()->hasFocus());
    KeepScreenshot(&s, "arquivo-de-duplicatas-limpar-baixa");
    Enter(s.confirmButton());
    EXPECT_EQ(stored("10001-A"), QStringLiteral("10001-A|4|DISTRIBUIDORA BELA|01/03/26|31/03/26||150,40|2|AG 0123"));
    EXPECT_EQ(movements().last(), QStringLiteral("10001-A|4|12/03/26|D|150,40"));
    EXPECT_FALSE(s.reversalField()->isVisible());

    // Deleting: refused at the gate, then allowed to the master and confirmed.
    typeNumber(s, QStringLiteral("10001-A"));
    {
        // The watch runs the handler on the gate dialog when it opens. Cancelling yields the
        // padded refusal text, and seen() counts exactly one gate.
        ModalWatch gate("orlena::AccessGateDialog",
                        [](QWidget *w) { static_cast<AccessGateDialog *>(w)->cancelButton()->click(); });
        MessageBoxes boxes;
        s.deleteButton()->click();
        EXPECT_EQ(gate.seen(), 1);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("     Usuario não autorizado      ")});
    }
    // The refusal keeps all three movements but still clears the number field.
    EXPECT_EQ(movements().size(), 3);
    EXPECT_TRUE(s.numberField()->text().isEmpty());
    typeNumber(s, QStringLiteral("10001-A"));
    // This watch lives to the end of the test, so the gate opened by the next delete is answered
    // with the master's name and password.
    ModalWatch gate("orlena::AccessGateDialog", [](QWidget *w) {
        auto *g = static_cast<AccessGateDialog *>(w);
        TypeInto(g->nameEdit(), MasterName);
        TypeInto(g->passwordEdit(), MasterPassword);
        g->confirmButton()->click();
    });
    // "S" answers the delete question. The check that follows shows PAGFIC emptied, so deleting
    // takes every movement of the title with it.
    MessageBoxes boxes({QStringLiteral("S")});
    s.deleteButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Excluir Este Titulo ?")});
    EXPECT_EQ(stored("10001-A"), QStringLiteral("(none)"));
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_TRUE(s.numberField()->hasFocus());
}

TEST_F(PayablesScreenTest, TheSearchHandsBackTheTitleChosen)
{
    PayablesScreen s(session);
    Open(s);
    // F9 with nothing typed and no titles on file: an empty list, nothing shown.
    {
        // With no titles the grid has no rows. Enter on it hands nothing back, so foundId stays 0
        // and the number stays blank.
        ModalWatch search("orlena::TitleSearch", [](QWidget *w) {
            EXPECT_EQ(static_cast<TitleSearch *>(w)->rows()->rowCount(), 0);
            Enter(static_cast<TitleSearch *>(w)->grid());
        });
        Key(s.numberField(), Qt::Key_F9);
        EXPECT_EQ(search.seen(), 1);
    }
    EXPECT_EQ(s.foundId(), 0);
    EXPECT_TRUE(s.numberField()->text().isEmpty());

    // The input is reused: only number and value change in the loop. n[3] is the digit after
    // "NF-", so NF-1 gets "11,00", NF-2 "12,00", NF-3 "13,00".
    TitleInput t;
    t.supplier = QStringLiteral("4");
    t.name = QStringLiteral("DISTRIBUIDORA BELA");
    t.issued = QStringLiteral("01/03/26");
    t.value = QStringLiteral("10");
    for (const char *n : {"NF-1", "NF-2", "NF-3"}) {
        t.number = QLatin1String(n);
        t.value = QStringLiteral("1%1,00").arg(n[3]);
        // Registering through ConfirmTitle with id 0 writes straight to the database, bypassing
        // the screen. The returned id is what the search must later hand back.
        ConfirmTitle(conns(), TitleAct::Register, 0, t);
    }
    // The same number at another supplier: the search tells them apart.
    t.number = QStringLiteral("NF-2");
    t.supplier = QStringLiteral("5");
    t.name = QStringLiteral("COMPANHIA DE ENERGIA");
    t.value = QStringLiteral("99");
    // Four titles and four D movements now exist. Two of them are NF-2, at suppliers 4 and 5.
    const int energy = ConfirmTitle(conns(), TitleAct::Register, 0, t);

    ModalWatch search("orlena::TitleSearch", [](QWidget *w) {
        auto *d = static_cast<TitleSearch *>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Localiza Duplicatas"));
        EXPECT_EQ(d->rows()->rowCount(), 4);
        // The lowercase "nf-2" still lands on an NF-2 row and moves focus to the grid. The Down
        // press leaves that row, and the foundId check below shows the row reached is supplier 5's
        // title.
        TypeInto(d->searchEdit(), QStringLiteral("nf-2"));
        Enter(d->searchEdit());
        EXPECT_EQ(d->currentCell(0), QStringLiteral("NF-2"));
        EXPECT_TRUE(d->grid()->hasFocus());
        Key(d->grid(), Qt::Key_Down);
        KeepScreenshot(d, "localiza-duplicatas");
        Enter(d->grid());
    });
    Key(s.numberField(), Qt::Key_F9);
    EXPECT_EQ(search.seen(), 1);
    EXPECT_EQ(s.foundId(), energy);
    EXPECT_EQ(s.numberField()->text(), QStringLiteral("NF-2"));
    EXPECT_EQ(s.codeField()->text(), QStringLiteral("5"));
    // The screen loads the chosen title's own code and value, not those of the other NF-2.
    EXPECT_EQ(s.valueField()->text(), QStringLiteral("99,00"));

    // A confirm stores that very title, not the first NF-2.
    TypeInto(s.valueField(), QStringLiteral("98"));
    MessageBoxes boxes;
    // F7 on a loaded title edits it by its id: the energy title becomes 98,00 (9800 cents).
    // Supplier 4's NF-2, which FindTitle finds by number, keeps its 12,00.
    Key(s.valueField(), Qt::Key_F7);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(TitleWithId(mainDb(), energy)->value, Money::FromCents(9800));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PAGFIC")), 4); // an edit writes no movement
    EXPECT_EQ(FindTitle(mainDb(), QStringLiteral("NF-2"))->value, Money::FromCents(1200));
}

TEST_F(PayablesScreenTest, BadInputStoresNothingAndSaysWhy)
{
    PayablesScreen s(session);
    Open(s);
    // F7 and F6 before anything is typed.
    {
        MessageBoxes boxes;
        // F7 with nothing loaded says nothing. F6 asks for a title to be located first.
        Key(s.numberField(), Qt::Key_F7);
        EXPECT_TRUE(boxes.texts.isEmpty());
        Key(s.numberField(), Qt::Key_F6);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Localize o título a baixar (F9).")});
    }
    // Twenty characters: the field takes fifteen, as the column does.
    typeNumber(s, QStringLiteral("ABCDEFGHIJ1234567890"), "N");
    EXPECT_TRUE(s.numberField()->text().isEmpty()); // "Não": the number goes
    TypeInto(s.numberField(), QStringLiteral("ABCDEFGHIJ1234567890"));
    // Of twenty characters only the first fifteen stay in the field.
    EXPECT_EQ(s.numberField()->text(), QStringLiteral("ABCDEFGHIJ12345"));

    // A registration whose value, then dates, are wrong: told, and nothing stored.
    typeNumber(s, QStringLiteral("D'AGUA-01"));
    // Code 99 is not in FORNECEDOR, so Enter raises the not-found text and keeps focus on the
    // code.
    TypeInto(s.codeField(), QStringLiteral("99"));
    {
        MessageBoxes boxes;
        Enter(s.codeField());
        EXPECT_EQ(boxes.texts, QStringList{SupplierNotFoundText()});
        EXPECT_TRUE(s.codeField()->hasFocus());
        // Back to the number without a supplier: nothing said; Enter there keeps the registration.
        QTest::keyClick(s.codeField(), Qt::Key_Backtab);
        EXPECT_TRUE(s.numberField()->hasFocus());
        EXPECT_TRUE(boxes.texts.size() == 1);
        // No new question text is expected before focus returns to the code field, as the
        // registration begun is kept.
        Enter(s.numberField());
        EXPECT_TRUE(s.codeField()->hasFocus());
    }
    TypeInto(s.codeField(), QStringLiteral("5"));
    Enter(s.codeField());
    QTest::keyClicks(s.issuedField(), QStringLiteral("010726"));
    // Each case first restores a valid value 80,00 and issue date 01/07/26, then spoils one field.
    // That way every refused confirm has exactly one cause, named in its message. For example,
    // 31/02/26 fails because February has no 31st.
    const struct {
        const char *what;
        QLineEdit *field;
        const char *typed;
        QString told;
    } cases[] = {
        {"letters in value", s.valueField(), "12a", QStringLiteral("\"Valor\" não é um valor: 12a")},
        {"31/02/26", s.issuedField(), "310226", QStringLiteral("\"Emissao\" não é uma data válida (DD/MM/AA): 31/02/26")},
        {"an empty issue date", s.issuedField(), " ", QStringLiteral("Informe a data de emissão (DD/MM/AA).")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TypeInto(s.valueField(), QStringLiteral("80,00"));
        QTest::keyClicks(s.issuedField(), QStringLiteral("010726"));
        TypeInto(c.field, QString::fromLatin1(c.typed));
        MessageBoxes boxes;
        Key(c.field, Qt::Key_F7);
        EXPECT_EQ(boxes.texts, QStringList{c.told});
        // After every refused confirm both tables are still empty.
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PAGARQ")), 0);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PAGFIC")), 0);
    }
    // Put right, the quote is just a character of the number.
    TypeInto(s.valueField(), QStringLiteral("80,00"));
    QTest::keyClicks(s.issuedField(), QStringLiteral("010726"));
    {
        MessageBoxes boxes;
        Key(s.issuedField(), Qt::Key_F7);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    // With no due date, settlement, type or bank typed, the row keeps empty dates, TIPO 0 and an
    // empty bank. The apostrophe is stored as part of the number.
    EXPECT_EQ(stored("D'AGUA-01"), QStringLiteral("D'AGUA-01|5|COMPANHIA DE ENERGIA|01/07/26|||80,00|0|"));
    EXPECT_EQ(movements(), QStringList{QStringLiteral("D'AGUA-01|5|01/07/26|D|80,00")});

    // Settling with an impossible or an empty day.
    typeNumber(s, QStringLiteral("D'AGUA-01"));
    // An impossible day and a blank day each raise exactly one message at F7.
    for (const char *day : {"310226", " "}) {
        Key(s.codeField(), Qt::Key_F6);
        QTest::keyClicks(s.settledField(), QString::fromLatin1(day));
        MessageBoxes boxes;
        Key(s.settledField(), Qt::Key_F7);
        EXPECT_EQ(boxes.texts.size(), 1) << day;
    }
    EXPECT_EQ(movements().size(), 1);
    // The single D movement remains and BAIXA is still null, so neither bad day settled the title.
    EXPECT_FALSE(TitleWithId(mainDb(), s.foundId())->settled.isValid());

    // The help panel.
    s.helpButton()->click();
    ASSERT_TRUE(s.helpPanel()->isVisible());
    // The help panel's labels include a worked example of how to build a title number.
    EXPECT_TRUE(LabelsText(s.helpPanel()).contains(QStringLiteral("ENER072010 <- ENER (Energia) 07 (mes) 2010 (o ano) ")));
    KeepScreenshot(&s, "arquivo-de-duplicatas-ajuda");
    // The close button is found by its object name "fechar".
    Enter(s.helpPanel()->findChild<QPushButton *>(QStringLiteral("fechar")));
    EXPECT_FALSE(s.helpPanel()->isVisible());
}

TEST_F(PayablesScreenTest, TheSupplierCardOfASupplierChosenInTheLookup)
{
    // No name is set here. The supplier's name shown later comes from FORNECEDOR through the
    // lookup.
    TitleInput t;
    t.number = QStringLiteral("NF-7");
    t.supplier = QStringLiteral("4");
    t.issued = QStringLiteral("05/03/26");
    t.value = QStringLiteral("70");
    ConfirmTitle(conns(), TitleAct::Register, 0, t);

    SupplierCardScreen s(session);
    Open(s);
    // The card opens with code "0" and the preview option checked, so printing goes to a preview.
    EXPECT_EQ(s.codeField()->text(), QStringLiteral("0"));
    EXPECT_TRUE(s.previewChoice()->isChecked());
    {
        // The dialog is watched under the name "orlena::SupplierLookup" but driven through
        // LookupDialog. Typing "dist" and Enter picks DISTRIBUIDORA BELA.
        ModalWatch lookup("orlena::SupplierLookup", [](QWidget *w) {
            auto *l = static_cast<LookupDialog *>(w);
            TypeInto(l->searchEdit(), QStringLiteral("dist"));
            Enter(l->searchEdit());
        });
        Key(s.codeField(), Qt::Key_F4);
        EXPECT_EQ(lookup.seen(), 1);
    }
    // The chosen code is shown zero-padded to six digits, and focus moves on to the first date.
    EXPECT_EQ(s.codeField()->text(), QStringLiteral("000004"));
    EXPECT_EQ(s.nameLabel()->text(), QStringLiteral("DISTRIBUIDORA BELA"));
    ASSERT_TRUE(s.fromField()->hasFocus());
    // 31/02/26 is not a real date, so the print is refused with the wrong-date text and the card
    // stays open.
    QTest::keyClicks(s.fromField(), QStringLiteral("310226"));
    Enter(s.fromField());
    QTest::keyClicks(s.toField(), QStringLiteral("310326"));
    {
        MessageBoxes boxes;
        Enter(s.toField());
        s.printButton()->click();
        EXPECT_EQ(boxes.texts, QStringList{WrongDateText()});
        EXPECT_TRUE(s.isVisible());
    }
    QTest::keyClicks(s.fromField(), QStringLiteral("010326"));
    Enter(s.fromField());
    KeepScreenshot(&s, "ficha-de-movimento-fornecedor");
    // The watch counts previews opened and their pages. Here one one-page preview is shown and the
    // card closes afterwards.
    PreviewWatch preview;
    Enter(s.toField());
    Enter(s.printButton());
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pages, 1);
    EXPECT_FALSE(s.isVisible());

    // An unknown supplier is told; code 0 closes the screen.
    SupplierCardScreen other(session);
    Open(other);
    QTest::keyClicks(other.fromField(), QStringLiteral("010326"));
    QTest::keyClicks(other.toField(), QStringLiteral("310326"));
    // Dates are valid here, so the only fault left to report is the unknown code 99.
    TypeInto(other.codeField(), QStringLiteral("99"));
    {
        MessageBoxes boxes;
        other.printButton()->click();
        EXPECT_EQ(boxes.texts, QStringList{SupplierNotFoundText()});
    }
    // Code 0 closes the card as Rejected instead of printing.
    TypeInto(other.codeField(), QStringLiteral("0"));
    other.printButton()->click();
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}
