// Supplier titles on a real database: each act with its movement, row by row; the refusals
// that store nothing; two desks registering the same title number on the server.
#include "finance/payables.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace orlena;
using namespace orlena::test;

namespace {

// Every test starts with suppliers 4 and 5 and no titles.
class Payables : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 4}, {"NOME", QStringLiteral("DISTRIBUIDORA BELA")}});
        insert(QStringLiteral("FORNECEDOR"), {{"CODIGO", 5}, {"NOME", QStringLiteral("COMPANHIA DE ENERGIA")}});
    }
    // Builds a title as the screen would hand it over, with every field as text: dates as dd/MM/yy
    // and the value with a decimal comma. The name is always the first supplier's, whatever code
    // is passed.
    static TitleInput title(const char *number, const char *supplier = "4")
    {
        TitleInput t;
        t.number = QLatin1String(number);
        t.supplier = QLatin1String(supplier);
        t.name = QStringLiteral("DISTRIBUIDORA BELA");
        t.issued = QStringLiteral("01/03/26");
        t.due = QStringLiteral("31/03/26");
        t.value = QStringLiteral("150,40");
        t.interest = QStringLiteral("0");
        return t;
    }
    // PAGFIC as text, one row a line: DUPLICATA|CODIGO|DATA|DC|VALOR.
    static QStringList movements()
    {
        QStringList out;
        SqlRows r = RunSql(mainDb(), QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, DC, VALOR, JUROS FROM PAGFIC ORDER BY ID"));
        while (r.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.text("DUPLICATA"), r.text("CODIGO"),
                            r.value("DATA").isNull() ? QStringLiteral("-") : ShortDateTextOf(r.value("DATA").toDate()),
                            r.text("DC"), Money::FromDouble(r.number("VALOR")).text());
        return out;
    }
    // A two-digit year keeps movement dates comparable with the typed dd/MM/yy text.
    static QString ShortDateTextOf(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yy")); }
};

} // namespace

TEST_F(Payables, RegisterSettleAndDeleteCarryTheirMovements)
{
    // Each registration writes one "D" movement, dated at the issue date and carrying the full
    // value.
    const int id = ConfirmTitle(conns(), TitleAct::Register, 0, title("ENER072010", "5"));
    const int other = ConfirmTitle(conns(), TitleAct::Register, 0, title("10001-A"));
    EXPECT_EQ(movements(), (QStringList{QStringLiteral("ENER072010|5|01/03/26|D|150,40"),
                                        QStringLiteral("10001-A|4|01/03/26|D|150,40")}));
    // A confirm without "Baixar" changes the title only.
    TitleInput edited = title("ENER072010", "5");
    edited.value = QStringLiteral("160");
    edited.interest = QString(); // empty: left as stored
    ConfirmTitle(conns(), TitleAct::Edit, id, edited);
    // The lookup trims the number, so spaces around it still find the title. The typed "160" is
    // stored as 16000 cents.
    EXPECT_EQ(FindTitle(mainDb(), QStringLiteral(" ENER072010 "))->value, Money::FromCents(16000));
    // The edit adds no movement, so the register movements are still the only two.
    EXPECT_EQ(movements().size(), 2);

    TitleInput settle = edited;
    settle.settled = QStringLiteral("10/03/26");
    // Settling writes a "C" movement on the settlement date, carrying the value as edited, 160,00.
    ConfirmTitle(conns(), TitleAct::Settle, id, settle);
    EXPECT_EQ(FindTitle(mainDb(), QStringLiteral("ENER072010"))->settled, QDate(2026, 3, 10));
    EXPECT_EQ(movements().last(), QStringLiteral("ENER072010|5|10/03/26|C|160,00"));
    EXPECT_THROW(ConfirmTitle(conns(), TitleAct::Settle, id, settle), AccountRefused); // already settled
    // The refused second settle stored nothing: three movements remain.
    EXPECT_EQ(movements().size(), 3);

    // "Limpar Baixa": the title open again, a "D" movement dated at the reversal, recorded in
    // the audit trail; then settled anew.
    TitleInput reverse = edited;
    reverse.reversal = QStringLiteral("12/03/26");
    ConfirmTitle(conns(), TitleAct::Reverse, id, reverse);
    EXPECT_FALSE(FindTitle(mainDb(), QStringLiteral("ENER072010"))->settled.isValid());
    EXPECT_EQ(movements().last(), QStringLiteral("ENER072010|5|12/03/26|D|160,00"));
    EXPECT_THROW(ConfirmTitle(conns(), TitleAct::Reverse, id, reverse), AccountRefused); // not settled
    // Exactly one reversal is recorded in the audit trail.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ATO LIKE 'Estorno%'")).toInt(), 1);
    settle.settled = QStringLiteral("15/03/26");
    ConfirmTitle(conns(), TitleAct::Settle, id, settle);
    // Five movements in all: two registrations, the first settle, the reversal, and the settle
    // again.
    EXPECT_EQ(movements().size(), 5);
    EXPECT_EQ(movements().last(), QStringLiteral("ENER072010|5|15/03/26|C|160,00"));

    // A lettered number keeps its match: the title and its two movements go, the other stays.
    EXPECT_TRUE(DeleteTitle(conns(), id));
    EXPECT_FALSE(FindTitle(mainDb(), QStringLiteral("ENER072010")));
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ATO LIKE 'Exclus%'")).toInt(), 1);
    EXPECT_EQ(movements(), QStringList{QStringLiteral("10001-A|4|01/03/26|D|150,40")});
    // Id 0 deletes nothing. Deleting the same id a second time also returns false, because the
    // title is already gone.
    EXPECT_FALSE(DeleteTitle(conns(), 0));
    EXPECT_FALSE(DeleteTitle(conns(), id));
    EXPECT_TRUE(FindTitle(mainDb(), QStringLiteral("10001-A")).has_value());
    // The other title keeps the id it got when it was registered.
    EXPECT_EQ(FindTitle(mainDb(), QStringLiteral("10001-A"))->id, other);
}

TEST_F(Payables, RefusedActsStoreNothing)
{
    const int id = ConfirmTitle(conns(), TitleAct::Register, 0, title("10001-A"));
    // Copies a title and replaces one text field through a member pointer, so each case differs
    // from the defaults in a single field.
    const auto with = [](TitleInput t, QString TitleInput::*field, const char *text) {
        t.*field = QString::fromUtf8(text);
        return t;
    };
    // Carries no settlement date, so settling with it has no date to use.
    const TitleInput noDate = title("10001-A");
    const struct {
        const char *what;
        TitleAct act;
        int found;
        TitleInput in;
    } cases[] = {
        {"same number, same supplier", TitleAct::Register, 0, title("10001-A")},
        {"unknown supplier", TitleAct::Register, 0, title("X1", "99")},
        {"letters as supplier", TitleAct::Register, 0, title("X1", "abc")},
        {"20 characters", TitleAct::Register, 0, title("12345678901234567890")},
        {"empty number", TitleAct::Register, 0, title("  ")},
        {"settle without a date", TitleAct::Settle, id, noDate},
        {"edit a title never found", TitleAct::Edit, 0, title("10001-A")},
        {"edit with another number typed", TitleAct::Edit, id, title("10001-B")},
        {"letters in value", TitleAct::Register, 0, with(title("X1"), &TitleInput::value, "abc")},
        {"letters in interest", TitleAct::Edit, id, with(title("10001-A"), &TitleInput::interest, "1,x")},
        {"31/02/26 as issue date", TitleAct::Register, 0, with(title("X1"), &TitleInput::issued, "31/02/26")},
        {"no issue date to date the movement", TitleAct::Register, 0, with(title("X1"), &TitleInput::issued, "__/__/__")},
        {"half a due date", TitleAct::Edit, id, with(title("10001-A"), &TitleInput::due, "12/0_/__")},
        {"settle on 31/02/26", TitleAct::Settle, id, with(title("10001-A"), &TitleInput::settled, "31/02/26")},
        {"a settlement typed without F6", TitleAct::Edit, id, with(title("10001-A"), &TitleInput::settled, "05/03/26")},
        {"a settlement typed while registering", TitleAct::Register, 0, with(title("X1"), &TitleInput::settled, "05/03/26")},
        {"reverse an open title", TitleAct::Reverse, id, with(title("10001-A"), &TitleInput::reversal, "05/03/26")},
        {"reverse without a date", TitleAct::Reverse, id, title("10001-A")},
        {"edit to a supplier no one has", TitleAct::Edit, id, title("10001-A", "99")},
    };
    // Every case must throw AccountRefused. The counts after the loop show that none of them left
    // a partial row or movement behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ConfirmTitle(conns(), c.act, c.found, c.in), AccountRefused);
    }
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PAGARQ")), 1);
    EXPECT_EQ(movements().size(), 1);
    // The same number for another supplier is another title; a quote is just a character.
    ConfirmTitle(conns(), TitleAct::Register, 0, title("10001-A", "5"));
    ConfirmTitle(conns(), TitleAct::Register, 0, title("D'AGUA-01", "5"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("PAGARQ")), 3);
    // Moving 10001-A to supplier 5, who has a 10001-A of their own, would make two of one.
    EXPECT_THROW(ConfirmTitle(conns(), TitleAct::Edit, id, title("10001-A", "5")), AccountRefused);
}

// Moving the title to supplier 5 rewrites its existing movement's code rather than adding a new
// one. Deleting the title then removes that single movement.
TEST_F(Payables, ATitleMovedToAnotherSupplierTakesItsMovements)
{
    const int id = ConfirmTitle(conns(), TitleAct::Register, 0, title("NF-9"));
    ConfirmTitle(conns(), TitleAct::Edit, id, title("NF-9", "5"));
    EXPECT_EQ(movements(), QStringList{QStringLiteral("NF-9|5|01/03/26|D|150,40")});
    EXPECT_TRUE(DeleteTitle(conns(), id));
    EXPECT_TRUE(movements().isEmpty());
}

TEST_F(Payables, TheSupplierCardListsThePeriodsMovements)
{
    const int id = ConfirmTitle(conns(), TitleAct::Register, 0, title("10001-A"));
    TitleInput s = title("10001-A");
    s.settled = QStringLiteral("05/04/26");
    ConfirmTitle(conns(), TitleAct::Settle, id, s);
    ConfirmTitle(conns(), TitleAct::Register, 0, title("ENER", "5"));
    // March holds only the register movement, with the amount in the third column and 0,00 in the
    // fourth. The settlement of 05/04 appears only once the period reaches April, with 150,40 in
    // the fourth column.
    const report::Output march = SupplierCardReport(mainDb(), CompanyValues{}, 4, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(march.table.rows.size(), 1);
    EXPECT_EQ(march.table.rows.at(0), (QStringList{QStringLiteral("01/03/26"), QStringLiteral("10001-A"),
                                                   QStringLiteral("150,40"), QStringLiteral("0,00")}));
    const report::Output both = SupplierCardReport(mainDb(), CompanyValues{}, 4, QDate(2026, 3, 1), QDate(2026, 4, 30));
    ASSERT_EQ(both.table.rows.size(), 2);
    EXPECT_EQ(both.table.rows.at(1).at(3), QStringLiteral("150,40"));
    // An unknown supplier code is refused, not answered with an empty card.
    EXPECT_THROW(SupplierCardReport(mainDb(), CompanyValues{}, 99, QDate(2026, 3, 1), QDate(2026, 4, 30)), AccountRefused);
}

TEST(PayablesServer, TwoDesksRegisteringOneNumberStoreItOnce)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("payables-race/"));
    ORLENA_REQUIRE_SERVER(dbs);
    dbs->emptyTables();
    InsertRow(dbs->main(), QStringLiteral("FORNECEDOR"), {{"ID", 1}, {"CODIGO", 4}, {"NOME", QStringLiteral("BELA")}});
    TitleInput in;
    in.number = QStringLiteral("NF-77");
    in.supplier = QStringLiteral("4");
    in.value = QStringLiteral("10");
    in.issued = QStringLiteral("01/03/26");

    // Desk A is in the middle of its confirm (supplier locked, title written, not yet committed)
    // while desk B confirms the same number.
    QSqlDatabase a = dbs->main();
    ASSERT_TRUE(a.transaction());
    {
        // A row is locked as it is fetched.
        SqlRows locked = RunSql(a, QStringLiteral("SELECT ID FROM FORNECEDOR WHERE CODIGO = 4 WITH LOCK"));
        ASSERT_TRUE(locked.next());
    }
    // Desk A writes the uncommitted title with the same number for supplier 4, and no movement.
    InsertRow(a, QStringLiteral("PAGARQ"), {{"ID", 900}, {"DUPLICATA", in.number}, {"CODIGO", 4}});
    std::atomic<int> outcome{0}; // 1 stored, 2 refused, 3 other failure
    const ConnectionTarget target = dbs->target();
    std::thread deskB([&] {
        Connections b(QStringLiteral("payables-race-b/"));
        b.setTarget(target);
        // A true result from open is treated as failure and recorded as outcome 3.
        if (b.open(StartOrder)) {
            outcome = 3;
            return;
        }
        try {
            ConfirmTitle(b, TitleAct::Register, 0, in);
            outcome = 1;
        } catch (const AccountRefused &) {
            outcome = 2;
        } catch (...) {
            outcome = 3;
        }
        b.closeAll();
    });
    // If desk B were not blocked by the lock, 1.5 seconds would be enough for it to set an
    // outcome.
    QThread::msleep(1500);
    EXPECT_EQ(outcome.load(), 0) << "desk B did not wait for desk A";
    // Once desk A commits, desk B goes on and must be refused, because NF-77 now exists for
    // supplier 4.
    ASSERT_TRUE(a.commit());
    deskB.join();
    EXPECT_EQ(outcome.load(), 2);
    // Only desk A's row exists. The trim makes the count independent of any padding in the stored
    // number.
    EXPECT_EQ(ValueOf(a, QStringLiteral("SELECT COUNT(*) FROM PAGARQ WHERE TRIM(DUPLICATA) = 'NF-77'")).toInt(), 1);
    // No movement exists: desk A inserted directly and desk B was refused.
    EXPECT_EQ(CountRows(a, QStringLiteral("PAGFIC")), 0);
}
