// The client card and the return list: a client's items between two cash sessions, typed out of
// date order with a price change, against totals worked out by hand.
#include "adminrun.h"
#include "clients/clientcard.h"
#include "clients/clientcardscreens.h"
#include "dbfixture.h"
#include "modal.h"
#include "pdftext.h"
#include "platform/sql.h"
#include "previewwatch.h"
#include "screenshot.h"
#include "stock/products.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class ClientCard : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // Only the screen test uses this session; the other tests read the database directly.
        session.connections = &conns();
        for (const auto &[code, name] : {std::pair{"10", "SHAMPOO"}, std::pair{"20", "ESMALTE"}}) {
            NewProduct p;
            p.code = QLatin1String(code);
            p.name = QLatin1String(name);
            CreateProduct(conns(), p);
        }
        // Phone and e-mail are here for the return list, which shows them beside each service.
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA PAULA FERREIRA DE SOUZA")},
                                            {"FONE", QStringLiteral("(11) 5555-0101")},
                                            {"EMAIL", QStringLiteral("ana@example.com")}});
        // As the closings wrote them, but typed out of date order; the price of 10 went from
        // 20,00 to 25,00 within the sessions.
        sale(7, 100, 3, QDate(2026, 2, 1), "10", "", 1, 20);
        // The unit price of product 10 is 25,00 in session 4, against 20,00 in session 3.
        sale(7, 101, 4, QDate(2026, 2, 10), "10", "", 2, 25);
        // A null code leaves CODIGO unset, and the line is named by its history instead.
        sale(7, 101, 4, QDate(2026, 2, 10), nullptr, "CORTE + ESCOVA", 1, 50);
        // Without a receipt this line stays off every card, though its session is in range.
        sale(7, std::nullopt, 4, QDate(2026, 2, 11), "10", "AJUSTE", 5, 25); // no receipt: never listed
        // Session 9 falls outside 3 to 5, and only the single-session choice below reaches it.
        sale(7, 102, 9, QDate(2026, 3, 1), "10", "", 1, 30);                  // a later session
        sale(8, 103, 4, QDate(2026, 2, 10), "10", "", 1, 25);                  // another client
        // Typed last but dated first, it heads every list, so lines follow date and not typing
        // order.
        sale(7, 99, 3, QDate(2026, 1, 15), "20", "", 1, 12.34);               // typed last, happened first
    }
    // CODIGO and NFISCAL are added only when given, so a missing code or receipt leaves the column
    // unset.
    static void sale(int client, std::optional<int> receipt, int session, const QDate &date, const char *code,
                     const char *history, double quantity, double value)
    {
        ColumnValues v{{"CLIENTE", client}, {"CAIXA", session}, {"DATA", date},
                       {"HISTORICO", QLatin1String(history)}, {"SAIDA", quantity}, {"VALOR", value}};
        if (code)
            v << ColumnValue{"CODIGO", QLatin1String(code)};
        if (receipt)
            v << ColumnValue{"NFISCAL", *receipt};
        insert(QStringLiteral("ESTFIC"), v);
    }
    // Each line becomes "session dd/MM name unit x quantity = total"; the quantity prints as a
    // whole number, e.g. 2.
    static QStringList texts(const QList<ClientCardLine> &lines)
    {
        QStringList out;
        for (const ClientCardLine &l : lines)
            out << QStringLiteral("%1 %2 %3 %4x%5=%6")
                       .arg(l.session)
                       .arg(l.date.toString(QStringLiteral("dd/MM")), l.name, l.unitValue.text())
                       .arg(l.quantity)
                       .arg(l.total.text());
        return out;
    }
    static Money total(const QList<ClientCardLine> &lines)
    {
        Money sum;
        for (const ClientCardLine &l : lines)
            sum += l.total;
        return sum;
    }
    Session session;
};

} // namespace

TEST_F(ClientCard, DetailedAndSummedCardsListTheSameItemsAndAgreeOnTheTotal)
{
    // Client 7, sessions 3 to 5. The item "0" lists every item.
    ClientCardChoice choice{7, 3, 5, ClientCardKind::Detailed, QStringLiteral("0")};
    const QList<ClientCardLine> detailed = ClientCardLines(mainDb(), choice);
    EXPECT_EQ(texts(detailed), (QStringList{QStringLiteral("3 15/01 ESMALTE 12,34x1=12,34"),
                                            QStringLiteral("3 01/02 SHAMPOO 20,00x1=20,00"),
                                            QStringLiteral("4 10/02 SHAMPOO 25,00x2=50,00"),
                                            QStringLiteral("4 10/02 CORTE + ESCOVA 50,00x1=50,00")}));
    choice.kind = ClientCardKind::Summed;
    // Product 10 sums to 20,00 + 50,00 = 70,00 over a quantity of 3. It takes session 4, 10/02 and
    // the unit 25,00 from its last movement.
    const QList<ClientCardLine> summed = ClientCardLines(mainDb(), choice);
    // The item's line stands where it first appeared, with the last movement's session, date and
    // unit value, and the value of every movement.
    EXPECT_EQ(texts(summed), (QStringList{QStringLiteral("3 15/01 ESMALTE 12,34x1=12,34"),
                                          QStringLiteral("4 10/02 SHAMPOO 25,00x3=70,00"),
                                          QStringLiteral("4 10/02 CORTE + ESCOVA 50,00x1=50,00")}));
    // 12,34 + 20,00 + 50,00 + 50,00 = 132,34, i.e. 13234 cents.
    EXPECT_EQ(total(detailed), Money::FromCents(13234));
    EXPECT_EQ(total(summed), total(detailed));

    // One item; the sessions bound what is listed.
    choice.item = QStringLiteral(" 10 ");
    EXPECT_EQ(texts(ClientCardLines(mainDb(), choice)), QStringList{QStringLiteral("4 10/02 SHAMPOO 25,00x3=70,00")});
    // An empty item lists everything, and session 9 alone gives just the 30,00 sale.
    choice = {7, 9, 9, ClientCardKind::Detailed, QString()};
    EXPECT_EQ(texts(ClientCardLines(mainDb(), choice)), QStringList{QStringLiteral("9 01/03 SHAMPOO 30,00x1=30,00")});
    // No sale is in session 0, so the card is empty.
    choice = {7, 0, 0, ClientCardKind::Summed, QStringLiteral("0")};
    EXPECT_TRUE(ClientCardLines(mainDb(), choice).isEmpty());

    const report::Report r =
        *ClientCardReport(mainDb(), CompanyValues{}, {7, 3, 5, ClientCardKind::Summed, QStringLiteral("0")}).report;
    EXPECT_EQ(r.name, QStringLiteral("Controle de Estoque - Movimento por Cliente"));
    ASSERT_EQ(r.detailTexts().size(), 3);
    // The report prints the date with its year and the quantity with one decimal.
    EXPECT_EQ(r.detailTexts().at(1),
              (QStringList{QStringLiteral("4"), QStringLiteral("10/02/26"), QStringLiteral("SHAMPOO"),
                           QStringLiteral("25,00"), QStringLiteral("3,0"), QStringLiteral("70,00")}));
    ASSERT_EQ(r.summary.lines.size(), 2);
    // The summary's last figure is the same 132,34 summed above.
    EXPECT_EQ(r.summary.lines.at(1).texts.last(), QStringLiteral("132,34"));
}

TEST_F(ClientCard, TheReturnListShowsEachDueServiceWithItsClient)
{
    const QSqlDatabase history = conns().db(Db::History);
    // Each service row goes to the history database, with the same attendant and note.
    const auto service = [&](const QDate &day, const QDate &back, const char *what, int client) {
        insert(QStringLiteral("HISTORICO"),
               {{"DATA", day}, {"VALIDADE", back}, {"SERVICO", QLatin1String(what)},
                {"FUNCIONARIO", QStringLiteral("MARIA DA SILVA SANTOS")}, {"OBS1", QStringLiteral("RETOQUE DA RAIZ EM 30 DIAS")},
                {"CLIENTE", client}},
               Db::History);
    };
    service(QDate(2026, 1, 20), QDate(2026, 2, 20), "LUZES", 7);
    // Client 999 has no row, so the name and e-mail come back empty.
    service(QDate(2026, 1, 10), QDate(2026, 2, 10), "HIDRATACAO PROFUNDA QUERATINA", 999); // client gone
    // Its return date, 10/03, is past the 28/02 end, so it is left out.
    service(QDate(2026, 1, 10), QDate(2026, 3, 10), "CORTE", 7);                               // later
    // Lines are chosen by return date within the range and sorted by it: 10/02 comes before 20/02.
    const QList<ReturnLine> lines = ReturnLines(mainDb(), history, QDate(2026, 2, 1), QDate(2026, 2, 28));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).returnDate, QDate(2026, 2, 10));
    // Service and note are cut to 20 characters, client and attendant to 15.
    EXPECT_EQ(lines.at(0).service, QStringLiteral("HIDRATACAO PROFUNDA ")); // the first 20 characters
    EXPECT_TRUE(lines.at(0).client.isEmpty());
    EXPECT_TRUE(lines.at(0).email.isEmpty());
    EXPECT_EQ(lines.at(1).client, QStringLiteral("ANA PAULA FERRE"));
    EXPECT_EQ(lines.at(1).attendant, QStringLiteral("MARIA DA SILVA "));
    EXPECT_EQ(lines.at(1).phone, QStringLiteral("(11) 5555-0101"));
    EXPECT_EQ(lines.at(1).note, QStringLiteral("RETOQUE DA RAIZ EM 3"));
    EXPECT_EQ(lines.at(1).email, QStringLiteral("ana@example.com"));
    // A start date after the end date is refused with InputRefused.
    EXPECT_THROW(ReturnListReport(mainDb(), history, CompanyValues{}, QDate(2026, 3, 1), QDate(2026, 2, 1)), InputRefused);
}

TEST_F(ClientCard, TheScreenLooksTheClientUpAndPreviewsTheCard)
{
    ClientCardScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The summed card is the kind chosen when the screen opens.
    EXPECT_EQ(screen.kindChoice()->currentText(), QStringLiteral("Sintético"));
    MessageBoxes boxes;
    // An unknown client opens a message and leaves the focus in the client field.
    TypeInto(screen.clientField(), QStringLiteral("55"));
    QTest::keyClick(screen.clientField(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("       Cliente não Localizado        ")});
    EXPECT_EQ(screen.focusWidget(), screen.clientField());
    TypeInto(screen.clientField(), QStringLiteral("7"));
    QTest::keyClick(screen.clientField(), Qt::Key_Return);
    EXPECT_EQ(screen.clientName()->text(), QStringLiteral("ANA PAULA FERREIRA DE SOUZA"));
    EXPECT_EQ(screen.focusWidget(), screen.firstSessionField());
    TypeInto(screen.firstSessionField(), QStringLiteral("3"));
    QTest::keyClick(screen.firstSessionField(), Qt::Key_Return);
    // Text that is not a number is replaced by "0" and the focus still moves on.
    TypeInto(screen.lastSessionField(), QStringLiteral("x"));
    QTest::keyClick(screen.lastSessionField(), Qt::Key_Return);
    EXPECT_EQ(screen.lastSessionField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.focusWidget(), screen.kindChoice());
    TypeInto(screen.lastSessionField(), QStringLiteral("5"));
    screen.kindChoice()->setFocus();
    QTest::keyClick(screen.kindChoice(), Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), screen.itemField());
    // An empty item becomes "0", the every-item choice, and the focus goes to the print button.
    TypeInto(screen.itemField(), QString());
    QTest::keyClick(screen.itemField(), Qt::Key_Return);
    EXPECT_EQ(screen.itemField()->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.focusWidget(), screen.printButton());
    KeepScreenshot(&screen, "ficha-do-cliente");
    PreviewWatch preview;
    // Printing shows one preview of one page and then closes the screen.
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pages, 1);
    EXPECT_FALSE(screen.isVisible());
}
