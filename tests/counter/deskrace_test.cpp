// Two desks on the real server while one of them is in the middle of closing a comanda: a line
// added, deleted or the client changed at the other desk, and the register closed there. The
// closing is held at its closing number by a third connection, so the other desk acts while the
// closing's transaction is surely open; then the closing is let go.
#include "cash/cashsession.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

const QDate SessionDay(2026, 12, 11);

// A desk of its own: its connections live on its own thread, and whatever its work throws is
// kept as text.
class Desk {
public:
    Desk(const TestDatabases &dbs, const QString &name, std::function<void(Connections &)> work)
    {
        m_thread = QThread::create([this, target = dbs.target(), name, work = std::move(work)] {
            {
                Connections c(name);
                c.setTarget(target);
                if (const auto failure = c.open(StartOrder)) {
                    m_error = failure->error;
                } else {
                    try {
                        work(c);
                    } catch (const DbError &e) {
                        m_error = e.text();
                        m_errorKind = typeid(e).name();
                    }
                }
            }
            m_done = true;
        });
        m_thread->start();
    }
    ~Desk()
    {
        m_thread->wait();
        delete m_thread;
    }
    bool done() const { return m_done; }
    void wait() { m_thread->wait(); }
    QString error() const { return m_error; }
    template <class E> bool threw() const { return m_errorKind == typeid(E).name(); }

private:
    QThread *m_thread = nullptr;
    std::atomic<bool> m_done{false};
    QString m_error;
    std::string m_errorKind;
};

// Whether another attachment is running (or waiting in) a statement whose text contains `text`.
bool StatementRunning(const QSqlDatabase &monitor, const QString &text)
{
    return SqlValue(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING ?"),
                    {text})
               ->toInt()
        > 0;
}

// Waits until `ready` holds, 20 seconds at most.
bool WaitFor(const std::function<bool()> &ready)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        if (ready())
            return true;
        QThread::msleep(20);
    }
    return false;
}

class DeskRace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dbs = TestDatabases::onServer(QStringLiteral("desk-race/")); }
    static void TearDownTestSuite() { s_dbs.reset(); }
    void SetUp() override
    {
        m_dbs = s_dbs.get();
        if (m_dbs)
            seed();
    }
    // Session 12 open since 11/12/26; comanda 7 of MARIA (25) with one CORTE of 35,00; no sale yet.
    void seed()
    {
        m_a.reset();
        m_b.reset();
        m_sale = {};
        m_dbs->emptyTables();
        RunSql(main(), QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 0"));
        RunSql(main(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 12, NUMEDADOR = 12"));
        insert(QStringLiteral("CONTDATA"), {{"CAIXA", 12}, {"DATA", SessionDay}, {"ABERTURA", 0.0}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 25}, {"NOME", QStringLiteral("MARIA SILVA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 31}, {"NOME", QStringLiteral("JOANA LIMA")}});
        OpenComanda(m_dbs->connections(), 7, 25, 1);
        AddLine(m_dbs->connections(), 7, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 1, false});
    }
    QSqlDatabase main() const { return m_dbs->main(); }
    void insert(const QString &table, ColumnValues values)
    {
        values.prepend(ColumnValue{"ID", AllocateId(m_dbs->connections(), table)});
        InsertRow(main(), table, values);
    }
    static ClosingInput closing7()
    {
        ClosingInput in;
        in.comanda = 7;
        in.clientCode = 25;
        in.linesTotal = Money::FromCents(3500);
        in.methodAmounts = {{1, Money::FromCents(3500)}};
        in.today = QDate(2026, 12, 13);
        in.now = QDateTime(in.today, QTime(10, 0));
        return in;
    }

    // Desk A closes comanda 7 while held at its closing number; `other` runs at desk B meanwhile.
    // `waitsOn` is a piece of the statement B must be found waiting in while A's closing is open.
    // Returns whether B had finished before A was let go.
    bool duringTheClosing(const std::function<void(Connections &)> &other, const QString &waitsOn)
    {
        Connections blocker(QStringLiteral("blocker/"));
        blocker.setTarget(m_dbs->target());
        EXPECT_FALSE(blocker.open(StartOrder));
        QSqlDatabase held = blocker.db(Db::Main);
        EXPECT_TRUE(held.transaction());
        RunSql(held, QStringLiteral("UPDATE EMPRESA SET NUMERADOR = NUMERADOR"));

        m_a = std::make_unique<Desk>(*m_dbs, QStringLiteral("deskA/"), [this](Connections &c) { m_sale = CloseComanda(c, closing7()); });
        // A has taken the comanda and read its lines and the register; it waits for the number.
        EXPECT_TRUE(WaitFor([&] { return StatementRunning(main(), QStringLiteral("UPDATE EMPRESA")); }));
        m_b = std::make_unique<Desk>(*m_dbs, QStringLiteral("deskB/"), other);
        EXPECT_TRUE(WaitFor([&] { return m_b->done() || StatementRunning(main(), waitsOn); }));
        const bool bFinishedFirst = m_b->done();
        held.rollback();
        m_a->wait();
        m_b->wait();
        return bFinishedFirst;
    }

    static inline std::unique_ptr<TestDatabases> s_dbs;
    TestDatabases *m_dbs = nullptr;
    std::unique_ptr<Desk> m_a, m_b;
    ClosedSale m_sale;
};

// The comanda was posted whole as it stood when the closing began, and nothing of it is left.
void ExpectPostedAndGone(const QSqlDatabase &main, const ClosedSale &sale)
{
    EXPECT_EQ(sale.number, 1);
    EXPECT_NEAR(ValueOf(main, QStringLiteral("SELECT SUM(VALOR) FROM FATURA")).toDouble(), 35, 0.001);
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = 7")).toInt(), 0)
        << "a line of the closed comanda was left behind for the next comanda 7";
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 7")).toInt(), 0);
}

} // namespace

TEST_F(DeskRace, ChangingTheLinesOrTheClientWaitsForAClosingAndThenFindsTheComandaGone)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    const QString lockWait = QStringLiteral("FROM CABMESA WHERE MESA = ? WITH LOCK");
    int lineId = 0;
    struct Case {
        const char *act;
        std::function<void(Connections &)> work;
    };
    std::optional<AddOutcome> added;
    const QList<Case> cases{
        {"a line added", [&](Connections &c) { added = AddLine(c, 7, {QStringLiteral("20"), QStringLiteral("ESCOVA"), 1, Money::FromCents(5000), 1, false}); }},
        {"a line deleted", [&](Connections &c) { DeleteLine(c.db(Db::Main), 7, lineId); }},
        {"the client changed", [&](Connections &c) { ChangeClient(c.db(Db::Main), 7, 31); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.act);
        seed();
        lineId = ValueOf(main(), QStringLiteral("SELECT ID FROM MESA WHERE MESA = 7")).toInt();
        EXPECT_FALSE(duringTheClosing(k.work, lockWait)) << k.act << " went through while the comanda was being closed";
        EXPECT_TRUE(m_a->error().isEmpty()) << m_a->error().toStdString();
        ExpectPostedAndGone(main(), m_sale);
        EXPECT_EQ(ValueOf(main(), QStringLiteral("SELECT MIN(CODIGO) FROM RECARQ")).toInt(), 25);
        if (added) {
            EXPECT_EQ(*added, AddOutcome::NoComanda);
            added.reset();
        } else {
            EXPECT_TRUE(m_b->threw<ComandaGone>()) << m_b->error().toStdString();
        }
    }
}

TEST_F(DeskRace, ClosingTheRegisterWaitsForAClosingInFlight)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    std::optional<CashOutcome> closed;
    EXPECT_FALSE(duringTheClosing([&](Connections &c) { closed = CloseCashSession(c.db(Db::Main)).outcome; },
                                  QStringLiteral("FROM CONTCAIXA ORDER BY ID WITH LOCK")))
        << "the register was closed while a sale was being posted into it";
    EXPECT_TRUE(m_a->error().isEmpty()) << m_a->error().toStdString();
    EXPECT_TRUE(m_b->error().isEmpty()) << m_b->error().toStdString();
    ExpectPostedAndGone(main(), m_sale);
    EXPECT_EQ(m_sale.cash, 12);
    EXPECT_EQ(m_sale.postingDate, SessionDay);
    EXPECT_EQ(closed, CashOutcome::Closed);
    EXPECT_EQ(ValueOf(main(), QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).toInt(), 0);

    // With the register closed, the next closing writes nothing.
    OpenComanda(m_dbs->connections(), 8, 25, 1);
    AddLine(m_dbs->connections(), 8, {QStringLiteral("10"), QStringLiteral("CORTE"), 1, Money::FromCents(3500), 1, false});
    ClosingInput in = closing7();
    in.comanda = 8;
    EXPECT_THROW(CloseComanda(m_dbs->connections(), in), CashClosed);
    EXPECT_EQ(CountRows(main(), QStringLiteral("FATURA")), 1);
    EXPECT_EQ(ValueOf(main(), QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 1);
}
