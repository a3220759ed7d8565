// Two reception desks on one server: both booking the same slot at the same moment, and each
// hearing of the other's bookings without touching anything.
#include "agenda/agenda.h"
#include "agenda/agendawatch.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <barrier>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Every booking in both tests falls on this one day, so the slot that two desks fight over differs
// only by the time that `bookingFor` derives from the round.
const QDate Day(2026, 12, 15);

// Both desks get the same day, staff 1 and time for a given round and differ only in the client
// name. Each round moves the time on by 5, so rounds never share a slot: round 0 gives 8*60 = 480
// and round 29 gives 480 + 145 = 625.
Booking bookingFor(int desk, int round)
{
    Booking b;
    b.day = Day;
    b.time = TimeText(8 * 60 + round * 5);
    b.staff = 1;
    b.staffName = QStringLiteral("CARLA");
    b.client = QStringLiteral("CLIENTE DA MESA %1").arg(desk);
    return b;
}

TEST(AgendaServer, TwoDesksBookingOneSlotAtOnceOneWinsTheOtherIsTold)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("agenda-race/"));
    ORLENA_REQUIRE_SERVER(dbs);
    constexpr int Rounds = 30;
    // The barrier of two holds each desk until the other is ready, so both submit the same round's
    // booking together and truly race.
    std::barrier sync(2);
    QList<BookingResult> results[2];
    QString errors[2];
    QList<QThread *> threads;
    for (int d = 0; d < 2; ++d) {
        // `d` is copied into each thread. Each thread writes only `results[d]` and `errors[d]`, so
        // the two threads share no slot that needs locking.
        threads << QThread::create([&, d] {
            Connections desk(QStringLiteral("agenda-desk%1/").arg(d));
            desk.setTarget(dbs->target());
            // A failed open is recorded, not returned from. The thread must still reach the
            // barrier every round, or the other desk would block forever in `arrive_and_wait`.
            const auto failure = desk.open(StartOrder);
            for (int r = 0; r < Rounds; ++r) {
                sync.arrive_and_wait();
                if (failure) {
                    errors[d] = failure->error;
                    continue;
                }
                // A `DbError` is caught inside the loop for the same reason: the thread keeps
                // arriving at the barrier until all rounds are done.
                try {
                    results[d] << ConfirmBooking(desk, bookingFor(d, r), false);
                } catch (const DbError &e) {
                    errors[d] = e.text();
                }
            }
        });
        threads.last()->start();
    }
    for (QThread *t : threads) {
        // `QThread::create` threads belong to the caller, so each one is waited for and then
        // deleted here.
        t->wait();
        delete t;
    }
    // Errors are checked first, because a round that failed or threw leaves that desk's result
    // list shorter than `Rounds`.
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    ASSERT_EQ(results[0].size(), Rounds);
    ASSERT_EQ(results[1].size(), Rounds);
    int raced = 0;
    for (int r = 0; r < Rounds; ++r) {
        SCOPED_TRACE(r);
        const BookingResult &a = results[0].at(r);
        const BookingResult &b = results[1].at(r);
        // Exactly one desk stored the slot; the other was told whose it is.
        ASSERT_NE(a.outcome == BookingOutcome::Inserted, b.outcome == BookingOutcome::Inserted);
        const int winner = a.outcome == BookingOutcome::Inserted ? 0 : 1;
        const BookingResult &loser = winner == 0 ? b : a;
        EXPECT_EQ(loser.outcome, BookingOutcome::Taken);
        EXPECT_EQ(loser.otherClient, QStringLiteral("CLIENTE DA MESA %1").arg(winner));
        const std::optional<Appointment> stored =
            SlotAppointment(dbs->connections().db(Db::Agenda), Day, 1, bookingFor(0, r).time);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->client, QStringLiteral("CLIENTE DA MESA %1").arg(winner));
        // `raced` counts the rounds that desk 1 won, from 0 to 30. It is only recorded and never
        // asserted, since either desk may win.
        raced += winner;
    }
    // Exactly `Rounds` rows means no slot was stored twice and no losing attempt left a row.
    EXPECT_EQ(ValueOf(dbs->connections().db(Db::Agenda), QStringLiteral("SELECT COUNT(*) FROM AGENDA")).toInt(), Rounds);
    RecordProperty("won_by_second_desk", raced);
}

// Waits for `spy` to hold a signal, `ms` at most; the time it took, or -1.
qint64 heardWithin(QSignalSpy &spy, int ms)
{
    QElapsedTimer t;
    t.start();
    // If a signal already arrived before the call, no wait happens and the elapsed time is near 0.
    if (spy.isEmpty() && !spy.wait(ms))
        return -1;
    return t.elapsed();
}

TEST(AgendaServer, EveryDeskHearsOfAnotherDesksBookingAndAfterAReconnectToo)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("agenda-events/"));
    ORLENA_REQUIRE_SERVER(dbs);
    Connections other(QStringLiteral("agenda-other-desk/"));
    other.setTarget(dbs->target());
    // `open` returns an optional failure, so an empty optional means the other desk connected.
    ASSERT_FALSE(other.open(StartOrder).has_value());

    // The watch listens on the fixture's connections, while every change below is made through
    // `other`, a separate connection set.
    AgendaWatch watch(dbs->connections());
    ASSERT_TRUE(watch.watch());
    EXPECT_TRUE(watch.live());
    QSignalSpy spy(&watch, &AgendaWatch::changed);

    // A booking stored, changed and deleted at the other desk: each is heard.
    Booking b = bookingFor(1, 0);
    ASSERT_EQ(ConfirmBooking(other, b, false).outcome, BookingOutcome::Inserted);
    // The wait allows 3000 ms so a slow signal is measured rather than lost, yet the test expects
    // it within 1000 ms.
    const qint64 inserted = heardWithin(spy, 3000);
    EXPECT_GE(inserted, 0);
    EXPECT_LT(inserted, 1000);
    // Clearing the spy between steps makes each `heardWithin` see only the signal for the next
    // change.
    spy.clear();
    b.client = QStringLiteral("MUDOU");
    // The same slot is stored again with the flag set to true, and the outcome must be `Updated`,
    // not `Taken`.
    ASSERT_EQ(ConfirmBooking(other, b, true).outcome, BookingOutcome::Updated);
    EXPECT_GE(heardWithin(spy, 3000), 0);
    spy.clear();
    ASSERT_EQ(DeleteBooking(other.db(Db::Agenda), Day, b.staff, b.time), 1);
    EXPECT_GE(heardWithin(spy, 3000), 0);

    // A change that is not committed is not heard.
    spy.clear();
    {
        // The insert runs inside a transaction that is rolled back, so the 700 ms wait below must
        // end with no signal.
        QSqlDatabase db = other.db(Db::Agenda);
        ASSERT_TRUE(db.transaction());
        RunSql(db, QStringLiteral("INSERT INTO AGENDA (ID, DATA, HORA, ATENTENDE) VALUES (-1, '15/12/26', '12:00', 1)"));
        ASSERT_TRUE(db.rollback());
    }
    EXPECT_FALSE(spy.wait(700));

    // The server drops this desk's agenda attachment: the desk opens it again and listens again.
    const QVariant mine = ValueOf(dbs->connections().db(Db::Agenda),
                                  QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    // Deleting a row from `MON$ATTACHMENTS` makes the server end that attachment. It is issued
    // from the other desk.
    RunSql(other.db(Db::Agenda), QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {mine});
    try {
        // The next query on the dropped attachment must throw a connection-lost `DbError`. If it
        // still answered, the reconnect below would prove nothing.
        RunSql(dbs->connections().db(Db::Agenda), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        ADD_FAILURE() << "the dropped attachment still answers";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
    }
    QString error;
    ASSERT_TRUE(watch.reconnect(&error)) << error.toStdString();
    EXPECT_TRUE(watch.live());
    spy.clear();
    // A fresh insert after the reconnect checks that the watch listens again, not merely that it
    // reports itself live.
    ASSERT_EQ(ConfirmBooking(other, bookingFor(1, 1), false).outcome, BookingOutcome::Inserted);
    EXPECT_GE(heardWithin(spy, 3000), 0);
}

} // namespace
