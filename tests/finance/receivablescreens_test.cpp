// The client account screen driven as the receptionist types: a client chosen, a payment
// typed and confirmed, a refused entry, a closed cash, and an entry deleted behind the gate.
#include "finance/receivablescreens.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "ui/accessgate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Fixture with a local database holding client 7 and one receivable of 50.00 for that client. The
// cash is open, so each test starts from a balance of 5000 cents.
class ReceivablesScreenTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, since it provides conns() and mainDb() used below.
        LocalDbTest::SetUp();
        session.connections = &conns();
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 7}, {"NOME", QStringLiteral("MARIA")}});
        // This is the only RECARQ row at start. A payment of 20,00 therefore leaves 50.00 - 20.00
        // = 3000 cents, as checked after the entry.
        insert(QStringLiteral("RECARQ"), {{"DUPLICATA", QStringLiteral("03-000011")}, {"CODIGO", 7}, {"NOME", QStringLiteral("MARIA")},
                                          {"EMISSAO", QDate(2026, 3, 2)}, {"VENCIMENTO", QDate(2026, 3, 2)}, {"VALOR", 50.0}});
        // A CAIXA of 5 shows "Caixa Aberto" on the screen. The closed-cash test sets 0 before
        // building its screen.
        RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    }
    // Return is how the receptionist moves from field to field and confirms, so every step below
    // goes through it.
    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    Session session;
};

} // namespace

TEST_F(ReceivablesScreenTest, APaymentTypedAndConfirmedLowersTheBalance)
{
    ReceivablesScreen s(session);
    s.show();
    s.activateWindow();
    // The key clicks and the hasFocus checks only work once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.cashLabel()->text(), QStringLiteral("|     Caixa Aberto      |"));
    // Code 7 plus Return loads the client's name and its one entry, then hands focus to the date
    // field.
    TypeInto(s.codeField(), QStringLiteral("7"));
    Enter(s.codeField());
    EXPECT_EQ(s.clientLabel()->text(), QStringLiteral("MARIA"));
    ASSERT_EQ(s.lines().size(), 1);
    EXPECT_TRUE(s.dateField()->hasFocus());
    // The date is typed as six digits, day, month and two-digit year.
    QTest::keyClicks(s.dateField(), QStringLiteral("050326"));
    Enter(s.dateField());
    TypeInto(s.comandaField(), QStringLiteral("11"));
    Enter(s.comandaField());
    TypeInto(s.historyField(), QStringLiteral("pagto parcial"));
    Enter(s.historyField());
    // Return on the D/C and L/V fields takes what they already hold; after the entry they show "C"
    // and "N".
    Enter(s.dcField());
    Enter(s.lvField());
    TypeInto(s.valueField(), QStringLiteral("20,00"));
    {
        // Scoped so the later F7 check starts with an empty list of captured message boxes.
        MessageBoxes boxes;
        Enter(s.valueField());
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(s.lines().size(), 2);
    // The history is stored upper-cased with a leading colon.
    EXPECT_EQ(s.lines().at(1).history, QStringLiteral(":PAGTO PARCIAL"));
    EXPECT_EQ(s.lines().at(1).balance, Money::FromCents(3000));
    // After saving, the cursor goes back to the date field for the next entry.
    EXPECT_TRUE(s.dateField()->hasFocus());
    EXPECT_EQ(s.lvField()->text(), QStringLiteral("N"));
    EXPECT_EQ(s.dcField()->currentText(), QStringLiteral("C"));
    KeepScreenshot(&s, "contas-a-receber");

    // Letters in the value: the Part's notice, nothing stored.
    QTest::keyClicks(s.dateField(), QStringLiteral("060326"));
    TypeInto(s.valueField(), QStringLiteral("abc"));
    MessageBoxes boxes;
    // F7 confirms from the window itself. With "abc" in the value it shows the entry error once
    // and stores nothing, so RECARQ keeps its 2 rows.
    QTest::keyClick(&s, Qt::Key_F7);
    EXPECT_EQ(boxes.texts, QStringList{EntryErrorText()});
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 2);
}

TEST_F(ReceivablesScreenTest, AClosedCashBlocksTheEntry)
{
    // The cash must be closed before the screen is built, since its state is what the screen reads
    // when shown.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    ReceivablesScreen s(session);
    s.show();
    EXPECT_EQ(s.cashLabel()->text(), QStringLiteral("|    Caixa Fechado      |"));
    EXPECT_FALSE(s.confirmButton()->isEnabled());
    EXPECT_FALSE(s.codeField()->isEnabled());
    MessageBoxes boxes;
    // The open-items button still answers while the cash is closed, with the cash-must-be-open
    // notice.
    s.openItemsButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{CashMustBeOpenText()});
}

TEST_F(ReceivablesScreenTest, AnEntryIsDeletedOnlyThroughTheMasterGate)
{
    ReceivablesScreen s(session);
    s.show();
    TypeInto(s.codeField(), QStringLiteral("7"));
    Enter(s.codeField());
    // The entry's id is what gets typed into the deletion dialog further down.
    const int id = s.lines().at(0).id;
    {
        // The watch answers the access gate when it opens modally; cancelling it must refuse the
        // user and leave the row in place.
        ModalWatch gate("orlena::AccessGateDialog", [](QWidget *w) { static_cast<AccessGateDialog *>(w)->cancelButton()->click(); });
        MessageBoxes boxes;
        s.deleteButton()->click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("     Usuario não autorizado      ")});
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 1);
    // A second gate watch, this time answering with the master name and password so the deletion
    // dialog can open.
    ModalWatch gate("orlena::AccessGateDialog", [](QWidget *w) {
        auto *g = static_cast<AccessGateDialog *>(w);
        TypeInto(g->nameEdit(), MasterName);
        TypeInto(g->passwordEdit(), MasterPassword);
        g->confirmButton()->click();
    });
    ModalWatch dialog("orlena::EntryDeletionDialog", [id](QWidget *w) {
        auto *d = static_cast<EntryDeletionDialog *>(w);
        // The number field starts at "0" before the id is typed.
        EXPECT_EQ(d->numberField()->text(), QStringLiteral("0"));
        KeepScreenshot(d, "excluir-lancamento");
        TypeInto(d->numberField(), QString::number(id));
        d->findChild<QPushButton *>(QStringLiteral("confirmar"))->click();
    });
    s.deleteButton()->click();
    // The deletion dialog opens exactly once. Afterwards both the table and the screen's lines are
    // empty.
    EXPECT_EQ(dialog.seen(), 1);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 0);
    EXPECT_TRUE(s.lines().isEmpty());
}
