// Talking SQL: failures the server reports while rows are fetched reach the caller, columns are
// read and written by name, several rows are written all or nothing.
#include "data/accounts.h"
#include "data/coded.h"
#include "data/identity.h"
#include "data/session.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "dbfixture.h"
#include "platform/catalog.h"
#include "platform/sql.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

class Sql : public LocalDbTest {};

TEST_F(Sql, FailuresReportedWhileFetchingAreErrorsNotTheEndOfTheRows)
{
    struct Case {
        const char *what;
        const char *sql;
        QVariantList values;
    };
    const Case cases[] = {
        {"division by zero", "SELECT 1 / 0 AS X FROM RDB$DATABASE", {}},
        {"bad cast", "SELECT CAST('abc' AS INTEGER) AS X FROM RDB$DATABASE", {}},
        {"value too long for its parameter", "SELECT CAST(? AS VARCHAR(3)) AS X FROM RDB$DATABASE",
         {QStringLiteral("ABCDEF")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(
            {
                SqlRows rows = RunSql(mainDb(), QLatin1String(c.sql), c.values);
                while (rows.next()) {
                }
            },
            DbError);
        EXPECT_THROW(SqlValue(mainDb(), QLatin1String(c.sql), c.values), DbError);
    }
    // A statement with no row is told apart from one whose value is NULL.
    EXPECT_FALSE(SqlValue(mainDb(), QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0")).has_value());
    const auto null = SqlValue(mainDb(), QStringLiteral("SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"));
    ASSERT_TRUE(null.has_value());
    EXPECT_TRUE(null->isNull());
}

TEST_F(Sql, ColumnsAreReadByNameInAnyLetterCase)
{
    InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", 7}, {"CODIGO", 3}, {"NOME", QStringLiteral("CABELO")}});
    SqlRows rows = RunSql(mainDb(), QStringLiteral("SELECT NOME, CODIGO AS cod FROM TIPOS"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text("NOME"), QStringLiteral("CABELO"));
    EXPECT_EQ(rows.value(QStringLiteral("nome")).toString(), QStringLiteral("CABELO"));
    EXPECT_EQ(rows.integer("COD"), 3);
    EXPECT_THROW(rows.value("ID"), std::logic_error); // not in the result
    EXPECT_FALSE(rows.next());
}

TEST_F(Sql, RowsAreFoundByCodeTheFirstRecordedWinningAcrossSeveralLists)
{
    // Even codes 2 to 12000, each once; code 4 again later; code 13 twice, the lower ID stored
    // last; a negative code and a text with accents.
    RunSql(mainDb(), QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                                    "WHILE (i <= 6000) DO BEGIN "
                                    "INSERT INTO VALES (ID, CODIGO, HISTORICO) VALUES (:i, :i * 2, 'V' || :i); "
                                    "i = i + 1; END END"));
    InsertRow(mainDb(), QStringLiteral("VALES"), {{"ID", 7001}, {"CODIGO", 4}, {"HISTORICO", QStringLiteral("DEPOIS")}});
    InsertRow(mainDb(), QStringLiteral("VALES"), {{"ID", 8000}, {"CODIGO", 13}, {"HISTORICO", QStringLiteral("B")}});
    InsertRow(mainDb(), QStringLiteral("VALES"), {{"ID", 7999}, {"CODIGO", 13}, {"HISTORICO", QStringLiteral("A")}});
    InsertRow(mainDb(), QStringLiteral("VALES"), {{"ID", 7002}, {"CODIGO", -6}, {"HISTORICO", QStringLiteral("AÇÃO")}});

    QList<int> codes{-6, 0};
    for (int c = 1; c <= 12001; ++c)
        codes << c;
    QHash<int, QString> found;
    int rows = 0;
    ForEachRowByCode(mainDb(), QStringLiteral("VALES"), QStringLiteral("CODIGO"), {QStringLiteral("HISTORICO")}, codes,
                     [&](SqlRows &row) {
                         found.insert(row.integer("CODIGO"), row.text("HISTORICO"));
                         ++rows;
                     });
    EXPECT_EQ(rows, 6002); // one row per code found, however many rows share it
    EXPECT_EQ(found.size(), 6002);
    EXPECT_EQ(found.value(2), QStringLiteral("V1"));
    EXPECT_EQ(found.value(4), QStringLiteral("V2"));
    EXPECT_EQ(found.value(12000), QStringLiteral("V6000"));
    EXPECT_EQ(found.value(13), QStringLiteral("A"));
    EXPECT_EQ(found.value(-6), QStringLiteral("AÇÃO"));
    EXPECT_FALSE(found.contains(0));
    EXPECT_FALSE(found.contains(12001));
    EXPECT_GT(CodeLists(codes).size(), 1);
}

TEST_F(Sql, WritesByNameAreCheckedAgainstTheTableDefinitions)
{
    InsertRow(mainDb(), QStringLiteral("tipos"), {{"ID", 1}, {"codigo", 1}, {"NOME", QStringLiteral("O'HARA; --")}});
    InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", 2}, {"CODIGO", 2}, {"NOME", QStringLiteral("UNHAS")}});
    EXPECT_EQ(UpdateRows(mainDb(), QStringLiteral("TIPOS"), {{"VALOR", 12.5}}, {{"CODIGO", 1}}), 1);
    EXPECT_EQ(UpdateRows(mainDb(), QStringLiteral("TIPOS"), {{"VALOR", 1.0}}, {{"CODIGO", 99}}), 0);
    EXPECT_EQ(UpdateRows(mainDb(), QStringLiteral("TIPOS"), {}, {{"CODIGO", 1}}), 0); // nothing to set: nothing sent
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT NOME FROM TIPOS WHERE VALOR = 12.5")).toString(),
              QStringLiteral("O'HARA; --"));

    // Names the schema does not know never reach the server.
    EXPECT_THROW(InsertRow(mainDb(), QStringLiteral("TIPOS; DROP TABLE TIPOS"), {{"ID", 3}}), std::logic_error);
    EXPECT_THROW(UpdateRows(mainDb(), QStringLiteral("TIPOS"), {{"NOME = 'X', CODIGO", 1}}, {{"ID", 1}}),
                 std::logic_error);
    EXPECT_THROW(DeleteRows(mainDb(), QStringLiteral("TIPOS"), {}), std::logic_error); // never every row
    EXPECT_EQ(DeleteRows(mainDb(), QStringLiteral("TIPOS"), {{"ID", 2}}), 1);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("TIPOS")), 1);
}

TEST_F(Sql, TextBlobsTakeAnyLengthAndAChangeToAGoneRowIsAFailure)
{
    // Widths apply to text columns; a text blob (the materials memo) has none.
    EXPECT_EQ(TextWidth(mainDb(), QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), 5), 30);
    EXPECT_EQ(TextWidth(mainDb(), QStringLiteral("VENDEDOR"), QStringLiteral("MATERIAIS"), 0), 0);
    EXPECT_EQ(TextWidth(mainDb(), QStringLiteral("VENDEDOR"), QStringLiteral("SALARIO"), 0), 0);
    const QString materials = QString(5000, QLatin1Char('x'));
    const CodedTable staff{"VENDEDOR", "CODIGO"};
    CreateWithCode(conns(), staff, 1, {{"MATERIAIS", materials}});
    EXPECT_EQ(QString::fromUtf8(ValueOf(mainDb(), QStringLiteral("SELECT MATERIAIS FROM VENDEDOR")).toByteArray()), materials);

    // Changing a row that another desk deleted is no success with nothing written.
    const ColumnValues loaded{{"NOME", QVariant()}};
    EXPECT_EQ(SaveChangesByCode(mainDb(), staff, 1, loaded, {{"NOME", QStringLiteral("ANA")}}), 1);
    EXPECT_EQ(SaveChangesByCode(mainDb(), staff, 1, loaded, {{"NOME", QVariant()}}), 0); // nothing changed
    DeleteByCode(mainDb(), staff, 1);
    EXPECT_THROW(SaveChangesByCode(mainDb(), staff, 1, loaded, {{"NOME", QStringLiteral("ANA")}}), DbError);
}

TEST_F(Sql, AnUpdateConflictRunsTheWholeTransactionAgain)
{
    InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", 1}, {"CODIGO", 1}, {"VALOR", 10.0}});
    Connections other(QStringLiteral("other-desk/"));
    other.setTarget(dbs().target());
    ASSERT_FALSE(other.open(StartOrder).has_value());

    int attempts = 0;
    RunInTransaction(mainDb(), [&](const QSqlDatabase &db) {
        ++attempts;
        // This transaction's snapshot is taken; another desk then changes the row and commits.
        const double seen = ValueOf(db, QStringLiteral("SELECT VALOR FROM TIPOS WHERE ID = 1")).toDouble();
        if (attempts == 1)
            RunSql(other.db(Db::Main), QStringLiteral("UPDATE TIPOS SET VALOR = VALOR + 5 WHERE ID = 1"));
        RunSql(db, QStringLiteral("UPDATE TIPOS SET VALOR = ? WHERE ID = 1"), {seen + 1});
    });
    EXPECT_EQ(attempts, 2);
    // The second run saw the other desk's 15 and added to it: nothing was lost.
    EXPECT_DOUBLE_EQ(ValueOf(mainDb(), QStringLiteral("SELECT VALOR FROM TIPOS WHERE ID = 1")).toDouble(), 16.0);
}

TEST_F(Sql, ALostConnectionIsToldAsSuch)
{
    Connections desk(QStringLiteral("lost-desk/"));
    desk.setTarget(dbs().target());
    ASSERT_FALSE(desk.open(StartOrder).has_value());
    const int attachment =
        ValueOf(desk.db(Db::Main), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
    // Another attachment ends this one, as a server restart or a broken network would.
    RunSql(mainDb(), QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {attachment});
    try {
        RunSql(desk.db(Db::Main), QStringLiteral("SELECT COUNT(*) FROM TIPOS"));
        FAIL() << "the statement ran over a lost connection";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.nativeCode() << " " << e.text().toStdString();
    }
    Connections never(QStringLiteral("never-open/"));
    try {
        RunSql(never.db(Db::Main), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        FAIL() << "a statement ran without a connection";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost());
    }
}

TEST(LostConnection, WhileTheDatabaseIsStillAwayEveryActFailsAndOnceItIsBackTheNextWorks)
{
    auto dbs = TestDatabases::local(QStringLiteral("away/"));
    Connections desk(QStringLiteral("away-desk/"));
    desk.setTarget(dbs->target());
    ASSERT_FALSE(desk.open(StartOrder).has_value());
    int notices = 0;
    desk.setRestoredNotice([&notices](const QString &) { ++notices; });
    DropAttachments(desk, dbs->connections());
    // The main database cannot be reached for now (as a server that is still starting). The
    // engine would find the file by its name while another attachment of this process held it.
    dbs->connections().closeAll();
    const QString file = desk.target().location(Db::Main).path;
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".fora")));
    const auto act = [&desk] { return ValueOf(desk.db(Db::Main), QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(); };
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            act();
            ADD_FAILURE() << "an act ran without its database";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
        }
        EXPECT_TRUE(desk.lost());
        QThread::msleep(2100); // the next try is a new act
    }
    EXPECT_EQ(notices, 0);
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".fora"), file));
    QThread::msleep(2100);
    EXPECT_EQ(act(), 0);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(desk.lost());
}

// Each caller that reads rows reports a read that fails half-way instead of taking it for
// fewer rows: databases of their own, since the broken table stays broken.
TEST(ReadFailures, EveryCallerReportsThem)
{
    struct Case {
        const char *table;
        Db db;
        int goodRows;
        std::function<void(Connections &)> call;
    };
    const Case cases[] = {
        {"GeraID", Db::Main, 0, [](Connections &c) { AllocateId(c, QStringLiteral("CLIENTES")); }},
        {"ZENTARO", Db::Main, 1,
         [](Connections &c) { FindAccount(c, QStringLiteral("ADMIN"), QStringLiteral("SENHA1")); }},
        {"ZENTARO", Db::Main, 1, [](Connections &c) { ListAccounts(c.db(Db::Main)); }},
        {"EMPRESA", Db::Main, 0, [](Connections &c) { LoadCompanyValues(c.db(Db::Main)); }},
        {"EMPRESA", Db::Main, 0,
         [](Connections &c) { SignIn(c, QStringLiteral("ADMIN"), QStringLiteral("SENHA1")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        auto dbs = TestDatabases::local(QStringLiteral("reads/"));
        if (qstrcmp(c.table, "GeraID") == 0) {
            // GeraID is no table of the schema: a procedure of the same name fails when fetched.
            RunSql(dbs->main(), QStringLiteral("CREATE EXCEPTION TESTE_LEITURA '%1'").arg(BrokenReadText));
            RunSql(dbs->main(), QStringLiteral("DROP TABLE GeraID"));
            RunSql(dbs->main(), QStringLiteral("CREATE PROCEDURE GeraID RETURNS (LINHA INTEGER) AS BEGIN "
                                               "EXCEPTION TESTE_LEITURA; SUSPEND; END"));
        } else {
            BreakReads(dbs->connections().db(c.db), QLatin1String(c.table), c.goodRows);
        }
        try {
            c.call(dbs->connections());
            ADD_FAILURE() << "the failed read went unnoticed";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains(BrokenReadText)) << e.text().toStdString();
        }
    }
}

TEST(ReadFailures, AWalkThatFailsInsideATransactionStoresNothing)
{
    auto dbs = TestDatabases::local(QStringLiteral("reads-tx/"));
    BreakReads(dbs->main(), QStringLiteral("FORNECEDOR"), 2);
    int copied = 0;
    EXPECT_THROW(RunInTransaction(dbs->main(),
                                  [&](const QSqlDatabase &db) {
                                      SqlRows rows = RunSql(db, QStringLiteral("SELECT CODIGO FROM FORNECEDOR"));
                                      while (rows.next()) {
                                          InsertRow(db, QStringLiteral("TIPOS"),
                                                    {{"ID", rows.integer("CODIGO")}, {"CODIGO", rows.integer("CODIGO")}});
                                          ++copied;
                                      }
                                  }),
                 DbError);
    EXPECT_EQ(copied, 2); // two rows had come through before the failure
    EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("TIPOS")), 0);
}
