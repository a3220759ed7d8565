// The created databases hold exactly the tables and columns the program works with, and the
// start-up upgrade adds its columns once.
#include "data/schema.h"
#include "data/upgrade.h"
#include "dbfixture.h"
#include "olderdb.h"
#include "data/identity.h"
#include "platform/sql.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// One stored column as Firebird's system tables describe it.
struct StoredColumn {
    QString name;
    int type;
    int length;
    int subType;
};

// Reads the table's columns in declared order by joining RDB$RELATION_FIELDS with RDB$FIELDS. The
// name is upper-cased to match how the names are stored. A table absent from that database yields
// an empty vector, which the tests use to show where each table lives.
std::vector<StoredColumn> storedColumns(const QSqlDatabase &db, const QString &table)
{
    SqlRows q = RunSql(db,
                         QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                                        "f.RDB$FIELD_SUB_TYPE FROM RDB$RELATION_FIELDS rf "
                                        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                        "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
                         {table.toUpper()});
    std::vector<StoredColumn> cols;
    while (q.next())
        cols.push_back({q.at(0).toString(), q.at(1).toInt(), q.at(2).toInt(), q.at(3).toInt()});
    return cols;
}

// Firebird's codes for the column types.
int typeCode(ColumnType t)
{
    // Both blob kinds share code 261 and are told apart later by subtype.
    switch (t) {
    case ColumnType::Integer: return 8;
    case ColumnType::Text: return 37;
    case ColumnType::Date: return 12;
    case ColumnType::Double: return 27;
    case ColumnType::Single: return 10;
    case ColumnType::TextBlob:
    case ColumnType::BinaryBlob: return 261;
    case ColumnType::BigInt: return 16;
    case ColumnType::Timestamp: return 35;
    }
    // -1 matches no stored type, so a type with no case here makes the comparison fail.
    return -1;
}

} // namespace

class Schema : public LocalDbTest {};

TEST_F(Schema, EveryTableHasItsColumnsInOrderWithTypeAndWidth)
{
    // Each declared table is compared column by column, with its name, type code, and either its
    // width for text or its subtype for blobs.
    for (const TableDef &t : SchemaTables()) {
        SCOPED_TRACE(t.name);
        const auto stored = storedColumns(conns().db(t.db), QLatin1String(t.name));
        std::vector<ColumnDef> expected = t.columns;
        // The stored ZENTARO has one more column than its declared list: SENHAHASH, text of width
        // 128, expected last.
        if (qstrcmp(t.name, "ZENTARO") == 0)
            expected.push_back({"SENHAHASH", ColumnType::Text, 128});
        // The ASSERT returns from the whole test, so a count mismatch stops the remaining tables
        // too, before stored[i] can be read out of range.
        ASSERT_EQ(stored.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(stored[i].name, QLatin1String(expected[i].name));
            EXPECT_EQ(stored[i].type, typeCode(expected[i].type));
            // Width is checked only for text; TextBlob must have subtype 1 and BinaryBlob subtype
            // 0.
            if (expected[i].type == ColumnType::Text) {
                EXPECT_EQ(stored[i].length, expected[i].width);
            } else if (expected[i].type == ColumnType::TextBlob) {
                EXPECT_EQ(stored[i].subType, 1);
            } else if (expected[i].type == ColumnType::BinaryBlob) {
                EXPECT_EQ(stored[i].subType, 0);
            }
        }
    }
}

TEST_F(Schema, TablesLiveOnlyInTheirOwnDatabase)
{
    // Each table exists only in its own database. For example, CLIENTES is absent from the photos
    // database and FOTOS from the main one.
    EXPECT_TRUE(storedColumns(conns().db(Db::Photos), QStringLiteral("CLIENTES")).empty());
    EXPECT_TRUE(storedColumns(conns().db(Db::Main), QStringLiteral("HISTORICO")).empty());
    EXPECT_TRUE(storedColumns(conns().db(Db::Main), QStringLiteral("FOTOS")).empty());
    // Each database's one-row table used for GEN_ID reads holds exactly one row; the cheques
    // database names it QGeraID.
    EXPECT_EQ(CountRows(conns().db(Db::Main), QStringLiteral("GeraID")), 1);
    EXPECT_EQ(CountRows(conns().db(Db::History), QStringLiteral("GeraID")), 1);
    EXPECT_EQ(CountRows(conns().db(Db::Agenda), QStringLiteral("GeraID")), 1);
    EXPECT_EQ(CountRows(conns().db(Db::Cheques), QStringLiteral("QGeraID")), 1);
}

TEST_F(Schema, TextKeepsItsFullUnicodeContentAndWidthCountsCharacters)
{
    // 40 accented letters fill NOME exactly; one more is refused by the server.
    const QString name = QString(40, QChar(0x00C7));
    RunSql(mainDb(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 1, ?)"), {name});
    // The 40 letters come back unchanged, which shows that the Unicode text survives the round
    // trip.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = 1")).toString(), name);
    EXPECT_THROW(RunSql(mainDb(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 2, ?)"),
                        {QString(name + QStringLiteral("A"))}),
                 DbError);
}

TEST_F(Schema, SeedHoldsWhatAFirstStartNeeds)
{
    // The seed must leave exactly one EMPRESA row, named and with NUMERADOR at 0.
    SqlRows q = RunSql(mainDb(), QStringLiteral("SELECT EMPRESA, NUMERADOR FROM EMPRESA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.at(0).toString(), QString::fromUtf8("SALÃO TESTE"));
    EXPECT_EQ(q.at(1).toInt(), 0);
    EXPECT_FALSE(q.next());
    q = RunSql(mainDb(), QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.at(0).toInt(), 0);
    EXPECT_EQ(q.at(1).toInt(), 0);
    // The first payment form is code 1, DINHEIRO, with BX set to S.
    q = RunSql(mainDb(), QStringLiteral("SELECT CD, NOME, BX FROM FORMAPAGA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.at(0).toInt(), 1);
    EXPECT_EQ(q.at(1).toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(q.at(2).toString(), QStringLiteral("S"));
    // The seeded user is the master user. Its SENHA must be one that older versions refuse, and
    // SENHAHASH must not contain the master password.
    q = RunSql(mainDb(), QStringLiteral("SELECT NOME, MASTER, CHAVE, SENHA, SENHAHASH FROM ZENTARO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.at(0).toString(), MasterName);
    EXPECT_EQ(q.at(1).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.at(2).toInt(), 63);
    EXPECT_TRUE(OlderVersionsRefuse(q.at(3).toString())); // never the password as typed, never empty
    EXPECT_FALSE(q.at(4).toString().contains(MasterPassword));
}

TEST_F(Schema, UpgradeAddsAMissingColumnOnceAndThenLeavesItAlone)
{
    // With one column dropped, the upgrade reports exactly that column. A second run adds nothing
    // and keeps the row written in between.
    RunSql(mainDb(), QStringLiteral("ALTER TABLE MESA DROP RETORNO"));
    EXPECT_EQ(RunStructureUpgrade(mainDb()).added, QStringList{QStringLiteral("MESA.RETORNO")});
    RunSql(mainDb(), QStringLiteral("INSERT INTO MESA (ID, MESA, RETORNO) VALUES (1, 7, 'S')"));
    EXPECT_EQ(RunStructureUpgrade(mainDb()).added, QStringList{});
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT RETORNO FROM MESA WHERE MESA = 7")).toString(),
              QStringLiteral("S"));
}

TEST(SchemaUpgrade, TheLogOfChangedClientsIsMadeWhereMissingAndSwitchedBackOn)
{
    auto dbs = TestDatabases::local(QStringLiteral("upgrade-log/"));
    const QSqlDatabase main = dbs->main();
    // The triggers are dropped before the table they belong to, because Firebird refuses to drop a
    // table that triggers still depend on.
    RunSql(main, QStringLiteral("DROP TRIGGER CLIENTES_REGISTRA_MUDANCA"));
    RunSql(main, QStringLiteral("DROP TRIGGER CLIENTES_MUDANCA_LIMPA"));
    RunSql(main, QStringLiteral("DROP TABLE CLIENTES_MUDANCA"));
    RunSql(main, QStringLiteral("DROP GENERATOR CLIENTES_MUDANCA_LIMPEZA"));
    // The upgrade rebuilds the whole log in this order: table, generator, then the two triggers. A
    // second run finds nothing to add.
    EXPECT_EQ(RunStructureUpgrade(main).added,
              (QStringList{QStringLiteral("CLIENTES_MUDANCA"), QStringLiteral("CLIENTES_MUDANCA_LIMPEZA"),
                           QStringLiteral("CLIENTES_REGISTRA_MUDANCA"), QStringLiteral("CLIENTES_MUDANCA_LIMPA")}));
    EXPECT_TRUE(RunStructureUpgrade(main).added.isEmpty());

    // Each added, changed (in what the client search shows) or deleted client is noted with its
    // transaction; other changes are not.
    const int id = AllocateId(dbs->connections(), QStringLiteral("CLIENTES"));
    // Each statement commits on its own. The insert, the name change and the delete log three
    // distinct transactions, while the change to ULTFATURA and MEMO adds none.
    RunSql(main, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, 1, 'ANA')"), {id});
    RunSql(main, QStringLiteral("UPDATE CLIENTES SET NOME = 'ANA PAULA' WHERE ID = ?"), {id});
    RunSql(main, QStringLiteral("UPDATE CLIENTES SET ULTFATURA = CURRENT_DATE, MEMO = 'x' WHERE ID = ?"), {id});
    RunSql(main, QStringLiteral("DELETE FROM CLIENTES WHERE ID = ?"), {id});
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT COUNT(DISTINCT TRANSACAO) FROM CLIENTES_MUDANCA WHERE IDCLIENTE = ?"), {id})
                  .toInt(),
              3);
    EXPECT_GT(ValueOf(main, QStringLiteral("SELECT MIN(TRANSACAO) FROM CLIENTES_MUDANCA")).toLongLong(), 0);
    // Deleting notes is counted, one by one.
    RunSql(main, QStringLiteral("DELETE FROM CLIENTES_MUDANCA WHERE IDCLIENTE = ?"), {id});
    // The three log rows were deleted one by one, and the cleaning generator counted each, so it
    // stands at 3.
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT GEN_ID(CLIENTES_MUDANCA_LIMPEZA, 0) FROM RDB$DATABASE")).toInt(), 3);

    RunSql(main, QStringLiteral("ALTER TRIGGER CLIENTES_REGISTRA_MUDANCA INACTIVE"));
    // An inactive trigger is switched back on and reported with "(ativado)" rather than created
    // again.
    EXPECT_EQ(RunStructureUpgrade(main).added, QStringList{QStringLiteral("CLIENTES_REGISTRA_MUDANCA (ativado)")});
    EXPECT_EQ(ValueOf(main, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS "
                                           "WHERE RDB$TRIGGER_NAME = 'CLIENTES_REGISTRA_MUDANCA'"))
                  .toInt(),
              0);
}

TEST(SchemaUpgrade, BusinessCodesGetTheirUniqueIndexUnlessTheyAlreadyRepeat)
{
    // An older database: no unique index on the codes, and two clients sharing code 7.
    OlderDatabases older;
    // Clients 1 and 2 share code 7, so a unique index cannot be built on CLIENTES.CODIGO.
    older.run(Db::Main, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 7, 'ANA')"));
    older.run(Db::Main, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 7, 'BIA')"));
    older.run(Db::Main, QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'CARLA')"));
    Connections c(QStringLiteral("upgrade-unique/"));
    c.setTarget(older.target());
    ASSERT_FALSE(c.open(StartOrder).has_value());
    const UpgradeResult r = RunStructureUpgrade(c.db(Db::Main));
    // VENDEDOR gets its unique index, CLIENTES does not, and the repeat is reported as table,
    // column and the repeated code.
    EXPECT_TRUE(r.added.contains(QStringLiteral("VENDEDOR.CODIGO (único)"))) << r.added.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(r.added.contains(QStringLiteral("CLIENTES.CODIGO (único)")));
    EXPECT_EQ(r.repeated, QStringList{QStringLiteral("CLIENTES.CODIGO: 7")});
    EXPECT_TRUE(RepeatedCodesText(r).contains(QStringLiteral("CLIENTES.CODIGO: 7")));
    // The index now refuses a second staff member with code 3; clients still go on.
    EXPECT_THROW(RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 3, 'DORA')")),
                 DbError);
    RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (3, 7, 'CRIS')"));
    // A run after the upgrade adds nothing, even though CLIENTES still has repeated codes and no
    // unique index.
    EXPECT_TRUE(RunStructureUpgrade(c.db(Db::Main)).added.isEmpty()); // nothing more to do the next time
}

// The names of the active indexes of the table whose first columns are these, in this order.
QStringList indexesLeadingWith(const QSqlDatabase &db, const IndexDef &ix)
{
    // Maps each active index of the table to its columns in segment order. Inactive indexes are
    // left out, and a null flag counts as active.
    QHash<QString, QStringList> segments;
    SqlRows rows = RunSql(db, QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i "
                                             "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                             "WHERE i.RDB$RELATION_NAME = ? AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
                                             "ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"),
                          {QLatin1String(ix.table)});
    while (rows.next())
        segments[rows.at(0).toString()] << rows.at(1).toString();
    QStringList wanted;
    for (const char *c : ix.columns)
        wanted << QLatin1String(c);
    QStringList names;
    // An index counts when its first columns equal the wanted ones in order, so a wider index with
    // the same leading columns also matches.
    for (auto it = segments.cbegin(); it != segments.cend(); ++it)
        if (it->mid(0, wanted.size()) == wanted)
            names << it.key();
    return names;
}

Db dbOf(const IndexDef &ix)
{
    // Finds the database that holds the index's table through the schema's table list.
    return FindTable(QLatin1String(ix.table))->db;
}

TEST(SchemaUpgrade, ColumnsLookedUpByTheThousandGetAnIndexWhereTheyHaveNone)
{
    // The cards and statements read one product's, client's or supplier's rows out of millions.
    const QStringList cards{QStringLiteral("ESTFIC (CODIGO, DATA)"), QStringLiteral("ESTFIC (CLIENTE, CAIXA)"),
                            QStringLiteral("HISTORICO.VALIDADE"), QStringLiteral("RECARQ.CODIGO"),
                            QStringLiteral("PAGFIC (CODIGO, DATA)"), QStringLiteral("SERVICO (CODIGO, CAIXA)"),
                            QStringLiteral("ESTFIC.ID"), QStringLiteral("RECARQ.CAIXABAIXA")};
    // Every card and statement lookup must be among the declared needed indexes.
    QStringList declared;
    for (const IndexDef &ix : NeededIndexes())
        declared << ix.label();
    for (const QString &label : cards)
        EXPECT_TRUE(declared.contains(label)) << label.toStdString();

    // New databases have them already, each once.
    auto fresh = TestDatabases::local(QStringLiteral("upgrade-index-new/"));
    // On new databases the upgrade of each database adds nothing, and each needed index has
    // exactly one match.
    for (const Db d : StartOrder)
        EXPECT_TRUE(RunStructureUpgrade(fresh->connections().db(d), d).added.isEmpty());
    for (const IndexDef &ix : NeededIndexes()) {
        SCOPED_TRACE(ix.label().toStdString());
        EXPECT_EQ(indexesLeadingWith(fresh->connections().db(dbOf(ix)), ix).size(), 1);
    }
    // A database made before the cards had theirs: the start-up adds them, once.
    for (const char *index : {"IX_ESTFIC_CODIGO_DATA", "IX_ESTFIC_CLIENTE_CAIXA", "IX_PAGFIC_CODIGO_DATA"})
        RunSql(fresh->main(), QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    RunSql(fresh->connections().db(Db::History), QStringLiteral("DROP INDEX IX_HISTORICO_VALIDADE"));
    // The upgrade of one database restores only that database's indexes. The main database gets
    // back its three, and the history database its one.
    EXPECT_EQ(RunStructureUpgrade(fresh->main()).added,
              (QStringList{QStringLiteral("ESTFIC (CODIGO, DATA) (índice)"), QStringLiteral("ESTFIC (CLIENTE, CAIXA) (índice)"),
                           QStringLiteral("PAGFIC (CODIGO, DATA) (índice)")}));
    EXPECT_EQ(RunStructureUpgrade(fresh->connections().db(Db::History), Db::History).added,
              QStringList{QStringLiteral("HISTORICO.VALIDADE (índice)")});
    for (const IndexDef &ix : NeededIndexes())
        EXPECT_FALSE(indexesLeadingWith(fresh->connections().db(dbOf(ix)), ix).isEmpty()) << ix.label().toStdString();
    fresh.reset();

    // An older database has no index on its cards at all: the start-up makes every one, once.
    OlderDatabases older;
    Connections c(QStringLiteral("upgrade-index/"));
    c.setTarget(older.target());
    ASSERT_FALSE(c.open(StartOrder).has_value());
    // The older databases have none of the needed indexes before their upgrade.
    for (const IndexDef &ix : NeededIndexes())
        EXPECT_TRUE(indexesLeadingWith(c.db(dbOf(ix)), ix).isEmpty()) << ix.label().toStdString();
    QStringList added;
    // All databases are upgraded in start order, and their added lists are gathered into one.
    for (const Db d : StartOrder)
        added << RunStructureUpgrade(c.db(d), d).added;
    for (const IndexDef &ix : NeededIndexes()) {
        SCOPED_TRACE(ix.label().toStdString());
        // AGENDA.DATA is served by the unique index of the slots the same upgrade makes.
        EXPECT_EQ(indexesLeadingWith(c.db(dbOf(ix)), ix).size(), 1);
        if (cards.contains(ix.label())) {
            EXPECT_TRUE(added.contains(ix.label() + QStringLiteral(" (índice)"))) << added.join(QLatin1Char('|')).toStdString();
            // Each card index made by the upgrade carries the name IndexName gives it.
            EXPECT_EQ(indexesLeadingWith(c.db(dbOf(ix)), ix), QStringList{IndexName(ix)});
        }
    }
    // A second pass over every database adds nothing.
    for (const Db d : StartOrder)
        EXPECT_TRUE(RunStructureUpgrade(c.db(d), d).added.isEmpty());
}

TEST_F(Schema, ANewInstallationKeepsEveryBusinessCodeUnique)
{
    for (const UniqueKeyDef &k : UniqueKeys()) {
        SCOPED_TRACE(k.table);
        // One "9" per key column; for a two-column key the values read 9,9.
        const QStringList nines(qsizetype(k.columns.size()), QStringLiteral("9"));
        const QString withId = QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, %3)")
                                   .arg(QLatin1String(k.table), k.columnList(), nines.join(QLatin1Char(',')));
        const QSqlDatabase db = conns().db(FindTable(QLatin1String(k.table))->db);
        // The first row with the key passes, and a second row with a new ID but the same key must
        // be refused.
        RunSql(db, withId, {AllocateId(conns(), QLatin1String(k.table))});
        EXPECT_THROW(RunSql(db, withId, {AllocateId(conns(), QLatin1String(k.table))}), DbError);
    }
}

TEST(SchemaUpgrade, FailureCarriesTheServersText)
{
    auto dbs = TestDatabases::local(QStringLiteral("upgrade-fail/"));
    // Without MESA the upgrade cannot add its columns. The DbError must carry the server's text
    // naming the table.
    RunSql(dbs->main(), QStringLiteral("DROP TABLE MESA"));
    try {
        RunStructureUpgrade(dbs->main());
        FAIL() << "the upgrade of a database without MESA must fail";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("MESA"))) << e.text().toStdString();
    }
}

TEST(DatabaseCreation, RefusesToTouchExistingDatabases)
{
    auto dbs = TestDatabases::local(QStringLiteral("twice/"));
    RunSql(dbs->main(), QStringLiteral("UPDATE EMPRESA SET CNPJ = '11.222.333/0001-44'"));
    // The connections are closed before the second creation and reopened afterwards to read the
    // data.
    dbs->connections().closeAll();
    try {
        CreateDatabases(dbs->target(), SeedOptions{});
        FAIL() << "a second creation must be refused";
    } catch (const DatabasesExist &e) {
        // All five existing databases are named in the refusal.
        EXPECT_EQ(e.names.size(), 5);
    }
    ASSERT_FALSE(dbs->connections().open(StartOrder).has_value());
    // The CNPJ written before the attempt and the single master user show that nothing was
    // overwritten.
    EXPECT_EQ(ValueOf(dbs->main(), QStringLiteral("SELECT CNPJ FROM EMPRESA")).toString(),
              QStringLiteral("11.222.333/0001-44"));
    EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("ZENTARO")), 1);
}

TEST(DatabaseCreation, OptionsTooWideForTheirColumnsAreRefusedBeforeAnythingIsMade)
{
    QTemporaryDir dir;
    ConnectionTarget t;
    t.localFolder = dir.path();
    SeedOptions seed;
    // A three-letter state is wider than its column, so ValidateSeed reports it.
    seed.companyState = QStringLiteral("SPX");
    EXPECT_FALSE(ValidateSeed(seed).isEmpty());
    EXPECT_THROW(CreateDatabases(t, seed), DbError);
    // The creation failed before any file was made in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
