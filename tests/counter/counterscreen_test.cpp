// The counter worked as the reception does: comandas opened by number or "N", lines launched
// from the entry band, the lookups, the closing screen and the comanda dialogs.
#include "cash/cashsession.h"
#include "common/money.h"
#include "counter/closingscreen.h"
#include "counter/comandadialogs.h"
#include "counter/counterscreen.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "ui/lookup.h"
#include "ui/messagebox.h"
#include "workstationfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Message texts are compared exactly, spaces, bars and spelling included.
const QString CashClosedMessage = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
const QString OpenQuestion = QStringLiteral("Serviço  não foi aberta, dejesa abrir?");

// Answers a lookup as the receptionist does: types the search text (when there is a search
// field and a text), then Enter in the grid chooses the row under the cursor.
std::unique_ptr<ModalWatch> Choose(const char *lookupClass, const QString &search = QString())
{
    // The cast takes the watched class to be a LookupDialog; the short wait after typing lets the
    // grid follow the search before Enter chooses the row under the cursor.
    return std::make_unique<ModalWatch>(lookupClass, [search](QWidget *w) {
        auto *lookup = static_cast<LookupDialog *>(w);
        if (!search.isEmpty() && lookup->searchEdit()) {
            TypeInto(lookup->searchEdit(), search);
            QTest::qWait(20);
        }
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
}

class Counter : public LocalDbTest {
protected:
    // Every test gets two clients (only 5 has a memo), two professionals, three products with a
    // stock of 10 and the kit K1 at 150,00.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // The screen reaches the database through the fixture's connections.
        session.connections = &conns();
        session.OperatorName = QStringLiteral("ADMIN");
        session.OperatorProfile = QStringLiteral("S");
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 5}, {"NOME", QStringLiteral("MARIA SILVA")},
                                            {"MEMO", QStringLiteral("GOSTA DE CAFE")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 6}, {"NOME", QStringLiteral("JOANA PRADO")}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA")}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 8}, {"NOME", QStringLiteral("BIA")}});
        product(QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 35);
        product(QStringLiteral("11"), QStringLiteral("ESCOVA"), 12.5);
        product(QStringLiteral("12"), QStringLiteral("TINTA LOIRO"), 20);
        insert(QStringLiteral("KITMASTER"), {{"CODIGO", QStringLiteral("K1")}, {"NOME", QStringLiteral("COLORACAO")},
                                             {"VALOT", 150.0}});
    }
    // Products get a stock of 10, so a closing has stock to take.
    static void product(const QString &code, const QString &name, double price)
    {
        insert(QStringLiteral("PRODUTOS"), {{"CODIGO", code}, {"NOME", name}, {"VALOR", price}, {"ESTGERAL", 10.0}});
    }
    // A failed ASSERT here returns only from this helper, and the test carries on after it.
    static void openCash() { ASSERT_EQ(OpenCashSession(conns(), QDate::currentDate(), 0.0).outcome, CashOutcome::Opened); }
    // Reads the first value of a query as an integer, so it also serves for single columns such as
    // CLIENTE, not only for COUNT(*).
    static int count(const QString &sql, const QVariantList &binds = {}) { return ValueOf(mainDb(), sql, binds).toInt(); }

    // Opens the counter as the reception sees it, answering the cash message when it comes.
    void show(CounterScreen &counter)
    {
        // The short wait lets the cash message come, then the screen is made active so that key
        // clicks reach its fields.
        counter.show();
        QTest::qWait(50); // the cash message comes once the screen is up
        QApplication::setActiveWindow(&counter);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&counter));
    }
    // One line from the entry band: number, attendant, item, quantity, price, return; Enter all
    // the way, so the last Enter presses "OK".
    static void launch(CounterScreen &c, const QString &number, const QString &attendant, const QString &item,
                       const QString &quantity = QString(), const QString &price = QString(),
                       const QString &programReturn = QString())
    {
        // Empty arguments leave the field as the screen filled it: quantity "1", the price taken
        // from the item, and the attendant already in the field.
        TypeInto(c.numberField(), number);
        QTest::keyClick(c.numberField(), Qt::Key_Return);
        if (!attendant.isEmpty())
            TypeInto(c.attendantField(), attendant);
        QTest::keyClick(c.attendantField(), Qt::Key_Return);
        TypeInto(c.itemField(), item);
        QTest::keyClick(c.itemField(), Qt::Key_Return);
        // If Enter in the item field left the cursor anywhere but the quantity, the remaining
        // fields are not walked.
        if (c.focusWidget() != c.quantityField())
            return; // the item was refused
        if (!quantity.isEmpty())
            TypeInto(c.quantityField(), quantity);
        QTest::keyClick(c.quantityField(), Qt::Key_Return);
        if (!price.isEmpty())
            TypeInto(c.priceField(), price);
        QTest::keyClick(c.priceField(), Qt::Key_Return);
        if (!programReturn.isEmpty())
            TypeInto(c.returnField(), programReturn);
        QTest::keyClick(c.returnField(), Qt::Key_Return);
    }
    // The code is the first 14 characters of column 0, trimmed.
    static QStringList lineCodes(CounterScreen &c)
    {
        QStringList codes;
        for (int r = 0; r < c.lineList()->model()->rowCount(); ++r)
            codes << c.lineList()->model()->index(r, 0).data().toString().left(14).trimmed();
        return codes;
    }

    // A workstation folder that lasts as long as the fixture.
    TempWorkstationFolder folder;
    Session session;
};

} // namespace

// With profile "G" and no open cash, showing the screen gives the cash message once and leaves the
// close button disabled.
TEST_F(Counter, WithTheCashClosedTheCounterSaysSoAndAKindGUserCannotClose)
{
    session.OperatorProfile = QStringLiteral("G");
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    EXPECT_EQ(boxes.texts, QStringList{CashClosedMessage});
    EXPECT_EQ(counter.cashFlag()->text(), QStringLiteral("-- >  Caixa Fechado  <--"));
    EXPECT_FALSE(counter.closePaymentButton()->isEnabled());
    EXPECT_EQ(counter.windowTitle(), QStringLiteral("Orlena - Controle de Vendas e Serviços"));

    // Leaving the number field with a number opens nothing: the counter stays, says why, and the
    // cursor waits in the number field.
    boxes.clear();
    // Enter in the number field with the cash closed repeats the message, empties the field and
    // writes no header.
    TypeInto(counter.numberField(), QStringLiteral("3"));
    QTest::keyClick(counter.numberField(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(counter.isVisible());
    EXPECT_EQ(boxes.texts, QStringList{CashClosedMessage});
    EXPECT_EQ(counter.focusWidget(), counter.numberField());
    EXPECT_TRUE(counter.numberField()->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 0);
}

TEST_F(Counter, ComandasOpenedWithNAndLinesLaunchedFromTheBand)
{
    openCash();
    // "S" answers yes to the question about opening the comanda.
    MessageBoxes boxes(QStringList{QStringLiteral("S")});
    CounterScreen counter(session);
    show(counter);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(counter.cashFlag()->text(), QStringLiteral("-- >  Caixa Aberto  <--"));
    EXPECT_TRUE(counter.cashCaption()->text().startsWith(QStringLiteral("Caixa N. 0000001  ")));

    {
        // The watches live in this block, so each lookup is answered once and the counts below are
        // read before they go away; "n" is typed in lower case on purpose.
        auto client = Choose("orlena::ClientSearch", QStringLiteral("MARIA"));
        auto staff = Choose("orlena::StaffSearch", QStringLiteral("ANA"));
        TypeInto(counter.numberField(), QStringLiteral("n")); // capitals as typed
        QTest::keyClick(counter.numberField(), Qt::Key_Return);
        EXPECT_EQ(client->seen(), 1);
        EXPECT_EQ(staff->seen(), 1);
    }
    EXPECT_EQ(boxes.texts, QStringList{OpenQuestion});
    // No comanda existed, so "N" proposes 1; the header is written with MARIA SILVA (5) and ANA
    // (7), the rows chosen in the lookups.
    EXPECT_EQ(counter.numberField()->text(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 1 AND CLIENTE = 5 AND VENDEDOR = 7")), 1);
    EXPECT_EQ(counter.focusWidget(), counter.attendantField());
    EXPECT_EQ(counter.linesCaption()->text(), QStringLiteral("Servico..:0001 / AtendenteANA / Cliente:MARIA SILVA"));
    EXPECT_EQ(counter.comandaNumbers(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(counter.clientMemo()->toPlainText(), QStringLiteral("GOSTA DE CAFE"));

    // A service by its code: the price comes from the product, the quantity is typed.
    TypeInto(counter.attendantField(), QStringLiteral("7"));
    QTest::keyClick(counter.attendantField(), Qt::Key_Return);
    EXPECT_EQ(counter.itemName()->text(), QStringLiteral("Digite 0 [zero] para pesquisar produto"));
    TypeInto(counter.itemField(), QStringLiteral("10"));
    QTest::keyClick(counter.itemField(), Qt::Key_Return);
    // The price comes from the product, 35,00, and the cursor moves on to the quantity.
    EXPECT_EQ(counter.priceField()->text(), QStringLiteral("35,00"));
    EXPECT_EQ(counter.itemName()->text(), QStringLiteral("CORTE FEMININO"));
    EXPECT_EQ(counter.focusWidget(), counter.quantityField());
    TypeInto(counter.quantityField(), QStringLiteral("2"));
    QTest::keyClick(counter.quantityField(), Qt::Key_Return);
    QTest::keyClick(counter.priceField(), Qt::Key_Return);
    QTest::keyClick(counter.returnField(), Qt::Key_Return); // presses OK
    EXPECT_EQ(lineCodes(counter), QStringList{QStringLiteral("10")});
    // 2 × 35,00 = 70,00, right-aligned in the label; the band is then emptied for the next line,
    // with quantity back to "1".
    EXPECT_EQ(counter.totalLabel()->text(), QStringLiteral("       70,00"));
    EXPECT_TRUE(counter.numberField()->text().isEmpty());
    EXPECT_TRUE(counter.itemField()->text().isEmpty());
    EXPECT_EQ(counter.quantityField()->text(), QStringLiteral("1"));
    EXPECT_EQ(counter.focusWidget(), counter.numberField());

    // A kit and a combination; an emptied number field is refilled with the comanda on screen.
    launch(counter, QString(), QString(), QStringLiteral("*K1"));
    // The price is typed with a point, 16.25, and stored as 16,25.
    launch(counter, QStringLiteral("1"), QString(), QStringLiteral("/11/12/"), QStringLiteral("1"), QStringLiteral("16.25"));
    EXPECT_EQ(lineCodes(counter), (QStringList{QStringLiteral("10"), QStringLiteral("*K1"), QStringLiteral("/11/12/")}));
    SqlRows kit = RunSql(mainDb(), QStringLiteral("SELECT VALOR, FUNC, NOMEP FROM MESA WHERE CODIGO = '*K1'"));
    ASSERT_TRUE(kit.next());
    EXPECT_DOUBLE_EQ(kit.number("VALOR"), 150);
    // FUNC is 7 because the attendant field kept ANA from the first line; no attendant was typed
    // for this line.
    EXPECT_EQ(kit.integer("FUNC"), 7);
    EXPECT_EQ(kit.text("NOMEP"), QStringLiteral("COLORACAO"));
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT VALOR FROM MESA WHERE CODIGO = '/11/12/'")).toDouble(), 16.25);
    // 70,00 + 150,00 + 16,25 = 236,25.
    EXPECT_EQ(counter.totalLabel()->text(), QStringLiteral("      236,25"));

    // An item that is none of those stays in its field with the message.
    boxes.clear();
    // ABC is neither a product, a kit nor a combination, so launch stops once the cursor stays in
    // the item field.
    launch(counter, QStringLiteral("1"), QString(), QStringLiteral("ABC"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Produto não Localizado ")});
    EXPECT_EQ(counter.focusWidget(), counter.itemField());

    // "N" proposes the next number; answering no opens nothing.
    counter.itemField()->clear();
    boxes.clear();
    // Answering "N" to the proposed number 2 writes no header and leaves the lines caption empty.
    boxes.answers = {QStringLiteral("N")};
    TypeInto(counter.numberField(), QStringLiteral("N"));
    QTest::keyClick(counter.numberField(), Qt::Key_Return);
    EXPECT_EQ(counter.numberField()->text(), QStringLiteral("2"));
    EXPECT_EQ(boxes.texts, QStringList{OpenQuestion});
    EXPECT_TRUE(counter.linesCaption()->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 1);
}

// A comanda opened before the screen is shown, so the band can launch lines into it.
TEST_F(Counter, ALineIsStoredWholeOrNotAtAll)
{
    openCash();
    OpenComanda(conns(), 4, 5, 7);
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);

    // Each case launches one line with one bad field; the message names the field, the cursor is
    // left in it, and MESA stays empty.
    const struct {
        const char *attendant, *quantity, *price, *message;
        QLineEdit *(CounterScreen::*field)() const;
    } cases[] = {
        {"7", "DOIS", "", "Quant.: informe a quantidade em números (até 9999,999).", &CounterScreen::quantityField},
        {"7", "1E200", "", "Quant.: informe a quantidade em números (até 9999,999).", &CounterScreen::quantityField},
        {"7", "1", "X", "Preço: informe o valor em números (até 999999999,99).", &CounterScreen::priceField},
        {"7", "1", "1E200", "Preço: informe o valor em números (até 999999999,99).", &CounterScreen::priceField},
        {"ANA", "1", "", "Atendimento: informe o código do profissional (um número).", &CounterScreen::attendantField},
    };
    for (const auto &c : cases) {
        boxes.clear();
        launch(counter, QStringLiteral("4"), QLatin1String(c.attendant), QStringLiteral("10"), QLatin1String(c.quantity),
               QLatin1String(c.price));
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(c.message)});
        // The pointer to member fetches the field each case expects to keep the cursor.
        EXPECT_EQ(counter.focusWidget(), (counter.*c.field)()) << c.message;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MESA")), 0) << c.message;
    }

    // "OK" without an item, the number given: nothing stored, the number field emptied.
    boxes.clear();
    counter.itemField()->clear();
    TypeInto(counter.numberField(), QStringLiteral("4"));
    // OK with a number but no item: the message, the number field emptied, and no line.
    counter.okButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("|             Serviço não selecionado           |")});
    EXPECT_TRUE(counter.numberField()->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);

    // A comanda marked closed takes no more lines.
    RunSql(mainDb(), QStringLiteral("UPDATE CABMESA SET STATUS = 1"));
    boxes.clear();
    TypeInto(counter.numberField(), QStringLiteral("4"));
    QTest::keyClick(counter.numberField(), Qt::Key_Return);
    QTest::keyClick(counter.attendantField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("|           Serviço Fechado           |\n|   Reabrir para novos lançamentos    |")});
    EXPECT_EQ(counter.focusWidget(), counter.okButton()) << counter.focusWidget()->objectName().toStdString();
}

// Two "S" answers: one for the first open question and one for the offer of the next number.
TEST_F(Counter, NAtTwoDesksGivesTwoComandasAndATypedNumberJoinsTheOneOpenedElsewhere)
{
    openCash();
    MessageBoxes boxes(QStringList{QStringLiteral("S"), QStringLiteral("S")});
    CounterScreen counter(session);
    show(counter);
    {
        // While this desk is in the client search, another desk opens comanda 1.
        ModalWatch client("orlena::ClientSearch", [](QWidget *w) {
            OpenComanda(conns(), 1, 6, 8);
            QTest::keyClick(static_cast<LookupDialog *>(w)->grid(), Qt::Key_Return);
        });
        auto staff = Choose("orlena::StaffSearch");
        TypeInto(counter.numberField(), QStringLiteral("N"));
        QTest::keyClick(counter.numberField(), Qt::Key_Return);
    }
    // The first text is the open question and the second the offer of comanda 2; the desk ends
    // with both comandas listed.
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts.at(1),
              QStringLiteral("O Serviço 1 acabou de ser aberto em outra estação.\nAbrir o Serviço 2?"));
    EXPECT_EQ(counter.numberField()->text(), QStringLiteral("2"));
    EXPECT_EQ(counter.comandaNumbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 2);

    // Typed by hand, the number names that comanda: the desk shows the one opened elsewhere.
    boxes.clear();
    // Only one answer is queued, because joining a typed number asks nothing more.
    boxes.answers = {QStringLiteral("S")};
    {
        ModalWatch client("orlena::ClientSearch", [](QWidget *w) {
            // While this desk searches, another desk opens comanda 9 for client 6; the typed 9
            // then names that comanda, and no second header is written.
            OpenComanda(conns(), 9, 6, 8);
            QTest::keyClick(static_cast<LookupDialog *>(w)->grid(), Qt::Key_Return);
        });
        auto staff = Choose("orlena::StaffSearch");
        TypeInto(counter.numberField(), QStringLiteral("9"));
        QTest::keyClick(counter.numberField(), Qt::Key_Return);
    }
    EXPECT_EQ(boxes.texts, (QStringList{OpenQuestion, QStringLiteral("O Serviço 9 acabou de ser aberto em outra estação.")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 9")), 1);
    EXPECT_EQ(counter.currentComanda(), 9);
}

TEST_F(Counter, TheClosingTakesThePaymentAndPostsTheSale)
{
    openCash();
    // Method 3 is registered here; the test expects "01 DINHEIRO" first in the lists without
    // inserting it.
    insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO CREDITO")}, {"BX", QStringLiteral("C")}});
    OpenComanda(conns(), 12, 5, 7);
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 2, Money::FromCents(3500), 7, false});
    AddLine(conns(), 12, {QStringLiteral("11"), QStringLiteral("ESCOVA"), 1, Money::FromCents(1250), 8, false});
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    // 2 × 35,00 + 12,50 = 82,50.
    EXPECT_EQ(counter.totalLabel()->text(), QStringLiteral("       82,50"));

    QString heading, linesTotal, due, firstProposal, change, shortMessage;
    ModalWatch receipts("orlena::ReceiptsDialog", [](QWidget *w) {
        auto *d = static_cast<ReceiptsDialog *>(w);
        EXPECT_EQ(d->clientLabel()->text(), QStringLiteral("MARIA SILVA"));
        // The number typed is shown padded to six digits, 000012, and the comanda's client appears
        // in the dialog.
        TypeInto(d->numberField(), QStringLiteral("12"));
        QTest::keyClick(d->numberField(), Qt::Key_Return);
        EXPECT_EQ(d->numberField()->text(), QStringLiteral("000012"));
        QTest::keyClick(d->confirmButton(), Qt::Key_Return);
    });
    ModalWatch closing("orlena::ClosingScreen", [&](QWidget *w) {
        auto *s = static_cast<ClosingScreen *>(w);
        linesTotal = s->linesTotalLabel()->text();
        EXPECT_EQ(s->clientName()->text(), QStringLiteral("MARIA SILVA"));
        EXPECT_EQ(s->methodList(0)->currentText(), QStringLiteral("01 DINHEIRO"));
        EXPECT_EQ(s->methodList(1)->currentText(), QStringLiteral("03 CARTAO CREDITO"));
        // Walk to the discount and give 2,50: the rest is proposed for the first method.
        QTest::keyClick(s->clientField(), Qt::Key_Return);
        QTest::keyClick(s->dueDateField(), Qt::Key_Return);
        QTest::keyClick(s->feeField(), Qt::Key_Return);
        TypeInto(s->discountField(), QStringLiteral("2.50"));
        QTest::keyClick(s->discountField(), Qt::Key_Return);
        due = s->amountDueLabel()->text();
        firstProposal = s->amountField(0)->text();
        // Letters in the method list choose nothing; 50 in cash and 40 on the card.
        QTest::keyClick(s->methodList(0), Qt::Key_C);
        EXPECT_EQ(s->methodList(0)->currentText(), QStringLiteral("01 DINHEIRO"));
        QTest::keyClick(s->methodList(0), Qt::Key_Return);
        // 30 in cash plus 40 on the card makes 70 against 80, so the balance reads "Falta" 10,00.
        TypeInto(s->amountField(0), QStringLiteral("30"));
        QTest::keyClick(s->amountField(0), Qt::Key_Return);
        QTest::keyClick(s->methodList(1), Qt::Key_Return);
        TypeInto(s->amountField(1), QStringLiteral("40"));
        QTest::keyClick(s->amountField(1), Qt::Key_Return);
        EXPECT_EQ(s->balanceCaption()->text(), QStringLiteral("Falta"));
        EXPECT_EQ(s->balanceLabel()->text(), QStringLiteral("       10,00"));
        s->closeButton()->click(); // 70 of 80: refused, nothing written
        shortMessage = boxes.texts.value(0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
        // Raising the cash to 60 makes 100 against 80: 20,00 of change, and the cursor moves to
        // the close button.
        TypeInto(s->amountField(0), QStringLiteral("60"));
        QTest::keyClick(s->amountField(0), Qt::Key_Return);
        change = s->balanceCaption()->text() + s->balanceLabel()->text();
        EXPECT_EQ(s->focusWidget(), s->closeButton());
        QTest::keyClick(s->closeButton(), Qt::Key_Return);
    });
    counter.closePaymentButton()->click();
    EXPECT_EQ(receipts.seen(), 1);
    EXPECT_EQ(closing.seen(), 1);
    EXPECT_FALSE(closing.leftOpen());
    EXPECT_EQ(linesTotal, QStringLiteral("       82,50"));
    EXPECT_EQ(due, QStringLiteral("       80,00"));
    EXPECT_EQ(firstProposal, QStringLiteral("80,00"));
    EXPECT_EQ(shortMessage, QStringLiteral("|       Valor informado inferior ao montante da conta      |"));
    EXPECT_EQ(change, QStringLiteral("Troco       20,00"));

    // The sale: 80,00 due, the change taken out of the cash.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE COMANDA = 12")), 1);
    // RECARQ holds 80, the amount due, not the 100 handed over.
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT SUM(VALOR) FROM RECARQ")).toDouble(), 80);
    // A closed comanda leaves no header or lines, and the screen's list and total are emptied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);
    EXPECT_TRUE(counter.comandaNumbers().isEmpty());
    EXPECT_EQ(counter.totalLabel()->text(), QStringLiteral("        0,00"));
}

// The closing screen is shown alone, without the counter, on comanda 12 of MARIA SILVA.
TEST_F(Counter, AltAClosesOnlyUnderTheClientInTheFieldAndOnlyWhenItIsOnFile)
{
    // Alt+A presses the close button without leaving the client field: the close button checks
    // the client itself.
    openCash();
    OpenComanda(conns(), 12, 5, 7); // MARIA SILVA
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 1, Money::FromCents(3500), 7, false});
    MessageBoxes boxes;
    ClosingScreen s(session, *FindComanda(mainDb(), 12));
    s.show();
    QApplication::setActiveWindow(&s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // 35 pays the 35,00 line in full, so only the client decides whether the sale is closed.
    TypeInto(s.amountField(0), QStringLiteral("35"));

    // Client 999 is not on file.
    TypeInto(s.clientField(), QStringLiteral("999"));
    QTest::keyClick(s.windowHandle(), Qt::Key_A, Qt::AltModifier); // through the window, as a keyboard does
    // A key presses a button a moment later, as if it were clicked.
    for (int i = 0; i < 300 && boxes.texts.isEmpty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("    Cliente Não Localizado..       |")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECARQ")), 0);
    // The refused close writes nothing, returns the cursor to the client field and keeps the
    // screen open with the button enabled.
    EXPECT_EQ(s.focusWidget(), s.clientField());
    EXPECT_TRUE(s.closeButton()->isEnabled());
    EXPECT_TRUE(s.isVisible());

    boxes.clear();
    // Client 6 is on file: the sale is written under JOANA PRADO instead of the comanda's client
    // 5, both in RECARQ and in FATURA.
    TypeInto(s.clientField(), QStringLiteral("6"));
    QTest::keyClick(s.windowHandle(), Qt::Key_A, Qt::AltModifier);
    // Waits up to about three seconds for the screen to close.
    for (int i = 0; i < 300 && s.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CODIGO || ' ' || NOME FROM RECARQ")).toString(),
              QStringLiteral("6 JOANA PRADO"));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT CLIENTE FROM FATURA")).toString(), QStringLiteral("JOANA PRADO"));
}

TEST_F(Counter, DeletingALineAComandaAndProgrammingAReturn)
{
    openCash();
    OpenComanda(conns(), 3, 5, 7);
    AddLine(conns(), 3, {QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 1, Money::FromCents(3500), 7, false});
    AddLine(conns(), 3, {QStringLiteral("11"), QStringLiteral("ESCOVA"), 1, Money::FromCents(1250), 7, false});
    // One "S" for the return programming and one for deleting the comanda.
    MessageBoxes boxes(QStringList{QStringLiteral("S"), QStringLiteral("S")});
    CounterScreen counter(session);
    show(counter);

    // The return programming comes before the line is added.
    ModalWatch program("orlena::ReturnProgramDialog", [](QWidget *w) {
        auto *d = static_cast<ReturnProgramDialog *>(w);
        // "150127" is read as day, month and year, giving 15/01/2027.
        TypeInto(d->returnDateField(), QStringLiteral("150127"));
        QTest::keyClick(d->returnDateField(), Qt::Key_Return);
        TypeInto(d->observationField(), QStringLiteral("LIGAR ANTES; \"RETOQUE\""));
        QTest::keyClick(d->observationField(), Qt::Key_Return);
        QTest::keyClick(d->confirmButton(), Qt::Key_Return);
    });
    // Attendant 8 and return "s" on item 12: the dialog is answered before the line is stored.
    launch(counter, QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("12"), QString(), QString(), QStringLiteral("s"));
    EXPECT_EQ(program.seen(), 1);
    SqlRows history = RunSql(conns().db(Db::History),
                             QStringLiteral("SELECT DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, CLIENTE FROM HISTORICO"));
    // The history row takes the item's name, the name of attendant 8, the comanda's client 5 and
    // today's date.
    ASSERT_TRUE(history.next());
    EXPECT_EQ(history.value("DATA").toDate(), QDate::currentDate());
    EXPECT_EQ(history.value("VALIDADE").toDate(), QDate(2027, 1, 15));
    EXPECT_EQ(history.text("SERVICO"), QStringLiteral("TINTA LOIRO"));
    EXPECT_EQ(history.text("FUNCIONARIO"), QStringLiteral("BIA"));
    EXPECT_EQ(history.text("OBS1"), QStringLiteral("LIGAR ANTES; \"RETOQUE\""));
    EXPECT_EQ(history.integer("CLIENTE"), 5);
    // The stored line carries RETORNO "S", and the return field goes back to "N" for the next
    // line.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT RETORNO FROM MESA WHERE CODIGO = '12'")).toString(), QStringLiteral("S"));
    EXPECT_EQ(counter.returnField()->text(), QStringLiteral("N"));

    // "Excluir Lançamento" removes the line under the cursor of the item list.
    counter.lineList()->selectRow(0);
    counter.command(QStringLiteral("Excluir Lançamento"))->click();
    EXPECT_EQ(lineCodes(counter), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
    EXPECT_EQ(counter.attendantField()->text(), QStringLiteral("7"));

    // "Excluir Serviço" removes the comanda and its lines, posting nothing.
    ModalWatch remove("orlena::DeleteComandaDialog", [](QWidget *w) {
        QTest::keyClick(static_cast<DeleteComandaDialog *>(w)->confirmButton(), Qt::Key_Return);
    });
    // The comanda goes with its lines, and nothing is posted to FATURA.
    counter.command(QStringLiteral("Excluir Serviço"))->click();
    EXPECT_EQ(remove.seen(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
    EXPECT_TRUE(counter.comandaNumbers().isEmpty());
}

TEST_F(Counter, ShowingAComandaBringsItsClientsLastAttendantsAndTheLookupsFillTheBand)
{
    openCash();
    // Two comandas; client 5 has sales credited to 7 and 8, client 6 has none.
    OpenComanda(conns(), 2, 6, 8);
    OpenComanda(conns(), 5, 5, 7);
    insert(QStringLiteral("SERVICO"), {{"CLIENTE", 5}, {"CODIGO", 7}, {"DATA", QDate(2026, 11, 2)}, {"CAIXA", 1}});
    insert(QStringLiteral("SERVICO"), {{"CLIENTE", 5}, {"CODIGO", 8}, {"DATA", QDate(2026, 12, 1)}, {"CAIXA", 2}});
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    EXPECT_EQ(counter.comandaNumbers(), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    // The first comanda in the list is the one shown when the screen opens.
    EXPECT_EQ(counter.currentComanda(), 2);
    EXPECT_EQ(counter.linesCaption()->text(), QStringLiteral("Serviço..:0002   Atendente: BIA"));

    // Row 1 of the comanda list is comanda 5; the click lands in the middle of its cell in column
    // 1.
    const QModelIndex second = counter.comandaList()->model()->index(1, 1);
    QTest::mouseClick(counter.comandaList()->viewport(), Qt::LeftButton, {},
                      counter.comandaList()->visualRect(second).center());
    EXPECT_EQ(counter.currentComanda(), 5);
    EXPECT_EQ(counter.numberField()->text(), QStringLiteral("5"));
    // The caption of a comanda chosen by a click is framed by bars, unlike the one shown when the
    // screen opens; the test pins both forms.
    EXPECT_EQ(counter.linesCaption()->text(), QStringLiteral("| Serviço..:0005   Atendente: ANA |"));
    ASSERT_EQ(counter.history()->count(), 2);
    // BIA's sale is dated 1 December and ANA's 2 November.
    EXPECT_TRUE(counter.history()->item(0)->text().endsWith(QStringLiteral("BIA"))); // newest first
    EXPECT_TRUE(counter.history()->item(1)->text().endsWith(QStringLiteral("ANA")));

    // "Pesquisa Produto" and "Pesquisa Composição" fill item, price and name.
    auto product = Choose("orlena::ProductLookup", QStringLiteral("ESCOVA"));
    counter.command(QStringLiteral("Pesquisa Produto"))->click();
    EXPECT_EQ(counter.itemField()->text(), QStringLiteral("11"));
    EXPECT_EQ(counter.priceField()->text(), QStringLiteral("12,50"));
    // No search text: Enter takes the first row, and K1 is the only kit.
    auto kit = Choose("orlena::KitLookup");
    counter.command(QStringLiteral("Pesquisa Composição"))->click();
    EXPECT_EQ(counter.itemField()->text(), QStringLiteral("*K1"));
    EXPECT_EQ(counter.priceField()->text(), QStringLiteral("150,00"));
    EXPECT_EQ(counter.itemName()->text(), QStringLiteral("COLORACAO"));

    // "Trocar Cliente" moves the comanda to another client.
    auto client = Choose("orlena::ClientSearch", QStringLiteral("JOANA"));
    counter.command(QStringLiteral("Trocar Cliente"))->click();
    EXPECT_EQ(count(QStringLiteral("SELECT CLIENTE FROM CABMESA WHERE MESA = 5")), 6);
    EXPECT_EQ(counter.history()->count(), 0);
}

// Comanda 5 is opened with attendant 1, which this fixture does not register.
TEST_F(Counter, AnUnknownItemNeverBecomesALine)
{
    openCash();
    OpenComanda(conns(), 5, 5, 1);
    CounterScreen counter(session);
    show(counter);
    // The message box is answered with Enter, as the reception does.
    QStringList said;
    // The real message box is used here, and Enter goes to whatever has the focus inside it.
    ModalWatch box("orlena::MessageBoxDialog", [&said](QWidget *w) {
        said << static_cast<MessageBoxDialog *>(w)->messageLabel()->text();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
    });
    TypeInto(counter.numberField(), QStringLiteral("5"));
    QTest::keyClick(counter.numberField(), Qt::Key_Return);
    TypeInto(counter.attendantField(), QStringLiteral("1"));
    QTest::keyClick(counter.attendantField(), Qt::Key_Return);
    TypeInto(counter.itemField(), QStringLiteral("999"));
    QTest::keyClick(counter.itemField(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(said, QStringList{QStringLiteral("Produto não Localizado ")});
    EXPECT_EQ(QApplication::focusWidget(), counter.itemField());

    // Whatever is typed next, the code 999 names nothing: no line is stored.
    TypeInto(counter.priceField(), QStringLiteral("35"));
    QTest::keyClick(counter.priceField(), Qt::Key_Return);
    QTest::keyClick(counter.returnField(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);
    EXPECT_EQ(QApplication::focusWidget(), counter.itemField());

    // A code that is found stores the item's own name, never a caption of the screen.
    said.clear();
    // Enter through quantity, price and return takes the defaults and stores the line under the
    // name CORTE FEMININO.
    TypeInto(counter.itemField(), QStringLiteral("10"));
    QTest::keyClick(counter.itemField(), Qt::Key_Return);
    QTest::keyClick(counter.quantityField(), Qt::Key_Return);
    QTest::keyClick(counter.priceField(), Qt::Key_Return);
    QTest::keyClick(counter.returnField(), Qt::Key_Return);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOMEP FROM MESA")).toString(), QStringLiteral("CORTE FEMININO"));
}

TEST_F(Counter, ReceiptsRefusesANumberThatIsNoOpenComanda)
{
    openCash();
    OpenComanda(conns(), 12, 5, 7);
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 1, Money::FromCents(3500), 7, false});
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    QString shownClient;
    // Number 99 is not an open comanda: the dialog shows no client and confirming brings only the
    // message.
    ModalWatch receipts("orlena::ReceiptsDialog", [&shownClient](QWidget *w) {
        auto *d = static_cast<ReceiptsDialog *>(w);
        TypeInto(d->numberField(), QStringLiteral("99"));
        QTest::keyClick(d->numberField(), Qt::Key_Return);
        shownClient = d->clientLabel()->text();
        QTest::keyClick(d->confirmButton(), Qt::Key_Return);
    });
    // An empty watch counts whether the closing screen appears at all; here it must not.
    ModalWatch closing("orlena::ClosingScreen", [](QWidget *) {});
    counter.closePaymentButton()->click();
    EXPECT_EQ(receipts.seen(), 1);
    EXPECT_TRUE(shownClient.isEmpty()) << shownClient.toStdString(); // not the previous comanda's client
    EXPECT_EQ(closing.seen(), 0);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("   Serviço não Localizado....    ")});
    // The refused number leaves comanda 12 as it was.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 12")), 1);
}

TEST_F(Counter, TheScreenShowsOnlyWhatBelongsToTheComandaLocated)
{
    openCash();
    // A professional whose name is longer than 20 characters.
    insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 9}, {"NOME", QStringLiteral("JOSEFINA APARECIDA DA SILVA")}});
    OpenComanda(conns(), 2, 6, 9);
    OpenComanda(conns(), 3, 5, 7);
    // Client 5 has one row crediting 7 and one total row with CODIGO 0 and TIPO 2; only the first
    // counts, so the panel shows one entry.
    insert(QStringLiteral("SERVICO"), {{"CLIENTE", 5}, {"CODIGO", 7}, {"TIPO", 1}, {"DATA", QDate(2026, 11, 2)}, {"CAIXA", 1}});
    insert(QStringLiteral("SERVICO"), {{"CLIENTE", 5}, {"CODIGO", 0}, {"TIPO", 2}, {"DATA", QDate(2026, 11, 2)}, {"CAIXA", 1}});
    // Three "S" answers: the delete confirmation and the open question come from these.
    MessageBoxes boxes(QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S")});
    CounterScreen counter(session);
    show(counter);
    // The attendant's name whole, not cut to 20 characters.
    EXPECT_EQ(counter.linesCaption()->text(), QStringLiteral("Serviço..:0002   Atendente: JOSEFINA APARECIDA DA SILVA"));

    // Comanda 3 shown: its client's professionals only (the sale's total row names nobody).
    const QModelIndex third = counter.comandaList()->model()->index(1, 1);
    QTest::mouseClick(counter.comandaList()->viewport(), Qt::LeftButton, {}, counter.comandaList()->visualRect(third).center());
    ASSERT_EQ(counter.currentComanda(), 3);
    EXPECT_EQ(counter.history()->count(), 1);
    // The item name is filled while comanda 3 is shown, so the delete below must clear it.
    TypeInto(counter.itemField(), QStringLiteral("10"));
    QTest::keyClick(counter.itemField(), Qt::Key_Return);
    EXPECT_EQ(counter.itemName()->text(), QStringLiteral("CORTE FEMININO"));

    // Deleted, nothing of it stays: comanda 2 (a client without history) is the one shown.
    ModalWatch remove("orlena::DeleteComandaDialog", [](QWidget *w) {
        QTest::keyClick(static_cast<DeleteComandaDialog *>(w)->confirmButton(), Qt::Key_Return);
    });
    counter.command(QStringLiteral("Excluir Serviço"))->click();
    EXPECT_EQ(remove.seen(), 1);
    // With 3 gone, comanda 2 is shown; its client 6 has no history, and the item name from comanda
    // 3 is cleared.
    EXPECT_EQ(counter.currentComanda(), 2);
    EXPECT_EQ(counter.linesCaption()->text(), QStringLiteral("Serviço..:0002   Atendente: JOSEFINA APARECIDA DA SILVA"));
    EXPECT_EQ(counter.history()->count(), 0);
    EXPECT_TRUE(counter.itemName()->text().isEmpty()) << counter.itemName()->text().toStdString();

    // A comanda opened for a client with history shows it at once.
    auto client = Choose("orlena::ClientSearch", QStringLiteral("MARIA"));
    auto staff = Choose("orlena::StaffSearch", QStringLiteral("ANA"));
    TypeInto(counter.numberField(), QStringLiteral("4"));
    QTest::keyClick(counter.numberField(), Qt::Key_Return);
    ASSERT_EQ(counter.currentComanda(), 4);
    ASSERT_EQ(counter.history()->count(), 1);
    EXPECT_TRUE(counter.history()->item(0)->text().endsWith(QStringLiteral(" ANA")));
}

TEST_F(Counter, TheReturnNamesTheProfessionalTypedAndRefusesADateItCannotRead)
{
    openCash();
    OpenComanda(conns(), 3, 5, 7);
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    QString staffShown;
    QStringList saidInDialog;
    ModalWatch program("orlena::ReturnProgramDialog", [&](QWidget *w) {
        auto *d = static_cast<ReturnProgramDialog *>(w);
        // The dialog's professional field is read by its object name; it must show the attendant
        // typed at the counter, 8 BIA, not the comanda's 7.
        staffShown = d->findChild<QLineEdit *>(QStringLiteral("funcionario"))->text();
        // "999999" is not a date: the message comes, the dialog stays open with the cursor in the
        // date field, and the second date, 150127, is taken.
        TypeInto(d->returnDateField(), QStringLiteral("999999"));
        QTest::keyClick(d->returnDateField(), Qt::Key_Return);
        QTest::keyClick(d->observationField(), Qt::Key_Return);
        QTest::keyClick(d->confirmButton(), Qt::Key_Return);
        saidInDialog = boxes.texts;
        EXPECT_TRUE(d->isVisible()); // kept open
        EXPECT_EQ(QApplication::focusWidget(), d->returnDateField());
        TypeInto(d->returnDateField(), QStringLiteral("150127"));
        QTest::keyClick(d->returnDateField(), Qt::Key_Return);
        QTest::keyClick(d->observationField(), Qt::Key_Return);
        QTest::keyClick(d->confirmButton(), Qt::Key_Return);
    });
    // No item: the number, the attendant 8 and "Retornar" S, then OK.
    TypeInto(counter.numberField(), QStringLiteral("3"));
    TypeInto(counter.attendantField(), QStringLiteral("8"));
    TypeInto(counter.returnField(), QStringLiteral("S"));
    QTest::keyClick(counter.returnField(), Qt::Key_Return);
    EXPECT_EQ(program.seen(), 1);
    EXPECT_FALSE(program.leftOpen());
    EXPECT_EQ(staffShown, QStringLiteral("BIA"));
    EXPECT_EQ(saidInDialog, QStringList{QStringLiteral("|        Data Incorreta....       |")});
    SqlRows history = RunSql(conns().db(Db::History), QStringLiteral("SELECT FUNCIONARIO, VALIDADE FROM HISTORICO"));
    ASSERT_TRUE(history.next());
    EXPECT_EQ(history.text("FUNCIONARIO"), QStringLiteral("BIA"));
    EXPECT_EQ(history.value("VALIDADE").toDate(), QDate(2027, 1, 15));
    // A single row: the refused date stored nothing.
    EXPECT_FALSE(history.next());
}

TEST_F(Counter, TheClosingTakesOnlySensibleFeesAndAmounts)
{
    openCash();
    OpenComanda(conns(), 12, 5, 7);
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("CORTE FEMININO"), 1, Money::FromCents(3500), 7, false});
    MessageBoxes boxes;
    CounterScreen counter(session);
    show(counter);
    QString feeAfter, amountAfter, balance;
    ModalWatch receipts("orlena::ReceiptsDialog", [](QWidget *w) {
        QTest::keyClick(static_cast<ReceiptsDialog *>(w)->confirmButton(), Qt::Key_Return);
    });
    ModalWatch closing("orlena::ClosingScreen", [&](QWidget *w) {
        auto *s = static_cast<ClosingScreen *>(w);
        QTest::keyClick(s->clientField(), Qt::Key_Return);
        QTest::keyClick(s->dueDateField(), Qt::Key_Return);
        // A fee of 150 is refused with FeeRefusedText and the field is set back to 0.
        TypeInto(s->feeField(), QStringLiteral("150"));
        QTest::keyClick(s->feeField(), Qt::Key_Return);
        feeAfter = s->feeField()->text();
        // An amount of 1E200 is cleared to 0,00, so the balance shows the whole 35,00 still due
        // and the close is refused.
        TypeInto(s->amountField(0), QStringLiteral("1E200"));
        QTest::keyClick(s->amountField(0), Qt::Key_Return);
        amountAfter = s->amountField(0)->text();
        balance = s->balanceCaption()->text() + s->balanceLabel()->text();
        s->closeButton()->click(); // 1e200 counts as nothing: refused
    });
    counter.closePaymentButton()->click();
    EXPECT_EQ(closing.seen(), 1);
    EXPECT_EQ(feeAfter, QStringLiteral("0"));
    EXPECT_EQ(amountAfter, QStringLiteral("0,00"));
    EXPECT_EQ(balance, QStringLiteral("Falta       35,00"));
    EXPECT_EQ(boxes.texts, (QStringList{FeeRefusedText, QStringLiteral("|       Valor informado inferior ao montante da conta      |")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
}
