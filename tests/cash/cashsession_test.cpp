// Cash sessions on a real database: opening, closing, reopening, the amount field's rule and the
// picker's rows.
#include "cash/cashsession.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class CashSessions : public LocalDbTest {
protected:
    // Reads one column of the CONTCAIXA control row as an integer. The column name is pasted into
    // the SQL text, so only the literal names used in these tests go in. The query has no WHERE
    // clause, and the tests expect the table to hold a single row.
    static int control(const char *column)
    {
        return ValueOf(mainDb(), QStringLiteral("SELECT %1 FROM CONTCAIXA").arg(QLatin1String(column))).toInt();
    }
    // Sets NUMEDADOR, which these tests treat as the last session number handed out. The next
    // opening takes one more: with 12 set here, the reopening test's next opening gets 13.
    static void setLastNumber(int n) { RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET NUMEDADOR = ?"), {n}); }
    // Adds a stock-card row for product 001 with one unit out, on `date` and tied to `session`. A
    // session of 0 marks a posting made with the register closed. AllocateId supplies the ID, so
    // repeated postings never clash.
    static void posting(int session, const QDate &date)
    {
        InsertRow(mainDb(), QStringLiteral("ESTFIC"),
                  {{"ID", AllocateId(conns(), QStringLiteral("ESTFIC"))}, {"CODIGO", QStringLiteral("001")},
                   {"DATA", date}, {"SAIDA", 1.0}, {"CAIXA", session}});
    }
    // Business date for most tests. The counter caption shows it as 15/03/24.
    static const inline QDate Day{2024, 3, 15};
};

TEST_F(CashSessions, AnEmptyControlTableGetsItsRowAndSessionOneOnTheFirstOpening)
{
    // Removing the control row checks that ReadCashState copes with no row: it reports no control
    // row and a closed register.
    RunSql(mainDb(), QStringLiteral("DELETE FROM CONTCAIXA"));
    const CashState before = ReadCashState(mainDb());
    EXPECT_FALSE(before.controlRow);
    EXPECT_FALSE(before.isOpen());

    // An amount of 0.0 is accepted; only a missing amount is refused. On this first opening the
    // control row is created with CAIXA and NUMEDADOR both at 1, and one CONTDATA row is written.
    const CashResult r = OpenCashSession(conns(), Day, 0.0);
    EXPECT_EQ(r.outcome, CashOutcome::Opened);
    EXPECT_EQ(r.state.number, 1);
    EXPECT_EQ(r.state.date, Day);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTCAIXA")), 1);
    EXPECT_EQ(control("CAIXA"), 1);
    EXPECT_EQ(control("NUMEDADOR"), 1);
    EXPECT_GT(control("ID"), 0);
    SqlRows row = RunSql(mainDb(), QStringLiteral("SELECT ID, CAIXA, DATA, ABERTURA FROM CONTDATA"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer("CAIXA"), 1);
    EXPECT_EQ(row.value("DATA").toDate(), Day);
    EXPECT_EQ(row.number("ABERTURA"), 0.0);
    EXPECT_GT(row.integer("ID"), 0);
    EXPECT_FALSE(row.next());
}

TEST_F(CashSessions, OpenCloseAndReopenFollowTheRegistersStates)
{
    // Each step from the state the previous one left; number and counter as the control row
    // holds them afterwards, and the CONTDATA rows written so far.
    enum Op { Open, Close, Reopen };
    // reopenNumber is read only by Reopen steps. number is the session expected in the result and
    // in CAIXA, with 0 meaning closed. lastNumber is the expected NUMEDADOR, and sessionRows the
    // CONTDATA rows so far. For example, "reopen the first" brings back session 1 without moving
    // the counter or adding a row, so the next opening still gets 3.
    const struct {
        const char *what;
        Op op;
        int reopenNumber;
        CashOutcome outcome;
        int number;
        int lastNumber;
        int sessionRows;
    } steps[] = {
        {"first opening", Open, 0, CashOutcome::Opened, 1, 1, 1},
        {"open while open", Open, 0, CashOutcome::AlreadyOpen, 1, 1, 1},
        {"reopen while open", Reopen, 7, CashOutcome::AlreadyOpen, 1, 1, 1},
        {"close", Close, 0, CashOutcome::Closed, 0, 1, 1},
        {"close twice", Close, 0, CashOutcome::AlreadyClosed, 0, 1, 1},
        {"reopen 0 leaves it closed", Reopen, 0, CashOutcome::NothingToReopen, 0, 1, 1},
        {"next opening", Open, 0, CashOutcome::Opened, 2, 2, 2},
        {"close again", Close, 0, CashOutcome::Closed, 0, 2, 2},
        {"reopen the first", Reopen, 1, CashOutcome::Reopened, 1, 2, 2},
        {"close the reopened", Close, 0, CashOutcome::Closed, 0, 2, 2},
        {"numbers go on after a reopening", Open, 0, CashOutcome::Opened, 3, 3, 3},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        // Value-initialised. The switch covers every Op, so each step assigns it.
        CashResult r{};
        switch (s.op) {
        case Open: r = OpenCashSession(conns(), Day, 50.0); break;
        case Close: r = CloseCashSession(mainDb()); break;
        case Reopen: r = ReopenCashSession(conns(), s.reopenNumber); break;
        }
        EXPECT_EQ(r.outcome, s.outcome);
        EXPECT_EQ(r.state.number, s.number);
        EXPECT_EQ(control("CAIXA"), s.number);
        EXPECT_EQ(control("NUMEDADOR"), s.lastNumber);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), s.sessionRows);
    }
    // The message texts are compared exactly, padding included.
    EXPECT_EQ(CashMessage(CashOutcome::Opened), QStringLiteral("|             Foi Aberto Novo Caixa             |"));
    EXPECT_EQ(CashMessage(CashOutcome::AlreadyOpen), QStringLiteral("|         Caixa ja aberto...          |"));
    EXPECT_EQ(CashMessage(CashOutcome::Closed), QStringLiteral("|             O Caixa foi Fechado             |"));
    EXPECT_EQ(CashMessage(CashOutcome::AlreadyClosed), QStringLiteral("|         Caixa ja Fechado...          |"));
}

// Each case starts from the fixture's fresh database, so CAIXA and NUMEDADOR stay 0 and CONTDATA
// stays empty.
TEST_F(CashSessions, WithoutADateOrAnAmountNothingChanges)
{
    const struct {
        const char *what;
        std::optional<QDate> date;
        std::optional<double> amount;
    } cases[] = {
        {"no date", std::nullopt, 10.0},
        {"no amount", Day, std::nullopt},
        {"an impossible date", QDate(2024, 2, 30), 10.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CashResult r = OpenCashSession(conns(), c.date, c.amount);
        EXPECT_EQ(r.outcome, CashOutcome::MissingDateOrAmount);
        EXPECT_EQ(CashMessage(r.outcome), QStringLiteral("|        Preencha os Campos Data e Valor       |"));
        EXPECT_EQ(control("CAIXA"), 0);
        EXPECT_EQ(control("NUMEDADOR"), 0);
        EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), 0);
    }
}

TEST_F(CashSessions, ReopeningAnEarlierSessionWritesNoSessionRowAndKeepsTheCounter)
{
    // The counter is set above the session being reopened, so the test can show that reopening 5
    // neither lowers the counter nor writes a CONTDATA row.
    setLastNumber(12);
    // Session 5's own opening row gives the business date while it is open again.
    InsertRow(mainDb(), QStringLiteral("CONTDATA"),
              {{"ID", AllocateId(conns(), QStringLiteral("CONTDATA"))}, {"CAIXA", 5}, {"DATA", Day}, {"ABERTURA", 80.0}});

    // The reopened state takes its date from session 5's own CONTDATA row inserted above, not from
    // any date passed in.
    const CashResult reopened = ReopenCashSession(conns(), 5);
    EXPECT_EQ(reopened.outcome, CashOutcome::Reopened);
    EXPECT_EQ(reopened.state.number, 5);
    EXPECT_EQ(reopened.state.date, Day);
    // Session numbers are zero-padded to seven digits, while a number of 0 gives an empty string
    // (see the last check).
    EXPECT_EQ(CashNumberText(reopened.state.number), QStringLiteral("0000005"));
    EXPECT_EQ(CashStatusText(reopened.state), QStringLiteral("Caixa Aberto"));
    EXPECT_EQ(CounterCashCaption(reopened.state), QStringLiteral("Caixa N. 0000005  15/03/24"));
    EXPECT_EQ(CounterCashFlag(reopened.state), QStringLiteral("-- >  Caixa Aberto  <--"));
    EXPECT_EQ(control("NUMEDADOR"), 12);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CONTDATA")), 1);

    EXPECT_EQ(CloseCashSession(mainDb()).outcome, CashOutcome::Closed);
    // After the reopened session is closed, the next opening continues from the counter: 12 + 1 =
    // 13, not 5 + 1.
    const CashResult opened = OpenCashSession(conns(), Day.addDays(1), 0.0);
    EXPECT_EQ(opened.state.number, 13);
    EXPECT_EQ(opened.state.date, Day.addDays(1));
    const CashState closed = CloseCashSession(mainDb()).state;
    EXPECT_EQ(CashStatusText(closed), QStringLiteral("Caixa Fechado"));
    // With the register closed, the caption shows the padded zero number and no date.
    EXPECT_EQ(CounterCashCaption(closed), QStringLiteral("Caixa N. 0000000  "));
    EXPECT_EQ(CounterCashFlag(closed), QStringLiteral("-- >  Caixa Fechado  <--"));
    EXPECT_EQ(CashNumberText(0), QString());
}

TEST_F(CashSessions, TheOpenSessionsDateIsItsLatestOpening)
{
    // The movement was cleared without its session rows: numbering starts at 1 again, and the
    // old row of session 1 must not lend its date to the new session 1.
    InsertRow(mainDb(), QStringLiteral("CONTDATA"),
              {{"ID", AllocateId(conns(), QStringLiteral("CONTDATA"))}, {"CAIXA", 1}, {"DATA", QDate(2019, 1, 2)},
               {"ABERTURA", 1.0}});
    // The counter starts at 0, so this opening reuses number 1. ReadCashState must then return Day
    // and 20.5, from the latest opening row, rather than 2019 and 1.0 from the old one.
    const CashResult r = OpenCashSession(conns(), Day, 20.5);
    ASSERT_EQ(r.state.number, 1);
    EXPECT_EQ(ReadCashState(mainDb()).date, Day);
    EXPECT_EQ(ReadCashState(mainDb()).openingAmount, 20.5);
}

// Blank or space-only text becomes "0" and is accepted, and a comma marks decimals. Text that is
// not a number is refused: its last character is dropped, and the message quotes the text as
// typed. For example, " 7x " becomes "7". "abc" becomes "ab" even though that is still no number.
TEST(CashFields, TheAmountFieldRefusesWhatIsNoNumberBeforeTheNextKey)
{
    const struct {
        const char *before;
        bool accepted;
        const char *after;
        const char *message;
    } cases[] = {
        {"", true, "0", ""},
        {"   ", true, "0", ""},
        {"0", true, "0", ""},
        {"150,5", true, "150,5", ""},
        {"-3", true, "-3", ""},
        {"1a", false, "1", "|    erro no preencimento    -> 1a  |"},
        {" 7x ", false, "7", "|    erro no preencimento    ->  7x   |"},
        {"1,2,", false, "1,2", "|    erro no preencimento    -> 1,2,  |"},
        {"abc", false, "ab", "|    erro no preencimento    -> abc  |"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        const AmountKeyCheck check = CheckAmountBeforeKey(QString::fromUtf8(c.before));
        EXPECT_EQ(check.keyAccepted, c.accepted);
        EXPECT_EQ(check.text, QString::fromUtf8(c.after));
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
}

// Only non-negative whole numbers count, after trimming; anything else reads as 0. This covers a
// sign, a decimal comma and 99999999999, which is beyond the int range.
TEST(CashFields, TheReopenFieldReadsWholeNumbersOnly)
{
    const struct {
        const char *text;
        int number;
    } cases[] = {{"5", 5}, {" 12 ", 12}, {"0", 0}, {"", 0}, {"abc", 0}, {"-3", 0}, {"5,5", 0}, {"99999999999", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ReopenNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST_F(CashSessions, ThePickerListsEachSessionPerDateNewestFirstAtMostNinety)
{
    const QDate d1(2024, 5, 1), d2(2024, 5, 2);
    // Session 3 has two postings on d1 and one on d2, giving two picker rows with counts 2 and 1.
    // Session 0 and session 6, which has only a CONTDATA row, give no rows.
    posting(3, d1);
    posting(3, d1);
    posting(3, d2);
    posting(4, d2);
    posting(0, d1); // posted with the register closed: no session to choose
    // Session 6 was opened but has no stock-card postings.
    InsertRow(mainDb(), QStringLiteral("CONTDATA"),
              {{"ID", AllocateId(conns(), QStringLiteral("CONTDATA"))}, {"CAIXA", 6}, {"DATA", d2}, {"ABERTURA", 0.0}});

    QList<CashPickRow> rows = CashSessionsWithPostings(mainDb());
    ASSERT_EQ(rows.size(), 3);
    // Rows are ordered by session descending, then date descending: session 4, then 3 on d2, then
    // 3 on d1.
    EXPECT_EQ(rows[0].number, 4);
    EXPECT_EQ(rows[0].date, d2);
    EXPECT_EQ(rows[1].number, 3);
    EXPECT_EQ(rows[1].date, d2);
    EXPECT_EQ(rows[1].postings, 1);
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_EQ(rows[2].date, d1);
    EXPECT_EQ(rows[2].postings, 2);

    // 95 more sessions, each on its own day (99 pairs in all): the 90 highest sessions.
    for (int s = 10; s < 105; ++s)
        posting(s, d1.addDays(s));
    rows = CashSessionsWithPostings(mainDb());
    // The cap keeps the highest sessions, 104 down to 15: 104 − 15 + 1 = 90. Each of those
    // sessions has a single date, so the numbers fall strictly.
    ASSERT_EQ(rows.size(), 90);
    EXPECT_EQ(rows.first().number, 104);
    EXPECT_EQ(rows.first().date, d1.addDays(104));
    EXPECT_EQ(rows.last().number, 15);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i - 1].number, rows[i].number);
}

} // namespace
