// The screens that pay the professionals, typed as the reception types: a voucher and its
// receipt, the statement, the commission report with its fields, and the corrections with a
// release followed by the report.
#include "common/dates.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "previewwatch.h"
#include "screenshot.h"
#include "staff/commissions.h"
#include "staff/commissionscreens.h"
#include "staff/vouchers.h"
#include "staff/voucherscreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Opens the cell's editor as a key press does and types over what it holds.
void typeInCell(QTableView *grid, const QModelIndex &cell, const QString &text)
{
    // Making the cell current first means edit() opens this cell, and the key presses that follow
    // land in it.
    grid->setCurrentIndex(cell);
    // edit() opens the cell's editor and gives it the focus, so the focus widget read next is that
    // editor and not the grid.
    grid->edit(cell);
    // The editor is reached only through the application focus; if no editor opened, this is
    // whatever widget held the focus, and the text goes there.
    QWidget *editor = QApplication::focusWidget();
    // With all the text selected, the typed text replaces the cell's value instead of being
    // inserted at the cursor; editors that are no QLineEdit get the text as it stands.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    // keyClicks sends one key event per character, so the editor's validator and key handling see
    // each one as from a keyboard.
    QTest::keyClicks(editor, text);
}

// SetUp files professionals 3 and 12 and a 100,00 debit voucher for 12, which the voucher tests
// read back as the opening balance and as the one row in VALES.
class PaymentScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because conns(), insert() and mainDb() below use the
        // databases it prepares.
        LocalDbTest::SetUp();
        // The screens reach the databases only through the session, so it must point at the
        // fixture's connections before any screen is built.
        session.connections = &conns();
        session.company.CompanyName = QStringLiteral("STUDIO BELLA");
        session.company.CompanyCity = QStringLiteral("CAMPINAS");
        session.company.CompanyState = QStringLiteral("SP");
        // Code 3 sorts before 12, which makes JOAO the first entry of the commission screen's
        // staff list and MARIA SILVA index 1.
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 3}, {"NOME", QStringLiteral("JOAO")}});
        // Only professional 12 gets an ALUGUEL value.
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 12}, {"NOME", QStringLiteral("MARIA SILVA")}, {"ALUGUEL", 150.0}});
        // This debit is the opening 100,00 shown for 12. Every later balance is worked from it,
        // for example 10000 - 1255 cents after a 12,55 credit.
        insert(QStringLiteral("VALES"), {{"CODIGO", 12}, {"DATA", QDate(2026, 3, 1)}, {"DEBITO", 100.0}});
    }
    // Files a service row for professional 12 and returns its ID, so a test can read the row back
    // or check that it was deleted. The cash session also gives the day of March 2026 and the
    // CONTROLE offset. The release test uses type 7 for a held row, 1 for cash and 9 for card.
    static int service(int cash, int type, double value, const QString &name)
    {
        // Each call takes a new ID, and that ID is how the release test tells its four rows apart
        // afterwards.
        const int id = AllocateId(conns(), QStringLiteral("SERVICO"));
        // Every row stores COMISSAO 30. The release test's expected total is worked at the typed
        // 40 %, so this stored value does not enter it.
        InsertRow(mainDb(), QStringLiteral("SERVICO"),
                  {{"ID", id}, {"CAIXA", cash}, {"CODIGO", 12}, {"TIPO", type}, {"VALOR", value}, {"SERVICONOME", name},
                   {"CONTROLE", 40 + cash}, {"COMANDA", QStringLiteral("7")}, {"DATA", QDate(2026, 3, cash)}, {"COMISSAO", 30.0}});
        return id;
    }
    // The one session of each test, handed to each screen it builds.
    Session session;
};

TEST_F(PaymentScreens, AVoucherTypedAndConfirmedIsStoredAndItsReceiptPreviewed)
{
    // The screen reads professionals and vouchers through the fixture's session.
    VoucherScreen screen(session);
    screen.show();
    // Keys sent before the window is active could go to another window, so the test stops here if
    // it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.focusWidget(), screen.codeField());
    // A new voucher starts as a debit.
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("D"));
    // Message boxes raised while this object lives are recorded in boxes.texts and answered from
    // boxes.answers, so no box waits for a click.
    MessageBoxes boxes;

    // Letters cannot be typed in the code; an unknown code is told and the cursor stays.
    TypeInto(screen.codeField(), QStringLiteral("7a7"));
    // The field's filter drops the letter, so "7a7" arrives as 77, a code nobody has.
    EXPECT_EQ(screen.codeField()->text(), QStringLiteral("77"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{StaffNotFoundText()});
    EXPECT_EQ(screen.focusWidget(), screen.codeField());

    TypeInto(screen.codeField(), QStringLiteral("12"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.nameLabel()->text(), QStringLiteral("MARIA SILVA"));
    // The 100,00 filed in SetUp, right-aligned with spaces and written with a decimal comma.
    EXPECT_EQ(screen.balanceLabel()->text(), QStringLiteral("      100,00"));
    EXPECT_EQ(screen.focusWidget(), screen.dateField());
    // The date is typed as six digits, day, month and year, with no separators, so this is
    // 05/03/26.
    QTest::keyClicks(screen.dateField(), QStringLiteral("050326"));
    QTest::keyClick(screen.dateField(), Qt::Key_Return);
    TypeInto(screen.historyField(), QStringLiteral("DEVOLUÇÃO DO VALE"));
    QTest::keyClick(screen.historyField(), Qt::Key_Return);
    // A typed point is shown as the decimal comma.
    TypeInto(screen.amountField(), QStringLiteral("12.55"));
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("12,55"));
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    // Enter on the amount goes to the kind, the last field before confirming.
    EXPECT_EQ(screen.focusWidget(), screen.kindField());
    TypeInto(screen.kindField(), QStringLiteral("x")); // only D and C can be typed
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("D"));
    TypeInto(screen.kindField(), QStringLiteral("c"));
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("C"));
    // The caption beside the kind follows the letter typed.
    EXPECT_EQ(screen.kindCaption()->text(), QStringLiteral("Credito"));
    KeepScreenshot(&screen, "controle-de-debito");
    QTest::keyClick(screen.kindField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.confirmButton());

    boxes.clear();
    // "S" to the receipt question, so the receipt is built and the PreviewWatch below catches it.
    boxes.answers = {QStringLiteral("S")};
    // The watch must exist before the confirm, because the confirm opens the preview.
    PreviewWatch preview;
    QTest::keyClick(screen.confirmButton(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Deseja Imprimir recibo?")});
    EXPECT_EQ(preview.title, QStringLiteral("R E C I B O"));
    EXPECT_EQ(preview.pages, 1);
    // The 12,55 credit comes off the 100,00 debit: 10000 - 1255 = 8745 cents.
    EXPECT_EQ(StaffBalance(mainDb(), 12).cents(), 10000 - 1255);
    // Kind C stores the amount in CREDITO, which is where this query looks for it together with
    // the typed history.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT HISTORICO FROM VALES WHERE CREDITO = 12.55")).toString(),
              QStringLiteral("DEVOLUÇÃO DO VALE"));
    // Cleared for the next one.
    EXPECT_TRUE(screen.codeField()->text().isEmpty());
    EXPECT_TRUE(screen.nameLabel()->text().isEmpty());
    // The kind is back to D, as on opening.
    EXPECT_EQ(screen.kindField()->text(), QStringLiteral("D"));
    EXPECT_EQ(screen.focusWidget(), screen.codeField());
    // Confirming keeps the screen open for another voucher.
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(PaymentScreens, AnAmountThatIsNoNumberIsRefusedAndTheFieldsKeepWhatWasTyped)
{
    VoucherScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    TypeInto(screen.codeField(), QStringLiteral("12"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    // 310226 would be 31 February 2026, which does not exist; the date is not refused here but
    // only when the voucher is confirmed.
    QTest::keyClicks(screen.dateField(), QStringLiteral("310226")); // 31 February
    QTest::keyClick(screen.dateField(), Qt::Key_Return);
    TypeInto(screen.historyField(), QStringLiteral("VALE"));
    TypeInto(screen.amountField(), QStringLiteral("dez"));
    // A mouse click confirms too, without walking the fields with Enter.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{VoucherErrorText()});
    // Still only SetUp's row: the refused voucher stored nothing.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VALES")), 1);
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("dez"));
    EXPECT_EQ(screen.historyField()->text(), QStringLiteral("VALE"));
    EXPECT_EQ(screen.nameLabel()->text(), QStringLiteral("MARIA SILVA"));

    // The date is wrong too: refused the same way until both are right.
    TypeInto(screen.amountField(), QStringLiteral("10"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    // A second message, now for the date alone, and still no row written.
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VALES")), 1);
    // The field is cleared first, because keyClicks would add to the digits already there.
    screen.dateField()->clear();
    QTest::keyClicks(screen.dateField(), QStringLiteral("280226"));
    // "N" to the receipt question: the voucher is stored and no preview is built.
    boxes.answers = {QStringLiteral("N")};
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Deseja Imprimir recibo?"));
    // This voucher was left as a debit, so 100,00 + 10,00 gives 11000 cents.
    EXPECT_EQ(StaffBalance(mainDb(), 12).cents(), 11000);

    // Leaving the code empty closes the screen.
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(PaymentScreens, TheStatementFromADatePreviewsTheProfessionalsLines)
{
    StaffStatementScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    MessageBoxes boxes;
    TypeInto(screen.codeField(), QStringLiteral("12"));
    QTest::keyClick(screen.codeField(), Qt::Key_Return);
    EXPECT_EQ(screen.nameLabel()->text(), QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(screen.focusWidget(), screen.fromField());
    // Enter on an empty date moves on without a word; the missing date is only told when printing.
    QTest::keyClick(screen.fromField(), Qt::Key_Return); // no date yet
    QTest::keyClick(screen.toField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.printButton());
    QTest::keyClick(screen.printButton(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{WrongDateText()});
    // After the message the cursor goes back to the date that is missing.
    EXPECT_EQ(screen.focusWidget(), screen.fromField());
    QTest::keyClicks(screen.fromField(), QStringLiteral("010126"));
    KeepScreenshot(&screen, "ficha-de-acompanhamento");
    PreviewWatch preview;
    // The click prints directly from the date field; the empty "to" date raises nothing.
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.title, QStringLiteral("Ficha de Controle de Funcionário"));
    EXPECT_EQ(preview.pages, 1);
    // Still the one message: printing with a start date raises none.
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(PaymentScreens, TheCommissionFieldsStartAsTheBooksSayAndReadWhatIsTyped)
{
    CommissionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.firstField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.lastField()->text(), QStringLiteral("0"));
    // Both professionals of SetUp, in code order, each shown as a five-digit code and the name.
    EXPECT_EQ(screen.staffList()->count(), 2);
    EXPECT_EQ(screen.staffList()->currentText(), QStringLiteral("00003 JOAO")); // code order
    EXPECT_EQ(screen.kindList()->currentText(), QStringLiteral("0-Informar Percentual"));
    EXPECT_EQ(screen.kindList()->itemText(1), QStringLiteral("1-Utilizar o informado no cadastro do produto"));
    EXPECT_EQ(screen.percentField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.paymentList()->currentText(), QStringLiteral("Todos tipos de pagamentos"));
    EXPECT_EQ(screen.paymentList()->itemText(1), QStringLiteral("Serv pago C/Cartão Cred/Deb"));
    EXPECT_EQ(screen.paymentList()->itemText(2), QStringLiteral("Serv pago C/Din/Che/Outros"));
    // The card fee starts at 3,5.
    EXPECT_EQ(screen.feeField()->text(), QStringLiteral("3,5"));
    // The print button's tooltip names the printer setup, in quotes.
    EXPECT_TRUE(screen.printButton()->toolTip().contains(QStringLiteral("\"Configuração da impressora\"")));

    // Letters in a session become 0 on leaving; Enter walks the fields.
    TypeInto(screen.firstField(), QStringLiteral("ab"));
    QTest::keyClick(screen.firstField(), Qt::Key_Return);
    EXPECT_EQ(screen.firstField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.focusWidget(), screen.lastField());
    TypeInto(screen.lastField(), QStringLiteral("6"));
    QTest::keyClick(screen.lastField(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.staffList());
    QTest::keyClick(screen.staffList(), Qt::Key_Down);
    EXPECT_EQ(screen.staffList()->currentText(), QStringLiteral("00012 MARIA SILVA"));
    QTest::keyClick(screen.staffList(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.kindList());
    QTest::keyClick(screen.kindList(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.percentField());
    // The letter makes the whole text unreadable, so leaving the field sets 0, not 4.
    TypeInto(screen.percentField(), QStringLiteral("4O")); // a letter O for a zero
    QTest::keyClick(screen.percentField(), Qt::Key_Tab);
    EXPECT_EQ(screen.percentField()->text(), QStringLiteral("0"));
    TypeInto(screen.percentField(), QStringLiteral("40.5"));
    EXPECT_EQ(screen.percentField()->text(), QStringLiteral("40,5"));
    TypeInto(screen.feeField(), QStringLiteral("2.5"));
    EXPECT_EQ(screen.feeField()->text(), QStringLiteral("2,5"));
    // readChoice reads the report's choice from the fields: the comma decimals as numbers, the
    // staff code from the chosen entry, and the fee a second time as the text typed.
    const CommissionChoice c = screen.readChoice();
    EXPECT_EQ(c.firstCash, 0);
    EXPECT_EQ(c.lastCash, 6);
    EXPECT_EQ(c.staffCode, 12);
    EXPECT_EQ(c.kind, CommissionKind::Typed);
    // 40.5 and 2.5 are exact binary fractions, so exact comparison holds.
    EXPECT_EQ(c.percent, 40.5);
    EXPECT_EQ(c.fee, 2.5);
    EXPECT_EQ(c.feeText, QStringLiteral("2,5"));

    // The product's own percentage: the typed one is off, Enter goes to "&Imprimir".
    screen.kindList()->setFocus();
    QTest::keyClick(screen.kindList(), Qt::Key_Down);
    QTest::keyClick(screen.kindList(), Qt::Key_Return);
    // Choosing the product's percentage disables the typed one, and Enter skips it and goes
    // straight to printing.
    EXPECT_FALSE(screen.percentField()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), screen.printButton());
    EXPECT_EQ(screen.readChoice().kind, CommissionKind::Product);
    KeepScreenshot(&screen, "relatorio-comissao");
}

TEST_F(PaymentScreens, AReleaseOnTheEditScreenCountsInTheReportThatFollows)
{
    // Sessions 5 and 6 hold a held 100,00 (type 7), a cash 50,00 and a cash 20,00, plus a card
    // 80,00 that the edit screen leaves out.
    const int held = service(5, 7, 100.0, QStringLiteral("CORTE"));
    const int cash = service(5, 1, 50.0, QStringLiteral("ESCOVA"));
    const int last = service(6, 1, 20.0, QStringLiteral("FRANJA"));
    service(6, 9, 80.0, QStringLiteral("COLORACAO")); // card rows are not offered for editing

    CommissionScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    TypeInto(screen.firstField(), QStringLiteral("5"));
    TypeInto(screen.lastField(), QStringLiteral("6"));
    // Index 1 is professional 12, because the list is in code order.
    screen.staffList()->setCurrentIndex(1);
    TypeInto(screen.percentField(), QStringLiteral("40"));

    MessageBoxes boxes;
    QStringList seen;
    // Starts true, so if the row is never read inside the watch the check below fails.
    bool stillHeld = true;
    // ModalWatch runs the lambda when a modal window of this class opens, so the edit screen is
    // worked from inside its own event loop. Its findings go into seen and stillHeld and are
    // checked once it has closed.
    ModalWatch edit("orlena::CommissionEditScreen", [&](QWidget *w) {
        auto *e = static_cast<CommissionEditScreen *>(w);
        ServiceRowsModel *rows = e->rows();
        // Three rows: the card row is not offered.
        seen << QString::number(rows->rowCount());
        KeepScreenshot(e, "alterar-comissao");
        // Release the held row.
        e->grid()->setCurrentIndex(rows->index(0, ServiceRowsModel::Released));
        QTest::mouseClick(e->releaseButton(), Qt::LeftButton);
        seen << rows->data(rows->index(0, ServiceRowsModel::Released), Qt::DisplayRole).toString();
        // The type is read from the database while the screen is still open, which shows the
        // release is stored at the click and not on closing.
        stillHeld = ReadServiceRow(mainDb(), held)->type == 7;
        // A value that is no number: told, and the cell shows the stored one again.
        typeInCell(e->grid(), rows->index(1, ServiceRowsModel::Value), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The message comes once the editor has closed, so the test waits for it before reading
        // the cell back.
        QTest::qWait(100); // the failure is told once the editor has closed
        seen << rows->data(rows->index(1, ServiceRowsModel::Value), Qt::DisplayRole).toString();
        // A name typed in its cell is stored.
        typeInCell(e->grid(), rows->index(1, ServiceRowsModel::ServiceName), QStringLiteral("ESCOVA LONGA"));
        // The confirm button stores the name typed in the cell. The refused value was never
        // stored, so row 1 keeps 50,00.
        QTest::mouseClick(e->confirmButton(), Qt::LeftButton);
        // Ctrl+Del on the last row, confirmed.
        boxes.answers = {QStringLiteral("S")};
        // The answer "S" is set before the keys, because Ctrl+Del asks before deleting.
        e->grid()->setCurrentIndex(rows->index(2, ServiceRowsModel::Date));
        QTest::keyClick(e->grid(), Qt::Key_Delete, Qt::ControlModifier);
        seen << QString::number(rows->rowCount());
        // Closing with reject keeps what was stored, as the database checks below show.
        static_cast<QDialog *>(w)->reject();
    });
    QTest::mouseClick(screen.editButton(), Qt::LeftButton);
    // The edit screen opened exactly once.
    EXPECT_EQ(edit.seen(), 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("SIM"), QStringLiteral("50,00"), QStringLiteral("2")}));
    EXPECT_FALSE(stillHeld);
    // Exactly one failure, the refused value; the delete question counts among the notices, not
    // the failures.
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("Valor incorreto")));
    EXPECT_EQ(boxes.notices().last(), QStringLiteral("Excluir registro?"));
    // Released, the held row has the cash type 1.
    EXPECT_EQ(ReadServiceRow(mainDb(), held)->type, 1);
    EXPECT_EQ(ReadServiceRow(mainDb(), cash)->value.cents(), 5000);
    EXPECT_EQ(ReadServiceRow(mainDb(), cash)->serviceName, QStringLiteral("ESCOVA LONGA"));
    // The 20,00 row is deleted, so ReadServiceRow finds nothing for it.
    EXPECT_FALSE(ReadServiceRow(mainDb(), last));

    // The report that follows: the released row now earns its 40 % (100 + 50 cash; 77,20 net
    // of the card row at 3,5 %).
    PreviewWatch preview;
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.title, QStringLiteral("RELATÓRIO DE VENDA - COMISSÃO SOBRE SERVIÇO"));
    EXPECT_EQ(preview.pages, 1);
    // The print button is enabled again once the report is built.
    EXPECT_TRUE(screen.printButton()->isEnabled());
    const CommissionSheet sheet = ReadCommissions(mainDb(), screen.readChoice());
    // 40 % of 100,00 and 50,00 is 4000 + 2000 cents. The card row is 80,00 less 3,5 %, which is
    // 77,20, and 40 % of that is 3088. The deleted 20,00 row adds nothing, so the total is 9088.
    EXPECT_EQ(sheet.totalCommission.cents(), 4000 + 2000 + 3088);
}

} // namespace
