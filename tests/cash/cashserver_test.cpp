// Two desks on one server confirming the opening (and the closing) of the register at the same
// moment, round after round.
#include "cash/cashsession.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QThread>
#include <barrier>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

constexpr int Rounds = 40;

struct DeskLog {
    QList<CashOutcome> opens;
    QList<CashOutcome> closes;
    QList<int> numbers; // the open session each desk saw after its opening
    QString error;
};

// Runs `Rounds` rounds on two desks, each with its own connections in its own thread. In each
// round both desks open at once, then both close at once; `beforeRound` runs on desk 0 while
// the other waits.
void twoDesks(TestDatabases &dbs, DeskLog (&logs)[2], const std::function<void(Connections &)> &beforeRound)
{
    std::barrier sync(2);
    QList<QThread *> threads;
    for (int d = 0; d < 2; ++d) {
        threads << QThread::create([&, d] {
            Connections desk(QStringLiteral("desk%1/").arg(d));
            desk.setTarget(dbs.target());
            const auto failure = desk.open(StartOrder);
            if (failure)
                logs[d].error = failure->error;
            for (int r = 0; r < Rounds; ++r) {
                sync.arrive_and_wait();
                if (d == 0 && !failure && beforeRound) {
                    try {
                        beforeRound(desk);
                    } catch (const DbError &e) {
                        logs[d].error = e.text();
                    }
                }
                sync.arrive_and_wait();
                try {
                    if (failure)
                        continue;
                    const CashResult opened = OpenCashSession(desk, QDate(2024, 1, 1).addDays(r), 10.0 * d);
                    logs[d].opens << opened.outcome;
                    logs[d].numbers << opened.state.number;
                } catch (const DbError &e) {
                    logs[d].error = e.text();
                }
                sync.arrive_and_wait();
                try {
                    if (!failure)
                        logs[d].closes << CloseCashSession(desk.db(Db::Main)).outcome;
                } catch (const DbError &e) {
                    logs[d].error = e.text();
                }
            }
        });
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
}

bool oneEach(CashOutcome a, CashOutcome b, CashOutcome x, CashOutcome y)
{
    return (a == x && b == y) || (a == y && b == x);
}

// In every round one desk opened and the other was told the register is open, both then seeing
// the same session; one closed and the other was told it is closed.
void expectOneSessionPerRound(const DeskLog (&logs)[2])
{
    ASSERT_TRUE(logs[0].error.isEmpty()) << logs[0].error.toStdString();
    ASSERT_TRUE(logs[1].error.isEmpty()) << logs[1].error.toStdString();
    ASSERT_EQ(logs[0].opens.size(), Rounds);
    ASSERT_EQ(logs[1].opens.size(), Rounds);
    for (int r = 0; r < Rounds; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(oneEach(logs[0].opens[r], logs[1].opens[r], CashOutcome::Opened, CashOutcome::AlreadyOpen));
        EXPECT_EQ(logs[0].numbers[r], logs[1].numbers[r]);
        EXPECT_TRUE(oneEach(logs[0].closes[r], logs[1].closes[r], CashOutcome::Closed, CashOutcome::AlreadyClosed));
    }
}

TEST(CashServer, TwoDesksOpeningAtOnceGetOneSessionBetweenThem)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("cash-srv/"));
    ORLENA_REQUIRE_SERVER(dbs);
    DeskLog logs[2];
    twoDesks(*dbs, logs, {});
    expectOneSessionPerRound(logs);
    for (int r = 0; r < Rounds; ++r)
        EXPECT_EQ(logs[0].numbers[r], r + 1);

    const QSqlDatabase main = dbs->main();
    EXPECT_EQ(CountRows(main, QStringLiteral("CONTCAIXA")), 1);
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")).toInt(), Rounds);
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).toInt(), 0);
    // One session row per session, each number once.
    EXPECT_EQ(CountRows(main, QStringLiteral("CONTDATA")), Rounds);
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(DISTINCT CAIXA) FROM CONTDATA")).toInt(), Rounds);
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT MAX(CAIXA) FROM CONTDATA")).toInt(), Rounds);
}

TEST(CashServer, TwoDesksOpeningAnEmptyRegisterMakeOneControlRow)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("cash-srv-empty/"));
    ORLENA_REQUIRE_SERVER(dbs);
    DeskLog logs[2];
    QList<int> controlRows;
    twoDesks(*dbs, logs, [&](Connections &desk) {
        // What the previous round left, then a register without its control row.
        if (!logs[0].opens.isEmpty())
            controlRows << SqlValue(desk.db(Db::Main), QStringLiteral("SELECT COUNT(*) FROM CONTCAIXA"))->toInt();
        RunSql(desk.db(Db::Main), QStringLiteral("DELETE FROM CONTCAIXA"));
        RunSql(desk.db(Db::Main), QStringLiteral("DELETE FROM CONTDATA"));
    });
    controlRows << CountRows(dbs->main(), QStringLiteral("CONTCAIXA"));
    expectOneSessionPerRound(logs);
    ASSERT_EQ(controlRows.size(), Rounds);
    for (int r = 0; r < Rounds; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(controlRows[r], 1);
        EXPECT_EQ(logs[0].numbers[r], 1);
    }
    EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("CONTDATA")), 1);
}

} // namespace
