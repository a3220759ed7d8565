// The appointment book's rules on real databases: the workstation's hours, the day's rows and
// columns, booking, changing and deleting a slot, and the day sheet.
#include "agenda/agenda.h"
#include "data/upgrade.h"
#include "dbfixture.h"
#include "olderdb.h"
#include "platform/sql.h"
#include "workstationfolder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// The fixed day every helper books on unless told otherwise; rows on Day.addDays(n) are the ones
// each test expects to be left out.
const QDate Day(2026, 12, 14);

// Fixture whose helpers write rows straight into the tables, past ConfirmBooking, so a test can
// set up what another desk or an older book would leave behind.
class Agenda : public LocalDbTest {
protected:
    // AGENDA lives in its own database, while VENDEDOR goes to the main one through insert's
    // default, so the grid reads from both.
    static QSqlDatabase agendaDb() { return conns().db(Db::Agenda); }
    static void staff(int code, const QString &name)
    {
        // Each VENDEDOR row becomes one column of the day grid.
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", code}, {"NOME", name}});
    }
    static void stored(const QString &time, int staffCode, const QString &client, const QDate &day = Day)
    {
        insert(QStringLiteral("AGENDA"),
               {{"DATA", AgendaDayText(day)}, {"HORA", time}, {"ATENTENDE", staffCode}, {"NOMECLI", client}},
               Db::Agenda);
    }
    // Fills every field but the note with fixed values, so tests change only what they check.
    static Booking booking(const QString &time, int staffCode, const QString &client)
    {
        Booking b;
        b.day = Day;
        b.time = time;
        b.staff = staffCode;
        b.staffName = QStringLiteral("CARLA");
        b.client = client;
        b.phone = QStringLiteral("(11) 99999-0000");
        b.service = QStringLiteral("CORTE");
        return b;
    }
    static int slotRows(const QString &time, int staffCode)
    {
        // Counts rows for one slot, meaning day, staff and time together; a result of 1 after a
        // second confirm shows the row was changed, not added.
        return ValueOf(agendaDb(), QStringLiteral("SELECT COUNT(*) FROM AGENDA WHERE DATA = ? AND ATENTENDE = ? AND HORA = ?"),
                       {AgendaDayText(Day), staffCode, time})
            .toInt();
    }
};

TEST(AgendaSettingsFile, ThreeLinesWithTheirDefaultsAndBadValues)
{
    // Gives the test a workstation folder with no settings file, so the defaults below are what an
    // absent file yields.
    TempWorkstationFolder folder;
    // No file: "00:15" from 08:00 to 18:00.
    AgendaSettings s = LoadAgendaSettings();
    EXPECT_EQ(s.slotLength(), QStringLiteral("00:15"));
    EXPECT_EQ(s.opening, QStringLiteral("08:00"));
    EXPECT_EQ(s.closing, QStringLiteral("18:00"));
    // Position 0 is "00:10", 1 is "00:15" and 2 is "00:20", so the default position 1 gives
    // "00:15" and the last of the 11 choices is "01:00".
    EXPECT_EQ(SlotLengthChoices().size(), 11);
    EXPECT_EQ(SlotLengthChoices().last(), QStringLiteral("01:00"));

    struct Case {
        const char *line1;
        int position;
    } cases[] = {{"4", 4}, {"0", 0}, {"10", 10}, {"ab", 1}, {"99", 1}, {"-1", 1}, {"", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line1);
        QFile f(AgendaSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written with \r\n endings, so the loader must accept them.
        f.write(QByteArray(c.line1) + "\r\n07:30\r\n12:00\r\n");
        f.close();
        s = LoadAgendaSettings();
        EXPECT_EQ(s.slotPosition, c.position);
        EXPECT_EQ(s.opening, QStringLiteral("07:30"));
        EXPECT_EQ(s.closing, QStringLiteral("12:00"));
    }

    // Position 2 and the two hours are saved as three lines; the split on \r?\n accepts either
    // line ending.
    ASSERT_TRUE(SaveAgendaSettings({2, QStringLiteral("09:00"), QStringLiteral("19:30")}));
    QFile f(AgendaSettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("2"), QStringLiteral("09:00"), QStringLiteral("19:30")}));
    EXPECT_EQ(LoadAgendaSettings().slotLength(), QStringLiteral("00:20"));
}

// Slots start at the opening time and step by the length; a slot starting at or after closing is
// not made, and a bad input gives no times and a problem text.
TEST(AgendaRows, SlotTimesInWholeMinutes)
{
    struct Case {
        const char *from, *to, *step;
        QStringList times;
        bool problem;
    };
    const QStringList none;
    // Traces: from 08:00 to 09:00 at 20 minutes, 09:00 equals closing and is dropped; from 23:00
    // to 23:59 at 25 minutes, 23:50 fits and 24:15 would not.
    const Case cases[] = {
        {"08:00", "09:00", "00:20", {"08:00", "08:20", "08:40"}, false},
        {"08:00", "08:10", "00:15", {"08:00"}, false},
        {"23:00", "23:59", "00:25", {"23:00", "23:25", "23:50"}, false},
        {"09:00", "08:00", "00:15", none, true},  // closing before opening
        {"08:00", "08:00", "00:15", none, true},  // nothing between
        {"25:00", "18:00", "00:15", none, true},
        {"ab:cd", "18:00", "00:15", none, true},
        {"", "18:00", "00:15", none, true},
        {"08:00", "  :  ", "00:15", none, true},  // an empty masked field
        {"08:00", "18:00", "", none, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + "/" + c.step);
        const SlotTimes t = DaySlotTimes(QLatin1String(c.from), QLatin1String(c.to), QLatin1String(c.step));
        EXPECT_EQ(t.times, c.times);
        EXPECT_EQ(!t.problem.isEmpty(), c.problem) << t.problem.toStdString();
    }
    // Defaults run 08:00 to 18:00 at 15 minutes, which is 10 hours times 4, or 40 slots, the last
    // at 17:45.
    const SlotTimes day = DaySlotTimes(AgendaSettings{});
    EXPECT_EQ(day.times.size(), 40);
    EXPECT_EQ(day.times.last(), QStringLiteral("17:45"));
}

TEST_F(Agenda, TheGridShowsTheDaysBookingsInTheirSlots)
{
    // The name is stored whole but shown through GridText cut to 14 characters, "MARIA APARECID".
    staff(5, QStringLiteral("MARIA APARECIDA DOS SANTOS SIL")); // 30 characters, the whole column
    staff(2, QStringLiteral("BIA"));
    staff(9, QStringLiteral("CARLA"));
    stored(QStringLiteral("08:15"), 5, QStringLiteral("ANA BEATRIZ DE SOUZA MONTEIRO"));
    // Three of these five rows must not show: 09:10 is not on a 15-minute grid, code 77 has no
    // column, and one is on the next day; only 08:15 and 17:45 count.
    stored(QStringLiteral("09:10"), 2, QStringLiteral("FORA DA GRADE"));  // no such row at 15 minutes
    stored(QStringLiteral("08:00"), 77, QStringLiteral("SEM COLUNA"));    // no such professional
    stored(QStringLiteral("08:00"), 9, QStringLiteral("OUTRO DIA"), Day.addDays(1));
    stored(QStringLiteral("17:45"), 9, QStringLiteral("ÚLTIMA"));

    DayGrid grid = LoadDayGrid(mainDb(), agendaDb(), DaySlotTimes(AgendaSettings{}), Day);
    // Columns come in staff code order, 2, 5, 9, whatever order the rows were inserted in.
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.columns().at(0).code, 2); // staff code order
    EXPECT_EQ(grid.columns().at(1).code, 5);
    EXPECT_EQ(GridText(grid.columns().at(1).name), QStringLiteral("MARIA APARECID"));
    EXPECT_EQ(grid.cell(grid.rowOf(QStringLiteral("08:15")), 1), QStringLiteral("ANA BEATRIZ DE"));
    EXPECT_EQ(grid.cell(grid.rowOf(QStringLiteral("17:45")), 2), QStringLiteral("ÚLTIMA"));
    int booked = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            booked += grid.cell(r, c).isEmpty() ? 0 : 1;
    EXPECT_EQ(booked, 2);

    // A professional added meanwhile gets a column at the next build, in code order.
    staff(3, QStringLiteral("DORA"));
    grid = LoadDayGrid(mainDb(), agendaDb(), DaySlotTimes(AgendaSettings{}), Day);
    EXPECT_EQ(grid.columnOf(3), 1);
    EXPECT_EQ(grid.cell(grid.rowOf(QStringLiteral("08:15")), grid.columnOf(5)), QStringLiteral("ANA BEATRIZ DE"));
}

TEST_F(Agenda, MoreThanAHundredProfessionalsEachGetAColumn)
{
    for (int code = 1; code <= 105; ++code)
        staff(code, QStringLiteral("P%1").arg(code));
    stored(QStringLiteral("10:00"), 104, QStringLiteral("CLIENTE DA 104"));
    const DayGrid grid = LoadDayGrid(mainDb(), agendaDb(), DaySlotTimes(AgendaSettings{}), Day);
    // One column for each of the 105 VENDEDOR rows, with none dropped past a hundred.
    EXPECT_EQ(grid.columnCount(), 105);
    EXPECT_EQ(grid.cell(grid.rowOf(QStringLiteral("10:00")), grid.columnOf(104)), QStringLiteral("CLIENTE DA 104"));
}

TEST_F(Agenda, ConfirmStoresOnceAndThenChangesTheSameRow)
{
    Booking b = booking(QStringLiteral("10:30"), 4, QStringLiteral("JOANA"));
    // A 40-letter staff name is stored cut to 18 characters, "PROFISSIONAL COM N".
    b.staffName = QStringLiteral("PROFISSIONAL COM NOME DE QUARENTA LETRAS");
    // The third argument says whether the screen shows the slot booked; false here, so a new row
    // is expected.
    EXPECT_EQ(ConfirmBooking(conns(), b, false).outcome, BookingOutcome::Inserted);
    std::optional<Appointment> a = SlotAppointment(agendaDb(), Day, 4, QStringLiteral("10:30"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->client, QStringLiteral("JOANA"));
    EXPECT_EQ(a->staffName, QStringLiteral("PROFISSIONAL COM N")); // 18 characters
    // The day is stored as text in dd/MM/yy form, matching AgendaDayText.
    EXPECT_EQ(a->day, QStringLiteral("14/12/26"));
    EXPECT_GT(a->id, 0);

    // The screen now shows the slot booked: a second confirm changes that row.
    b.client = QStringLiteral("JOANA D'ARC");
    b.note = QStringLiteral("traz a filha");
    // With true, the existing slot row is changed in place: slotRows stays 1 and the new client
    // and note replace the old ones.
    EXPECT_EQ(ConfirmBooking(conns(), b, true).outcome, BookingOutcome::Updated);
    EXPECT_EQ(slotRows(QStringLiteral("10:30"), 4), 1);
    a = SlotAppointment(agendaDb(), Day, 4, QStringLiteral("10:30"));
    EXPECT_EQ(a->client, QStringLiteral("JOANA D'ARC"));
    EXPECT_EQ(a->note, QStringLiteral("traz a filha"));

    // A booking deleted elsewhere while the screen showed it is stored again.
    ASSERT_EQ(DeleteBooking(agendaDb(), Day, 4, QStringLiteral("10:30")), 1);
    // The true flag does not force an update: with the row gone, the booking is inserted again, so
    // the outcome follows what the table holds.
    EXPECT_EQ(ConfirmBooking(conns(), b, true).outcome, BookingOutcome::Inserted);
    EXPECT_EQ(slotRows(QStringLiteral("10:30"), 4), 1);
}

TEST_F(Agenda, ASlotShownFreeButBookedMeanwhileIsLeftToTheOtherDesk)
{
    stored(QStringLiteral("11:00"), 4, QStringLiteral("RITA"));
    // The screen believed the slot free (false), but RITA's row exists, so the result is Taken
    // with RITA as otherClient and nothing is written.
    const BookingResult r = ConfirmBooking(conns(), booking(QStringLiteral("11:00"), 4, QStringLiteral("SUELI")), false);
    EXPECT_EQ(r.outcome, BookingOutcome::Taken);
    EXPECT_EQ(TakenText(r.otherClient), QStringLiteral("Horário já agendado em outro terminal para RITA"));
    EXPECT_EQ(SlotAppointment(agendaDb(), Day, 4, QStringLiteral("11:00"))->client, QStringLiteral("RITA"));
    EXPECT_EQ(slotRows(QStringLiteral("11:00"), 4), 1);
    // The slot's index refuses a second row however it is written.
    EXPECT_THROW(stored(QStringLiteral("11:00"), 4, QStringLiteral("OUTRA")), DbError);
}

TEST_F(Agenda, TextsAreCutToTheirWidthsAndStoredAsTyped)
{
    struct Case {
        QString client, note;
        QString storedClient, storedNote;
    };
    const QString emoji = QStringLiteral("😀");
    const QString thirtyFive = QStringLiteral("MARIA DA CONCEIÇÃO APARECIDA SOUZ"); // 33 + 2 below
    // Client is cut to 29 characters and note to 200; apostrophes, quotes and semicolons come back
    // exactly as typed.
    const Case cases[] = {
        {thirtyFive + QStringLiteral("AB"), QString(), thirtyFive.left(29), QString()},
        {QStringLiteral("D'ÁVILA"), QStringLiteral("cliente 'vip'; pediu \"franja\""), QStringLiteral("D'ÁVILA"),
         QStringLiteral("cliente 'vip'; pediu \"franja\"")},
        // 28 letters and an emoji: its two code units would pass the width, so it goes whole.
        {QString(28, QLatin1Char('A')) + emoji, QString(1000, QLatin1Char('x')), QString(28, QLatin1Char('A')),
         QString(200, QLatin1Char('x'))},
        {QStringLiteral("ANA ") + emoji, emoji, QStringLiteral("ANA ") + emoji, emoji},
    };
    int minute = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client.toStdString());
        // Each case takes the next minute, 08:00, 08:01 and so on, so no two bookings share a slot
        // and trip the unique index.
        const QString time = TimeText(8 * 60 + minute++);
        Booking b = booking(time, 1, c.client);
        b.note = c.note;
        ASSERT_EQ(ConfirmBooking(conns(), b, false).outcome, BookingOutcome::Inserted);
        const std::optional<Appointment> a = SlotAppointment(agendaDb(), Day, 1, time);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->client, c.storedClient);
        EXPECT_EQ(a->note, c.storedNote);
    }
    // The same 35-letter name shows in the grid as its first 14 characters.
    EXPECT_EQ(GridText(thirtyFive), QStringLiteral("MARIA DA CONCE"));
}

TEST_F(Agenda, DeleteTakesTheSlotsBookingOnly)
{
    stored(QStringLiteral("09:00"), 1, QStringLiteral("A"));
    stored(QStringLiteral("09:00"), 2, QStringLiteral("B"));
    stored(QStringLiteral("09:00"), 1, QStringLiteral("C"), Day.addDays(7));
    // Only the one slot's row goes; the second call finds none and returns 0, and the other
    // staff's row and the next week's row remain, which makes 2.
    EXPECT_EQ(DeleteBooking(agendaDb(), Day, 1, QStringLiteral("09:00")), 1);
    EXPECT_EQ(DeleteBooking(agendaDb(), Day, 1, QStringLiteral("09:00")), 0);
    EXPECT_EQ(CountRows(agendaDb(), QStringLiteral("AGENDA")), 2);
}

TEST_F(Agenda, TheDaySheetListsTheDayInTimeOrder)
{
    stored(QStringLiteral("14:00"), 1, QStringLiteral("TARDE"));
    stored(QStringLiteral("08:30"), 2, QStringLiteral("MANHÃ"));
    // The previous day's row must not appear on the sheet.
    stored(QStringLiteral("08:30"), 1, QStringLiteral("OUTRO DIA"), Day.addDays(-1));
    Booking b = booking(QStringLiteral("10:00"), 1, QStringLiteral("MEIO"));
    b.staffName = QStringLiteral("CARLA");
    b.service = QStringLiteral("ESCOVA");
    // The outcome is not checked here; the sheet's row count below shows it was stored.
    ConfirmBooking(conns(), b, false);
    CompanyValues company;
    company.CompanyName = QStringLiteral("SALÃO ORLENA");
    company.CompanyCity = QStringLiteral("SÃO PAULO");
    company.CompanyState = QStringLiteral("SP");
    const report::Output out = AgendaDaySheet(agendaDb(), company, Day);
    ASSERT_TRUE(out.report);
    EXPECT_EQ(out.report->paper, report::Paper::A4);
    EXPECT_EQ(out.table.headers, (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Atendente"),
                                              QStringLiteral("Serviço"), QStringLiteral("Cliente")}));
    // Three rows sorted by time, 08:30, 10:00, 14:00, whatever order they were inserted in; the
    // earlier day is absent.
    ASSERT_EQ(out.table.rows.size(), 3);
    EXPECT_EQ(out.table.rows.at(0).at(4), QStringLiteral("MANHÃ"));
    EXPECT_EQ(out.table.rows.at(1),
              (QStringList{QStringLiteral("14/12/26"), QStringLiteral("10:00"), QStringLiteral("CARLA"),
                           QStringLiteral("ESCOVA"), QStringLiteral("MEIO")}));
    EXPECT_EQ(out.table.rows.at(2).at(1), QStringLiteral("14:00"));
    // The printed report's detail lines are the same rows as the table used for preview and
    // export.
    EXPECT_EQ(out.report->detailTexts(), out.table.rows);
    QStringList header;
    for (const report::Line &l : out.report->pageHeader)
        header << l.texts.join(QLatin1Char(' '));
    const QString all = header.join(QLatin1Char('\n'));
    // The title line is fixed text and does not come from CompanyName, while city and state come
    // from the company values.
    EXPECT_TRUE(all.contains(QStringLiteral("Agenda Orlena Salão de Beleza")));
    EXPECT_TRUE(all.contains(QStringLiteral("Cidade/Uf SÃO PAULO - SP")));
    EXPECT_TRUE(all.contains(QStringLiteral("Agenda para : 14/12/26")));
}

TEST(AgendaUpgrade, SlotsGetTheirUniqueIndexUnlessAnOlderBookRepeatsOne)
{
    // These queries read Firebird's system tables. This one counts unique three-column indexes on
    // AGENDA.
    const QString slotIndex = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'AGENDA' "
                                             "AND RDB$UNIQUE_FLAG = 1 AND RDB$SEGMENT_COUNT = 3");
    // Counts indexes on AGENDA whose first column is DATA, the index a day's read can use.
    const QString dayIndex = QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS s JOIN RDB$INDICES i "
                                            "ON i.RDB$INDEX_NAME = s.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = 'AGENDA' "
                                            "AND s.RDB$FIELD_NAME = 'DATA' AND s.RDB$FIELD_POSITION = 0");
    // Checks that the change-notice trigger on AGENDA exists.
    const QString trigger = QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'AGENDA_AVISA_MUDANCA'");
    {
        // An older book where two desks once booked the same slot.
        OlderDatabases older;
        older.run(Db::Agenda, QStringLiteral("INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE, NOMECLI) "
                                             "VALUES (1, '14/12/26', '09:00', 3, 'ANA')"));
        older.run(Db::Agenda, QStringLiteral("INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE, NOMECLI) "
                                             "VALUES (2, '14/12/26', '09:00', 3, 'BIA')"));
        Connections c(QStringLiteral("agenda-upgrade-repeated/"));
        c.setTarget(older.target());
        // open returns a failure only when something went wrong, so an empty optional means
        // connected.
        ASSERT_FALSE(c.open(StartOrder).has_value());
        const UpgradeResult r = RunStructureUpgrade(c.db(Db::Agenda), Db::Agenda);
        // The repeated slot is reported with its table, columns and values; the unique index is
        // then skipped, leaving 0.
        EXPECT_EQ(r.repeated, QStringList{QStringLiteral("AGENDA (DATA, ATENTENDE, HORA): 14/12/26 3 09:00")});
        EXPECT_TRUE(RepeatedCodesText(r).contains(QStringLiteral("14/12/26 3 09:00")));
        EXPECT_EQ(ValueOf(c.db(Db::Agenda), slotIndex).toInt(), 0);
        // The day is still read through an index, and the desks still hear of changes.
        EXPECT_EQ(ValueOf(c.db(Db::Agenda), dayIndex).toInt(), 1);
        EXPECT_EQ(ValueOf(c.db(Db::Agenda), trigger).toInt(), 1);
        // Without the unique index, a separate DATA index is added so the day is still read
        // through an index.
        EXPECT_TRUE(r.added.contains(QStringLiteral("AGENDA.DATA (índice)")));
    }
    {
        OlderDatabases older;
        older.run(Db::Agenda, QStringLiteral("INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE, NOMECLI) "
                                             "VALUES (1, '14/12/26', '09:00', 3, 'ANA')"));
        Connections c(QStringLiteral("agenda-upgrade-clean/"));
        c.setTarget(older.target());
        ASSERT_FALSE(c.open(StartOrder).has_value());
        const UpgradeResult r = RunStructureUpgrade(c.db(Db::Agenda), Db::Agenda);
        EXPECT_TRUE(r.repeated.isEmpty());
        EXPECT_TRUE(r.added.contains(QStringLiteral("AGENDA (DATA, ATENTENDE, HORA) (único)")))
            << r.added.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ValueOf(c.db(Db::Agenda), slotIndex).toInt(), 1);
        // A single unique index with DATA first serves as the day index too, so the count stays 1
        // and no second index is needed.
        EXPECT_EQ(ValueOf(c.db(Db::Agenda), dayIndex).toInt(), 1); // the unique index leads with the day
        // A second upgrade adds nothing once the structure is in place.
        EXPECT_TRUE(RunStructureUpgrade(c.db(Db::Agenda), Db::Agenda).added.isEmpty());
        // A raw insert into a taken slot is now refused by the database itself.
        EXPECT_THROW(RunSql(c.db(Db::Agenda), QStringLiteral("INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE) "
                                                             "VALUES (2, '14/12/26', '09:00', 3)")),
                     DbError);
    }
}

} // namespace
