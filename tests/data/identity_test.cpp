/*
 * Tests how AllocateId and AllocateIds take numbers from named generators across the set of
 * connections, and how RunInTransaction commits. Each test gets fresh local databases from the
 * Identity fixture. The tests cover rising values, the reserving of a block, names in any letter
 * case, the database that holds each generator, and the errors. A final pair shows that a lone
 * statement is visible at once, while a transaction keeps all of its statements or none.
 */
#include "data/identity.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

class Identity : public LocalDbTest {};

TEST_F(Identity, ValuesIncreaseAndAConsumedValueIsNeverReused)
{
    const int first = AllocateId(conns(), QStringLiteral("CLIENTES"));
    // The value is taken but never inserted, yet it is still consumed: the next call passes it.
    const int abandoned = AllocateId(conns(), QStringLiteral("CLIENTES")); // a new row, then cancelled
    const int next = AllocateId(conns(), QStringLiteral("CLIENTES"));
    EXPECT_LT(first, abandoned);
    EXPECT_LT(abandoned, next);
    RunSql(mainDb(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, 1, 'ANA')"), {next});
    // Only the third value was inserted, so no row carries the abandoned one and a gap stays.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ID = ?"), {abandoned}).toInt(), 0);
}

TEST_F(Identity, ABlockOfValuesIsReservedInOneRead)
{
    const int before = AllocateId(conns(), QStringLiteral("CLIENTES"));
    // The block's first value comes back, and the lowercase name works. Example: if before is 10,
    // the block spans 11 to 510 and the next single value is 511.
    const int first = AllocateIds(conns(), QStringLiteral("clientes"), 500);
    EXPECT_EQ(first, before + 1);
    EXPECT_EQ(AllocateId(conns(), QStringLiteral("CLIENTES")), first + 500); // the whole block is taken
    // A count of zero is refused as an argument error, while an unknown generator is a database
    // error.
    EXPECT_THROW(AllocateIds(conns(), QStringLiteral("CLIENTES"), 0), std::invalid_argument);
    EXPECT_THROW(AllocateIds(conns(), QStringLiteral("NAOEXISTE"), 2), DbError);
}

TEST_F(Identity, GeneratorNamesIgnoreLetterCase)
{
    const int a = AllocateId(conns(), QStringLiteral("FATURA"));
    const int b = AllocateId(conns(), QStringLiteral("Fatura"));
    const int c = AllocateId(conns(), QStringLiteral("FormaPaga"));
    const int d = AllocateId(conns(), QStringLiteral("FORMAPAGA"));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(d, c + 1);
}

TEST_F(Identity, EachGeneratorIsReadFromTheDatabaseThatHoldsIt)
{
    // FOTOS is numbered by the main database, although its rows live in the photos database.
    const int before = ValueOf(mainDb(), QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toInt();
    // The value comes from the main database's generator, even though the row is inserted into the
    // photos database.
    const int id = AllocateId(conns(), QStringLiteral("FOTOS"));
    EXPECT_EQ(id, before + 1);
    RunSql(conns().db(Db::Photos), QStringLiteral("INSERT INTO FOTOS (ID, CODIGO) VALUES (?, 1000005)"), {id});
    // The photos database has no FOTOS generator, so reading it there fails.
    EXPECT_THROW(ValueOf(conns().db(Db::Photos), QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")), DbError);

    for (const char *g : {"HISTORICO", "AGENDA", "CHEQUES"})
        EXPECT_GT(AllocateId(conns(), QLatin1String(g)), 0) << g;
    EXPECT_THROW(ValueOf(mainDb(), QStringLiteral("SELECT GEN_ID(AGENDA, 0) FROM RDB$DATABASE")), DbError);
}

TEST_F(Identity, UnknownGeneratorOrEmptyGeraIdIsAnError)
{
    // A name carrying SQL text is rejected like any unknown generator and is not run.
    EXPECT_THROW(AllocateId(conns(), QStringLiteral("CLIENTES,1) FROM RDB$DATABASE --")), DbError);
    EXPECT_THROW(AllocateId(conns(), QStringLiteral("NAOEXISTE")), DbError);
    // An empty GeraID in the history database makes HISTORICO allocation fail; the single row is
    // put back afterwards.
    RunSql(conns().db(Db::History), QStringLiteral("DELETE FROM GeraID"));
    EXPECT_THROW(AllocateId(conns(), QStringLiteral("HISTORICO")), DbError);
    RunSql(conns().db(Db::History), QStringLiteral("INSERT INTO GeraID (LINHA) VALUES (1)"));
}

TEST_F(Identity, ASingleRowChangeIsStoredAtOnce)
{
    // Without a transaction each statement is committed as it runs: another connection sees it.
    Connections other(QStringLiteral("other/"));
    // A second connection set to the same databases stands in for another workstation.
    other.setTarget(dbs().target());
    ASSERT_FALSE(other.open(StartOrder).has_value());
    const int id = AllocateId(conns(), QStringLiteral("TIPOS"));
    RunSql(mainDb(), QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (?, 3, 'CABELO')"), {id});
    EXPECT_EQ(ValueOf(other.db(Db::Main), QStringLiteral("SELECT NOME FROM TIPOS WHERE CODIGO = 3")).toString(),
              QStringLiteral("CABELO"));
}

TEST_F(Identity, ATransactionStoresAllOrNothing)
{
    // The second insert is wider than TIPOS.NOME allows. The DbError comes out of
    // RunInTransaction, and the first insert is not kept.
    EXPECT_THROW(RunInTransaction(mainDb(),
                                  [](QSqlDatabase db) {
                                      RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'A')"));
                                      RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, ?)"),
                                             {QString(21, QLatin1Char('X'))}); // too wide: refused
                                  }),
                 DbError);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("TIPOS")), 0);

    // The lambda's return value is passed through once the transaction commits.
    const int n = RunInTransaction(mainDb(), [](QSqlDatabase db) {
        RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'A')"));
        RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'B')"));
        return 2;
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("TIPOS")), 2);
}
