// ":: Agenda de Servicos ::" worked as the reception works it: arrows to the slot, Enter, the
// client typed or searched, Enter down to the confirm button; a second confirm, a delete with
// its question; and two desks on one server seeing each other's bookings.
#include "agenda/agendascreen.h"
#include "clients/clients.h"
#include "clients/clientscreens.h"
#include "data/coded.h"
#include "dbfixture.h"
#include "modal.h"
#include "previewwatch.h"
#include "platform/sql.h"
#include "screenshot.h"
#include "workstationfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

template <class Pred>
bool WaitFor(Pred done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

void key(QWidget *w, Qt::Key k, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, k);
}

QString cellText(const AgendaScreen &s, const QString &time, int code)
{
    const DayGrid &g = s.dayGrid();
    return s.grid()->model()->index(g.rowOf(time), g.columnOf(code)).data().toString();
}

class AgendaScreenFlow : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.OperatorName = QStringLiteral("RECEPCAO");
        session.company.CompanyName = QStringLiteral("SALÃO ORLENA");
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 2}, {"NOME", QStringLiteral("BIANCA")}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 1}, {"NOME", QStringLiteral("ANA CAROLINA")}});
        CreateWithCode(conns(), ClientTable, 10,
                       {{"NOME", QStringLiteral("JULIANA PAES")}, {"FAX", QStringLiteral("(11) 98888-7777")}});
        // 08:00 to 09:00 every 20 minutes.
        ASSERT_TRUE(SaveAgendaSettings({2, QStringLiteral("08:00"), QStringLiteral("09:00")}));
    }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        return ValueOf(conns().db(Db::Agenda), QStringLiteral("SELECT COUNT(*) FROM AGENDA WHERE ") + where).toInt();
    }
    TempWorkstationFolder folder;
    Session session;
};

TEST_F(AgendaScreenFlow, BookingChangingAndDeletingFromTheKeyboard)
{
    AgendaScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(":: Agenda de Servicos ::"));
    EXPECT_EQ(screen.dayGrid().times(), (QStringList{QStringLiteral("08:00"), QStringLiteral("08:20"), QStringLiteral("08:40")}));
    ASSERT_EQ(screen.dayGrid().columnCount(), 2);
    EXPECT_EQ(screen.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ANA CAROLINA"));
    EXPECT_EQ(screen.grid()->columnWidth(0), 90);
    EXPECT_EQ(screen.slotLengthList()->currentText(), QStringLiteral("00:20"));
    // The grid has the focus, on the first slot.
    ASSERT_EQ(QApplication::focusWidget(), screen.grid());
    ASSERT_TRUE(screen.selectedSlot());
    EXPECT_EQ(screen.selectedSlot()->time, QStringLiteral("08:00"));

    // Arrows to 08:20 under BIANCA, Enter, then the fields Enter after Enter.
    key(screen.grid(), Qt::Key_Down);
    key(screen.grid(), Qt::Key_Right);
    ASSERT_TRUE(screen.selectedSlot());
    EXPECT_EQ(screen.selectedSlot()->time, QStringLiteral("08:20"));
    EXPECT_EQ(screen.selectedSlot()->code, 2);
    EXPECT_EQ(screen.modeText(), QStringLiteral("Novo Agendamento"));
    key(screen.grid(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), screen.clientField());
    TypeInto(screen.clientField(), QStringLiteral("MARIA D'ÁVILA"));
    key(screen.clientField(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), screen.phoneField());
    TypeInto(screen.phoneField(), QStringLiteral("(11) 5555-1234"));
    key(screen.phoneField(), Qt::Key_Return);
    TypeInto(screen.serviceField(), QStringLiteral("CORTE E ESCOVA"));
    key(screen.serviceField(), Qt::Key_Return);
    TypeInto(screen.noteField(), QStringLiteral("primeira vez"));
    key(screen.noteField(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), screen.confirmButton());
    key(screen.confirmButton(), Qt::Key_Return);

    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(ValueOf(conns().db(Db::Agenda), QStringLiteral("SELECT NOMECLI || '|' || FONE || '|' || SERVICO || '|' || "
                                                             "NOMEATEN || '|' || DATA || '|' || HORA FROM AGENDA"))
                  .toString(),
              QStringLiteral("MARIA D'ÁVILA|(11) 5555-1234|CORTE E ESCOVA|BIANCA|%1|08:20")
                  .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yy"))));
    EXPECT_EQ(screen.modeText(), QStringLiteral("Ver Agendamento"));
    EXPECT_EQ(cellText(screen, QStringLiteral("08:20"), 2), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(QApplication::focusWidget(), screen.grid());

    // A second confirm in the same slot changes that booking.
    key(screen.grid(), Qt::Key_Return);
    TypeInto(screen.clientField(), QStringLiteral("MARIA DE ÁVILA"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("NOMECLI = 'MARIA DE ÁVILA'")), 1);

    // The client search fills the name and the phone of the chosen client.
    key(screen.grid(), Qt::Key_Down); // 08:40 under BIANCA
    EXPECT_EQ(screen.modeText(), QStringLiteral("Novo Agendamento"));
    EXPECT_TRUE(screen.clientField()->text().isEmpty());
    {
        ModalWatch search("orlena::ClientSearch", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
        QTest::mouseClick(screen.clientSearchButton(), Qt::LeftButton);
        EXPECT_EQ(search.seen(), 1);
    }
    EXPECT_EQ(screen.clientField()->text(), QStringLiteral("JULIANA PAES"));
    EXPECT_EQ(screen.phoneField()->text(), QStringLiteral("(11) 98888-7777"));
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 2);
    KeepScreenshot(&screen, "agenda-screen");

    // The day sheet in the print preview, from which it is printed or saved.
    {
        PreviewWatch preview;
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        EXPECT_EQ(preview.shown, 1);
        EXPECT_EQ(preview.pages, 1);
    }

    // Delete asks first: "N" keeps the booking, "S" deletes it.
    screen.grid()->setFocus();
    key(screen.grid(), Qt::Key_Up); // back to MARIA at 08:20
    EXPECT_EQ(screen.clientField()->text(), QStringLiteral("MARIA DE ÁVILA"));
    {
        MessageBoxes boxes({QStringLiteral("N")});
        key(screen.grid(), Qt::Key_Delete);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("MARIA DE ÁVILA")));
        EXPECT_EQ(rows(), 2);
    }
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    {
        MessageBoxes boxes({QStringLiteral("S")});
        QTest::mouseClick(screen.deleteButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("HORA = '08:20'")), 0);
    EXPECT_EQ(screen.modeText(), QStringLiteral("Novo Agendamento"));
    EXPECT_TRUE(cellText(screen, QStringLiteral("08:20"), 2).isEmpty());
}

TEST_F(AgendaScreenFlow, HoursDateAndSlotLengthRebuildTheGrid)
{
    // A booking at 09:10 has no row at 15-minute slots; it shows at 10-minute ones.
    insert(QStringLiteral("AGENDA"),
           {{"DATA", AgendaDayText(QDate::currentDate().addDays(1))}, {"HORA", QStringLiteral("09:10")},
            {"ATENTENDE", 1}, {"NOMECLI", QStringLiteral("AMANHÃ")}},
           Db::Agenda);
    AgendaScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    TypeInto(screen.closingField(), QStringLiteral("1000"));
    screen.slotLengthList()->setCurrentIndex(1); // 00:15
    QTest::mouseClick(screen.configureButton(), Qt::LeftButton);
    EXPECT_EQ(LoadAgendaSettings().closing, QStringLiteral("10:00"));
    EXPECT_EQ(screen.dayGrid().rowCount(), 8);

    // The slot chosen today is chosen again on the next day, read from that day.
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(screen.dayGrid().rowOf(QStringLiteral("09:00")), 0));
    EXPECT_EQ(screen.modeText(), QStringLiteral("Novo Agendamento"));
    screen.dateField()->setDate(QDate::currentDate().addDays(1));
    ASSERT_TRUE(screen.selectedSlot());
    EXPECT_EQ(screen.selectedSlot()->time, QStringLiteral("09:00"));
    EXPECT_EQ(screen.dayGrid().rowOf(QStringLiteral("09:10")), -1);

    screen.slotLengthList()->setCurrentIndex(0); // 00:10
    QTest::mouseClick(screen.refreshButton(), Qt::LeftButton);
    EXPECT_EQ(cellText(screen, QStringLiteral("09:10"), 1), QStringLiteral("AMANHÃ"));

    // Closing before opening: no rows and a notice, nothing saved.
    TypeInto(screen.closingField(), QStringLiteral("0700"));
    {
        MessageBoxes boxes;
        QTest::mouseClick(screen.configureButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("depois")));
    }
    EXPECT_EQ(LoadAgendaSettings().closing, QStringLiteral("10:00"));
    QTest::mouseClick(screen.refreshButton(), Qt::LeftButton);
    EXPECT_EQ(screen.dayGrid().rowCount(), 0);
    EXPECT_FALSE(screen.selectedSlot());
    EXPECT_FALSE(screen.clientField()->isEnabled());
    // A confirm without a slot is refused.
    {
        MessageBoxes boxes;
        QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Selecione")));
    }
    EXPECT_EQ(ValueOf(conns().db(Db::Agenda), QStringLiteral("SELECT COUNT(*) FROM AGENDA")).toInt(), 1);
}

// Two desks on the server, each with its own connections and its own screen.
struct Desk {
    explicit Desk(const QString &name, const ConnectionTarget &target) : connections(name)
    {
        connections.setTarget(target);
        failure = connections.open(StartOrder);
        session.connections = &connections;
        session.OperatorName = name;
    }
    Connections connections;
    std::optional<Connections::Failure> failure;
    Session session;
};

void choose(AgendaScreen &s, const QString &time, int code)
{
    s.grid()->setFocus();
    s.grid()->setCurrentIndex(s.grid()->model()->index(s.dayGrid().rowOf(time), s.dayGrid().columnOf(code)));
}

TEST(AgendaScreenServer, TwoDesksSeeEachOthersBookingsAndTheSecondOfTwoIsTold)
{
    TempWorkstationFolder folder;
    auto dbs = TestDatabases::onServer(QStringLiteral("agenda-screens/"));
    ORLENA_REQUIRE_SERVER(dbs);
    RunSql(dbs->main(), QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'ANA')"));
    RunSql(dbs->main(), QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 2, 'BIA')"));
    Desk one(QStringLiteral("mesa1/"), dbs->target());
    Desk two(QStringLiteral("mesa2/"), dbs->target());
    ASSERT_FALSE(one.failure.has_value());
    ASSERT_FALSE(two.failure.has_value());
    AgendaScreen a(one.session);
    AgendaScreen b(two.session);
    a.show();
    b.show();
    ASSERT_TRUE(a.hearsOtherDesks());
    ASSERT_TRUE(b.hearsOtherDesks());

    // Desk one books; desk two's grid shows it without anyone touching desk two.
    choose(a, QStringLiteral("10:00"), 1);
    TypeInto(a.clientField(), QStringLiteral("CLIENTE DA MESA 1")); // the grid shows 14 characters
    QTest::mouseClick(a.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return cellText(b, QStringLiteral("10:00"), 1) == QStringLiteral("CLIENTE DA MES"); }, 1500));

    // Both choose the free 11:00 of BIA; one confirms first, the other is told and sees it.
    choose(a, QStringLiteral("11:00"), 2);
    choose(b, QStringLiteral("11:00"), 2);
    EXPECT_EQ(b.modeText(), QStringLiteral("Novo Agendamento"));
    TypeInto(a.clientField(), QStringLiteral("PRIMEIRA"));
    TypeInto(b.clientField(), QStringLiteral("SEGUNDA"));
    QTest::mouseClick(a.confirmButton(), Qt::LeftButton);
    {
        MessageBoxes boxes;
        QTest::mouseClick(b.confirmButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts.first(), QStringLiteral("Horário já agendado em outro terminal para PRIMEIRA"));
    }
    EXPECT_EQ(b.modeText(), QStringLiteral("Ver Agendamento"));
    EXPECT_EQ(b.clientField()->text(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(cellText(b, QStringLiteral("11:00"), 2), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(ValueOf(dbs->connections().db(Db::Agenda), QStringLiteral("SELECT COUNT(*) FROM AGENDA")).toInt(), 2);

    // A delete at desk two empties desk one's slot by itself, and desk one, which shows that
    // slot untouched, shows it free.
    EXPECT_EQ(a.modeText(), QStringLiteral("Ver Agendamento"));
    {
        MessageBoxes boxes({QStringLiteral("S")});
        key(b.grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(WaitFor([&] { return cellText(a, QStringLiteral("11:00"), 2).isEmpty(); }, 1500));
    EXPECT_TRUE(WaitFor([&] { return a.modeText() == QStringLiteral("Novo Agendamento"); }, 1500));
    EXPECT_TRUE(a.clientField()->text().isEmpty());

    // What desk one is typing stays while desk two books elsewhere.
    TypeInto(a.clientField(), QStringLiteral("DIGITANDO"));
    choose(b, QStringLiteral("12:00"), 1);
    TypeInto(b.clientField(), QStringLiteral("OUTRA"));
    QTest::mouseClick(b.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return cellText(a, QStringLiteral("12:00"), 1) == QStringLiteral("OUTRA"); }, 1500));
    EXPECT_EQ(a.clientField()->text(), QStringLiteral("DIGITANDO"));
    KeepScreenshot(&a, "agenda-desk1");
}

} // namespace
