// The open / close / reopen screen and the cash picker, worked from the keyboard and the mouse.
#include "cash/cashscreens.h"
#include "common/dates.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Each test runs as operator ADMIN. control reads one CONTCAIXA column, where CAIXA holds the open
// session (0 when closed) and NUMEDADOR the last number given out, to which the next opening adds
// one.
class CashScreen : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
    }
    static int control(const char *column)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT %1 FROM CONTCAIXA").arg(QLatin1String(column))).toInt();
    }
    static void press(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    Session session;
};

// Walks an opening by keys alone. Every field and confirm button starts disabled, Abrir enables
// the date and amount, Enter moves from date to amount to Confirme, and confirming stores session
// 1.
TEST_F(CashScreen, OpeningFromTheKeyboard)
{
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Fechado"));
    EXPECT_EQ(screen.numberLabel()->text(), QString());
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("Movimento de Caixa N.")));
    EXPECT_TRUE(LabelsText(&screen).contains(QStringLiteral("somente para\nlanc. Cx ja Fechado")));
    for (QWidget *w : {static_cast<QWidget *>(screen.dateField()), static_cast<QWidget *>(screen.amountField()),
                       static_cast<QWidget *>(screen.confirmOpenButton()), static_cast<QWidget *>(screen.reopenField()),
                       static_cast<QWidget *>(screen.confirmReopenButton())})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // The open button fills in today and puts the cursor in the date.
    QTest::keyClick(screen.openButton(), Qt::Key_Return);
    EXPECT_TRUE(screen.dateField()->isEnabled());
    EXPECT_TRUE(screen.confirmOpenButton()->isEnabled());
    EXPECT_EQ(screen.dateField()->text(), ShortDateText(QDate::currentDate()));
    EXPECT_EQ(screen.focusWidget(), screen.dateField());
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("0"));

    // Six digits read as day, month and two-digit year, so 150324 is 15 March 2024, as the stored
    // CONTDATA date shows.
    TypeInto(screen.dateField(), QStringLiteral("150324"));
    QTest::keyClick(screen.dateField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.amountField());
    QTest::keyClicks(screen.amountField(), QStringLiteral("150.5")); // the point becomes a comma
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("150,5"));
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.confirmOpenButton());

    MessageBoxes boxes;
    QTest::keyClick(screen.confirmOpenButton(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|             Foi Aberto Novo Caixa             |")});
    EXPECT_FALSE(screen.isVisible()); // closes once opened
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Aberto"));
    // The first opening takes number 1 from NUMEDADOR 0, shown padded to seven digits.
    EXPECT_EQ(screen.numberLabel()->text(), QStringLiteral("0000001"));
    EXPECT_EQ(control("CAIXA"), 1);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT DATA FROM CONTDATA WHERE CAIXA = 1")).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ABERTURA FROM CONTDATA WHERE CAIXA = 1")).toDouble(), 150.5);
}

// Each case sets a bad date or amount and confirms. Every one shows the same message, sends the
// cursor back to the date and keeps the screen, and nothing is written.
TEST_F(CashScreen, ADateThatIsNoDateOrAnAmountThatIsNoNumberOpensNothing)
{
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    press(screen.openButton());
    // Day 40, month 13, a date left half typed, letters, nothing, a 1,000-digit paste.
    const struct {
        QString date;
        QString amount;
    } cases[] = {{QString(), QStringLiteral("10")},         {QStringLiteral("400124"), QStringLiteral("10")},
                 {QStringLiteral("011324"), QStringLiteral("10")}, {QStringLiteral("3101"), QStringLiteral("10")},
                 {QStringLiteral("150324"), QStringLiteral("1a")}, {QStringLiteral("150324"), QString()},
                 {QStringLiteral("150324"), QString(1000, QLatin1Char('9'))}};
    MessageBoxes boxes;
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.date + QStringLiteral(" / ") + c.amount.left(20)).toStdString());
        boxes.clear();
        screen.dateField()->clear();
        TypeInto(screen.dateField(), c.date);
        // setText sends no keys, so the per-key refusal does not fire and the whole amount,
        // letters or 1,000 digits, reaches Confirme.
        screen.amountField()->setText(c.amount);
        EXPECT_EQ(screen.amountField()->text(), c.amount); // nothing cut
        press(screen.confirmOpenButton());
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|        Preencha os Campos Data e Valor       |")});
        EXPECT_EQ(screen.focusWidget(), screen.dateField());
        EXPECT_TRUE(screen.isVisible());
    }
    // No opening took place: CAIXA and NUMEDADOR stay 0 and CONTDATA is empty.
    EXPECT_EQ(control("CAIXA"), 0);
    EXPECT_EQ(control("NUMEDADOR"), 0);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), 0);
}

// The amount is checked as each key arrives, against the text so far. Typing 1, a, 2 finds 1a when
// the 2 comes, shows it, drops both the a and the 2, and leaves 1.
TEST_F(CashScreen, ALetterInTheAmountIsRefusedWhenTheNextKeyComes)
{
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    press(screen.openButton());
    MessageBoxes boxes;
    TypeInto(screen.amountField(), QStringLiteral("1a2"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|    erro no preencimento    -> 1a  |")});
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("1")); // the letter went, the 2 was dropped
    QTest::keyClicks(screen.amountField(), QStringLiteral("5"));
    boxes.clear();
    // A letter typed last is caught by Enter itself, which then does not move on.
    QTest::keyClicks(screen.amountField(), QStringLiteral("x"));
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    // The Enter check reports the whole 15x and trims it back to 15.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|    erro no preencimento    -> 15x  |")});
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("15"));
    EXPECT_EQ(screen.focusWidget(), screen.amountField());
    // An emptied field starts again from 0.
    screen.amountField()->clear();
    QTest::keyClicks(screen.amountField(), QStringLiteral("7"));
    // An emptied field gets its 0 back before the digit, hence 07, which is stored as 7.
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("07"));
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.confirmOpenButton());
    press(screen.confirmOpenButton());
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ABERTURA FROM CONTDATA")).toDouble(), 7.0);
}

TEST_F(CashScreen, OpeningWhileOpenAndClosingTwice)
{
    // OpenCashSession opens session 1 for the screen to find.
    OpenCashSession(conns(), QDate(2024, 3, 15), 0.0);
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Aberto"));
    EXPECT_EQ(screen.numberLabel()->text(), QStringLiteral("0000001"));

    MessageBoxes boxes;
    press(screen.openButton());
    // Confirming while a session is open gives the message and adds no CONTDATA row.
    press(screen.confirmOpenButton());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|         Caixa ja aberto...          |")});
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), 1);

    boxes.clear();
    press(screen.closeButton());
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Fechado"));
    EXPECT_EQ(screen.numberLabel()->text(), QString());
    // The first close shows its message; the second finds the session already closed.
    press(screen.closeButton());
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("|             O Caixa foi Fechado             |"),
                                        QStringLiteral("|         Caixa ja Fechado...          |")}));
    EXPECT_TRUE(screen.isVisible()); // closing keeps the screen open
    EXPECT_EQ(control("CAIXA"), 0);
    // Closing sets CAIXA to 0 and leaves NUMEDADOR at 1, the number just used.
    EXPECT_EQ(control("NUMEDADOR"), 1);
}

TEST_F(CashScreen, ReopeningAsTheFieldIsLeft)
{
    // Reopening only sets CAIXA to the typed number: NUMEDADOR stays 12, no CONTDATA row is added,
    // and the next real opening takes 13.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET NUMEDADOR = 12"));
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;

    QTest::keyClick(screen.reopenButton(), Qt::Key_Return);
    EXPECT_TRUE(screen.reopenField()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.reopenField());
    EXPECT_TRUE(screen.confirmReopenButton()->isEnabled()); // entering the field enables it
    TypeInto(screen.reopenField(), QStringLiteral("5"));
    // Leaving the field by Enter does the reopening itself; Confirme afterwards only disables
    // itself and passes focus to the return button.
    QTest::keyClick(screen.reopenField(), Qt::Key_Return);
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Aberto"));
    EXPECT_EQ(screen.numberLabel()->text(), QStringLiteral("0000005"));
    EXPECT_FALSE(screen.reopenField()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.confirmReopenButton());
    QTest::keyClick(screen.confirmReopenButton(), Qt::Key_Return);
    EXPECT_FALSE(screen.confirmReopenButton()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.returnButton());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(control("CAIXA"), 5);
    EXPECT_EQ(control("NUMEDADOR"), 12);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), 0);

    // While open, another number is refused; left by a click on another button, as with Enter.
    press(screen.reopenButton());
    TypeInto(screen.reopenField(), QStringLiteral("7"));
    // Clicking Fechar leaves the field, which refuses 7 with the already-open message, and then
    // closes session 5.
    press(screen.closeButton());
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("|         Caixa ja aberto...          |"),
                                        QStringLiteral("|             O Caixa foi Fechado             |")}));
    EXPECT_FALSE(screen.reopenField()->isEnabled());

    // Letters read as 0, which leaves the register closed.
    boxes.clear();
    press(screen.reopenButton());
    TypeInto(screen.reopenField(), QStringLiteral("ab"));
    QTest::keyClick(screen.reopenField(), Qt::Key_Return);
    // The field shows the 0 it read, the status stays closed and no message appears.
    EXPECT_EQ(screen.reopenField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("Caixa Fechado"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The next opening, with today's date and the amount left at 0, numbers on from the counter.
    press(screen.openButton());
    press(screen.confirmOpenButton());
    // 12 + 1 = 13, from NUMEDADOR, not from the reopened 5.
    EXPECT_EQ(control("CAIXA"), 13);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT DATA FROM CONTDATA WHERE CAIXA = 13")).toDate(), QDate::currentDate());
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT ABERTURA FROM CONTDATA WHERE CAIXA = 13")).toDouble(), 0.0);
}

// With Confirme disabled, its &C mnemonic is skipped and Alt+C clicks Reabrir Caixa, which enables
// and focuses the reopen field. Confirme keeps its mnemonic text once opening enables it.
TEST_F(CashScreen, AltCReachesReabrirCaixaWhileConfirmeIsDisabled)
{
    CashSessionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // A mnemonic clicks its button a moment later (the button is shown going down first).
    QTest::keyClick(screen.windowHandle(), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(screen.reopenField()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.reopenField());
    press(screen.openButton());
    EXPECT_EQ(screen.confirmOpenButton()->text(), QStringLiteral("&Confirme"));
}

class CashPick : public LocalDbTest {
protected:
    // posting writes an ESTFIC row with only a date and a session, which the picker lists; the ID
    // comes from AllocateId.
    static void posting(int session, const QDate &date)
    {
        InsertRow(mainDb(), QStringLiteral("ESTFIC"),
                  {{"ID", AllocateId(conns(), QStringLiteral("ESTFIC"))}, {"DATA", date}, {"CAIXA", session}});
    }
    // Opens the picker, lets `act` work it, and returns what PickCashSession handed back.
    static int pick(std::function<void(CashPicker *)> act)
    {
        int seen = 0;
        ModalWatch watch("orlena::CashPicker", [&](QWidget *w) {
            ++seen;
            auto *picker = static_cast<CashPicker *>(w);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral(".: Ver Caixas :."));
            EXPECT_TRUE(LabelsText(picker).contains(QStringLiteral("SELECIONE UM CAIXA")));
            EXPECT_EQ(picker->searchEdit(), nullptr);
            act(picker);
        });
        // The picker watch must fire exactly once per call; PickCashSession returns the chosen
        // session, or 0 when none is chosen.
        const int chosen = PickCashSession(mainDb(), nullptr);
        EXPECT_EQ(seen, 1);
        return chosen;
    }
};

TEST_F(CashPick, AnyKeyOrADoubleClickChoosesAndClosingOtherwiseChoosesNothing)
{
    // Sessions 7, 8 and 9 are posted on 1, 2 and 3 June, and the picker lists them newest first.
    posting(7, QDate(2024, 6, 1));
    posting(8, QDate(2024, 6, 2));
    posting(9, QDate(2024, 6, 3));

    // The columns, and the newest session under the cursor first.
    EXPECT_EQ(pick([](CashPicker *p) {
                  EXPECT_EQ(p->rows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("DATA"));
                  EXPECT_EQ(p->rows()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("CAIXA"));
                  EXPECT_EQ(p->currentCell(0), QStringLiteral("03/06/24"));
                  QTest::keyClick(p->grid(), Qt::Key_A);
              }),
              9);
    // The arrow keys move; the letter then chooses the row they reached.
    EXPECT_EQ(pick([](CashPicker *p) {
                  // From session 9, two steps down reach 7, and moving keeps the picker open.
                  QTest::keyClick(p->grid(), Qt::Key_Down);
                  QTest::keyClick(p->grid(), Qt::Key_Down);
                  EXPECT_TRUE(p->isVisible());
                  QTest::keyClick(p->grid(), Qt::Key_X);
              }),
              7);
    EXPECT_EQ(pick([](CashPicker *p) {
                  // Row 1 is session 8 in the newest-first order.
                  const QRect cell = p->grid()->visualRect(p->rows()->index(1, 1));
                  QTest::mouseClick(p->grid()->viewport(), Qt::LeftButton, {}, cell.center());
                  EXPECT_TRUE(p->isVisible()); // a single click only selects
                  QTest::mouseDClick(p->grid()->viewport(), Qt::LeftButton, {}, cell.center());
              }),
              8);
    // Escape and closing the window both return 0.
    EXPECT_EQ(pick([](CashPicker *p) { QTest::keyClick(p->grid(), Qt::Key_Escape); }), 0);
    EXPECT_EQ(pick([](CashPicker *p) { p->close(); }), 0);
}

TEST_F(CashPick, AnEmptyListChoosesNothing)
{
    // With no rows a key has nothing to choose, and rejecting the picker returns 0.
    EXPECT_EQ(pick([](CashPicker *p) {
                  EXPECT_EQ(p->rows()->rowCount(), 0);
                  QTest::keyClick(p->grid(), Qt::Key_A);
                  p->reject();
              }),
              0);
}

} // namespace
