// The names held in memory for the client search: the same clients the server's own search
// finds, and never one fewer or one too many when another desk adds, renames or deletes.
#include "clients/clientindex.h"
#include "clients/clients.h"
#include "data/identity.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Asks next() for up to a million rows in one call, far more than any test here stores, so the
// list holds every match in the order the index gives them out.
QStringList Names(ClientIndex::Matches matches)
{
    QStringList names;
    for (const ClientListing &c : matches.next(1000000))
        names << c.name;
    return names;
}

// Each call takes ClientIndex::current afresh, so a search made after another connection's change
// is expected to show that change; the tests below rely on this to check that the index catches up
// between searches.
QStringList Found(const QSqlDatabase &db, const QString &text)
{
    return Names(ClientIndex::current(db).search(text));
}

// What the server finds for the same text in its collation that ignores case and accents, in
// code order.
QStringList ServerFinds(const QSqlDatabase &db, const QString &text)
{
    QStringList names;
    // The typed text is bound as a parameter and wrapped in % on both sides, so MAR becomes %MAR%.
    // A % or _ typed by the user would still act as a LIKE wildcard here, which is why the
    // comparison loop below uses only texts without them. Ordering by code and then ID gives a
    // fixed order even when two rows share a code, and the element-by-element comparison with
    // Found needs that.
    SqlRows rows = RunSql(db,
                          QStringLiteral("SELECT NOME FROM CLIENTES WHERE NOME COLLATE UNICODE_CI_AI LIKE ? "
                                         "ORDER BY CODIGO, ID"),
                          {QString(QLatin1Char('%') + text + QLatin1Char('%'))});
    while (rows.next())
        names << rows.text("NOME");
    return names;
}

// The ID comes from AllocateId for CLIENTES, and the code is whatever the caller passes, so
// nothing here keeps codes unique. CIDADE is always SANTOS, which the firstByCode check reads
// back.
void Add(Connections &c, int code, const QString &name)
{
    // Straight into the table, as any desk or an older program writes, letter case as given.
    RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE) VALUES (?, ?, ?, 'SANTOS')"),
           {AllocateId(c, QStringLiteral("CLIENTES")), code, name});
}

// A second workstation on the same databases.
class OtherDesk {
public:
    // The name prefix keeps this desk's connections apart from the test's own, so a second
    // OtherDesk in the same test needs a different name, as with desk3/. A failed open throws
    // DbError, so no test goes on with a half-opened desk.
    explicit OtherDesk(const ConnectionTarget &target, const QString &name = QStringLiteral("desk2/"))
        : connections(name)
    {
        connections.setTarget(target);
        if (auto failure = connections.open(StartOrder))
            throw DbError(failure->error);
    }
    // Closes every connection when the desk leaves scope, so the reconnect test can end a desk
    // inside a block before it reopens the first connections.
    ~OtherDesk() { connections.closeAll(); }
    QSqlDatabase main() const { return connections.db(Db::Main); }
    Connections connections;
};

// LocalDbTest supplies the conns(), mainDb() and dbs() used below for a local database.
class ClientSearchIndex : public LocalDbTest {};

TEST_F(ClientSearchIndex, FindsWhatTheServerFindsAnywhereInTheNameIgnoringCaseAndAccents)
{
    // Codes are 3, 6, 9 and so on (++code * 3), so the expected lists follow insertion order, and
    // firstByCode(3) must return codes 3, 6 and 9, the third of them being OMAR.
    const char *names[] = {"MARIA SILVA", "ANA MARTINS", "OMAR", "JOÃO MARQUES", "Lúcia marta",
                           "PEDRO", "joão de deus", "ANA_PAULA", "100% CABELO", "MÁRCIA",
                           "JÉSSICA DA CONCEIÇÃO", "jessica alves", "GRAÇA"};
    int code = 0;
    for (const char *n : names)
        Add(conns(), ++code * 3, QString::fromUtf8(n));
    // MAR is found at the start of a name (MARIA SILVA), inside one (ANA MARTINS, OMAR), under an
    // accent (MÁRCIA) and in lower case (Lúcia marta).
    EXPECT_EQ(Found(mainDb(), QStringLiteral("MAR")),
              (QStringList{QStringLiteral("MARIA SILVA"), QStringLiteral("ANA MARTINS"), QStringLiteral("OMAR"),
                           QString::fromUtf8("JOÃO MARQUES"), QString::fromUtf8("Lúcia marta"), QString::fromUtf8("MÁRCIA")}));
    // As the reception types: without the accents, or with them where the name has none.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("JESS")),
              (QStringList{QString::fromUtf8("JÉSSICA DA CONCEIÇÃO"), QStringLiteral("jessica alves")}));
    // An accent typed where the name has one and a plain letter where it has an accent must give
    // the same two rows.
    EXPECT_EQ(Found(mainDb(), QString::fromUtf8("jéss")), Found(mainDb(), QStringLiteral("JESS")));
    EXPECT_EQ(Found(mainDb(), QStringLiteral("CONCEICAO")), QStringList{QString::fromUtf8("JÉSSICA DA CONCEIÇÃO")});
    EXPECT_EQ(Found(mainDb(), QStringLiteral("joao")),
              (QStringList{QString::fromUtf8("JOÃO MARQUES"), QString::fromUtf8("joão de deus")}));
    // Each text is checked against the server's own LIKE under the collation that ignores case and
    // accents: a single letter (A), a text with no match (ZZZ), and a cedilla typed with and
    // without (Ç, c, GRACA).
    for (const char *text : {"MAR", "mar", "JOÃO", "joão", "JOAO", "ÚCIA", "A", "SILVA", "ANA", "MÁR", "ZZZ", "Ç", "c",
                             "GRACA", "jéssica"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Found(mainDb(), QString::fromUtf8(text)), ServerFinds(mainDb(), QString::fromUtf8(text)));
    }
    // What is typed is looked for as typed: "_" and "%" are letters here, not patterns.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("A_P")), QStringList{QStringLiteral("ANA_PAULA")});
    // Read as a pattern, 0% would match any name that holds a zero. Taken literally, only 100%
    // CABELO has a 0 followed by %.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("0%")), QStringList{QStringLiteral("100% CABELO")});
    // Read as a pattern, a lone % would match every name. Here it finds only the name that
    // contains that character.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("%")), QStringList{QStringLiteral("100% CABELO")});

    // Returns the first three clients in code order, with code, name and city filled in.
    const QList<ClientListing> first = ClientIndex::current(mainDb()).firstByCode(3);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first.at(0).code, 3);
    EXPECT_EQ(first.at(2).name, QStringLiteral("OMAR"));
    EXPECT_EQ(first.at(2).city, QStringLiteral("SANTOS"));
}

TEST_F(ClientSearchIndex, EveryMatchIsReachableAPartAtATime)
{
    // 451 rows, of which 450 match MARIA. JOANA shows that the parts hold only matches and not
    // every row.
    QList<ColumnValues> many;
    for (int i = 0; i < 450; ++i)
        many << ColumnValues{{"NOME", QStringLiteral("MARIA %1").arg(i)}};
    many << ColumnValues{{"NOME", QStringLiteral("JOANA")}};
    // CreateClients numbers the rows from 1 in list order, so the first match is MARIA 0 with code
    // 1.
    CreateClients(conns(), many);
    ClientIndex::Matches matches = ClientIndex::current(mainDb()).search(QStringLiteral("MARIA"));
    int total = 0;
    int parts = 0;
    QList<ClientListing> part = matches.next(30);
    EXPECT_EQ(part.first().code, 1);
    // next() returns an empty list once the matches are used up, which ends the loop. The 450
    // matches split as 30 + 200 + 200 + 20, giving four parts that are not empty.
    while (!part.isEmpty()) {
        total += part.size();
        ++parts;
        part = matches.next(200);
    }
    EXPECT_EQ(total, 450);
    EXPECT_EQ(parts, 4); // 30 + 200 + 200 + 20
    // atEnd() must hold once the empty part has been handed out.
    EXPECT_TRUE(matches.atEnd());
}

TEST_F(ClientSearchIndex, AnotherDesksAdditionsRenamesAndDeletionsAreSeenAtTheNextSearch)
{
    Add(conns(), 1, QStringLiteral("ANA"));
    Add(conns(), 2, QStringLiteral("PEDRO"));
    Add(conns(), 3, QStringLiteral("CARLA"));
    EXPECT_EQ(Found(mainDb(), QStringLiteral("A")), (QStringList{QStringLiteral("ANA"), QStringLiteral("CARLA")}));

    // The second desk has its own connections to the same target, so its changes can reach this
    // desk's index only through the database.
    OtherDesk other(dbs().target());
    Add(other.connections, 4, QStringLiteral("MARCELA"));
    RunSql(other.main(), QStringLiteral("UPDATE CLIENTES SET NOME = 'BEATRIZ' WHERE CODIGO = 1"));
    RunSql(other.main(), QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 3"));
    // Only the code changes here, yet PEDRO must move in code order: firstByCode(10) then lists
    // codes 1, 4 and 9, with PEDRO last.
    RunSql(other.main(), QStringLiteral("UPDATE CLIENTES SET CODIGO = 9 WHERE CODIGO = 2"));
    // A now matches BEATRIZ (renamed from ANA) and MARCELA. CARLA was deleted, and PEDRO has no A.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("A")), (QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("MARCELA")}));
    const QList<ClientListing> all = ClientIndex::current(mainDb()).firstByCode(10);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.last().code, 9);
    EXPECT_EQ(all.last().name, QStringLiteral("PEDRO"));

    // A change the search does not show (the last purchase date) is not noted at all.
    const int notes = CountRows(mainDb(), QStringLiteral("CLIENTES_MUDANCA"));
    // CLIENTES_MUDANCA holds the change notes. An update of ULTFATURA alone, made on every row,
    // must leave its row count as it was.
    RunSql(other.main(), QStringLiteral("UPDATE CLIENTES SET ULTFATURA = CURRENT_DATE"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CLIENTES_MUDANCA")), notes);
}

TEST_F(ClientSearchIndex, AChangeStillUncommittedWhenTheDeskLooksIsSeenOnceCommitted)
{
    Add(conns(), 1, QStringLiteral("ANA"));
    // The search is made before the other desks act, so everything they do afterwards must be
    // picked up by later searches.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("ZUL")), QStringList{});
    OtherDesk other(dbs().target());
    OtherDesk third(dbs().target(), QStringLiteral("desk3/"));
    {
        // UnitOfWork opens a transaction on the second desk, and ZULEICA stays uncommitted until
        // commit() below.
        UnitOfWork slow(other.main());
        Add(other.connections, 2, QStringLiteral("ZULEICA"));
        // Meanwhile later transactions come and go, and the desk searches again and again.
        for (int i = 0; i < 3; ++i) {
            // The third desk's inserts commit one by one while ZULEICA's transaction is still
            // open, so they are seen first. The index must take them in without leaving ZULEICA
            // out for good.
            Add(third.connections, 10 + i, QStringLiteral("RAPIDA %1").arg(i));
            EXPECT_EQ(Found(mainDb(), QStringLiteral("ZUL")), QStringList{});
        }
        EXPECT_EQ(Found(mainDb(), QStringLiteral("RAPIDA")).size(), 3);
        slow.commit();
    }
    // Once it is committed, ZULEICA shows at the next search, even though three later transactions
    // were already taken in.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("ZUL")), QStringList{QStringLiteral("ZULEICA")});

    // And a transaction that gives up leaves nothing behind.
    {
        // The block ends without commit(), so ZULMIRA is never stored and the search still finds
        // only ZULEICA.
        UnitOfWork abandoned(other.main());
        Add(other.connections, 3, QStringLiteral("ZULMIRA"));
    }
    EXPECT_EQ(Found(mainDb(), QStringLiteral("ZUL")), QStringList{QStringLiteral("ZULEICA")});
}

TEST_F(ClientSearchIndex, ClientsAnotherDeskCreatesInBulkAreAllFound)
{
    Add(conns(), 1, QStringLiteral("ANA"));
    EXPECT_EQ(Found(mainDb(), QStringLiteral("LOTE")), QStringList{});
    OtherDesk other(dbs().target());
    // A transaction that stays open meanwhile keeps the mark below the bulk creation.
    OtherDesk third(dbs().target(), QStringLiteral("desk3/"));
    UnitOfWork open(third.main());
    // The count makes the open transaction actually read CLIENTES before the 2500 clients are
    // created on the other desk.
    SqlValue(third.main(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    QList<ColumnValues> many;
    for (int i = 0; i < 2500; ++i)
        many << ColumnValues{{"NOME", QStringLiteral("LOTE %1").arg(i)}};
    CreateClients(other.connections, many);
    // All 2500 must be found while the third desk's transaction is still open.
    EXPECT_EQ(Found(mainDb(), QStringLiteral("LOTE")).size(), 2500);
    EXPECT_EQ(Found(mainDb(), QStringLiteral("LOTE 2499")), QStringList{QStringLiteral("LOTE 2499")});
    // A rename of one bulk row is seen, and the LOTE count stays at 2500 because the new name
    // still contains LOTE.
    RunSql(other.main(), QStringLiteral("UPDATE CLIENTES SET NOME = 'LOTE RENOMEADO' WHERE NOME = 'LOTE 7'"));
    EXPECT_EQ(Found(mainDb(), QStringLiteral("RENOMEADO")), QStringList{QStringLiteral("LOTE RENOMEADO")});
    EXPECT_EQ(Found(mainDb(), QStringLiteral("LOTE")).size(), 2500);
    // size() counts every client in the index: the 2500 plus ANA, giving 2501.
    EXPECT_EQ(ClientIndex::current(mainDb()).size(), 2501);
}

TEST(ClientSearchOnServer, TwoDesksOnTheServerSeeEachOthersClients)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("clients-srv1/"));
    // dbs is checked here before any use.
    ORLENA_REQUIRE_SERVER(dbs);
    Add(dbs->connections(), 1, QStringLiteral("ANA"));
    EXPECT_EQ(Found(dbs->main(), QStringLiteral("MAR")), QStringList{});
    // Both desks use the same server target under different connection names, and each one's
    // search must show the other's changes.
    OtherDesk other(dbs->target(), QStringLiteral("clients-srv2/"));
    EXPECT_EQ(Found(other.main(), QStringLiteral("ANA")), QStringList{QStringLiteral("ANA")});
    Add(other.connections, 2, QStringLiteral("MARTA"));
    RunSql(other.main(), QStringLiteral("UPDATE CLIENTES SET NOME = 'MARIANA' WHERE CODIGO = 1"));
    EXPECT_EQ(Found(dbs->main(), QStringLiteral("MAR")), (QStringList{QStringLiteral("MARIANA"), QStringLiteral("MARTA")}));
    // The delete is made from the first desk and checked on the second, the opposite direction
    // from the changes above.
    RunSql(dbs->main(), QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 2"));
    EXPECT_EQ(Found(other.main(), QStringLiteral("MAR")), QStringList{QStringLiteral("MARIANA")});
}

TEST(ClientSearchReconnect, AConnectionOpenedAgainStaysCurrentAndOtherDatabasesAreReadAfresh)
{
    auto first = TestDatabases::local(QStringLiteral("reopen/"));
    Add(first->connections(), 1, QStringLiteral("ANA"));
    EXPECT_EQ(Found(first->main(), QStringLiteral("ANA")), QStringList{QStringLiteral("ANA")});
    // Closed and opened again: what happened meanwhile is in the notes.
    first->connections().closeAll();
    {
        // While the first desk's connections are closed, another desk adds ANABELA. Reopening with
        // open(StartOrder) must bring the index up to date.
        OtherDesk meanwhile(first->target(), QStringLiteral("reopen-other/"));
        Add(meanwhile.connections, 2, QStringLiteral("ANABELA"));
    }
    // open returns no failure value on success.
    ASSERT_FALSE(first->connections().open(StartOrder).has_value());
    EXPECT_EQ(Found(first->main(), QStringLiteral("ANA")), (QStringList{QStringLiteral("ANA"), QStringLiteral("ANABELA")}));
    // The same connection name on other databases.
    first.reset();
    auto second = TestDatabases::local(QStringLiteral("reopen/"));
    EXPECT_EQ(Found(second->main(), QStringLiteral("ANA")), QStringList{});
}

} // namespace
