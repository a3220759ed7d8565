// The check a technician runs on existing databases before pointing workstations at them.
#include "data/dbcheck.h"
#include "dbfixture.h"
#include "olderdb.h"
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {
// Returns the texts of the findings whose blocks flag equals blocking, so a test can judge
// blocking problems and plain notes separately.
QStringList texts(const CheckReport &r, bool blocking)
{
    QStringList out;
    for (const CheckFinding &f : r.findings)
        if (f.blocks == blocking)
            out << f.text;
    return out;
}
// Matches on substrings, so an expectation can name only the stable start of a message.
bool anyContains(const QStringList &list, const QString &part)
{
    for (const QString &s : list)
        if (s.contains(part))
            return true;
    return false;
}
} // namespace

TEST(DatabaseCheck, ANewInstallationHasNothingToReport)
{
    auto dbs = TestDatabases::local(QStringLiteral("check-new/"));
    const CheckReport r = CheckDatabases(dbs->connections());
    // On failure, both the blocking texts and the notes are printed to show what a fresh
    // installation reported.
    EXPECT_TRUE(r.findings.isEmpty()) << texts(r, true).join(QLatin1Char('\n')).toStdString()
                                      << texts(r, false).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.workable());
}

TEST(DatabaseCheck, ReportsEachDifferenceAndWhetherTheProgramCanWork)
{
    // The older databases use the WIN1252 character set, and CLIENTES.NOME and VENDEDOR.NOME have
    // widths of 60 and 20.
    OlderDatabases older(OlderStyle{QStringLiteral("WIN1252"), {{QStringLiteral("CLIENTES.NOME"), 60},
                                                                 {QStringLiteral("VENDEDOR.NOME"), 20}},
                                    false});
    Connections c(QStringLiteral("check-older/"));
    c.setTarget(older.target());
    // open returns an error only when it fails, so an empty optional means all the databases
    // opened.
    ASSERT_FALSE(c.open(StartOrder).has_value());

    // An older installation as it comes: only what the program handles itself differs.
    CheckReport r = CheckDatabases(c);
    // In an untouched older installation, the missing hash column, the missing log table with its
    // trigger and generator, and the differing name widths are reported only as notes, and the
    // check still counts as workable.
    EXPECT_TRUE(r.workable()) << texts(r, true).join(QLatin1Char('\n')).toStdString();
    const QStringList notes = texts(r, false);
    EXPECT_TRUE(anyContains(notes, QStringLiteral("ZENTARO.SENHAHASH"))) << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyContains(notes, QStringLiteral("MESA.RETORNO")));
    EXPECT_TRUE(anyContains(notes, QStringLiteral("Tabela CLIENTES_MUDANCA não existe; o programa a cria ao iniciar")));
    EXPECT_TRUE(anyContains(notes, QStringLiteral("Gatilho CLIENTES_REGISTRA_MUDANCA não existe; o programa o cria")));
    EXPECT_TRUE(anyContains(notes, QStringLiteral("Gerador CLIENTES_MUDANCA_LIMPEZA não existe; o programa o cria")));
    // The note gives the stored width and then the expected one, here 60 against 40.
    EXPECT_TRUE(anyContains(notes, QStringLiteral("CLIENTES.NOME tem 60 caracteres (40")));
    EXPECT_TRUE(anyContains(notes, QStringLiteral("VENDEDOR.NOME tem 20 caracteres (30")));

    // Each following statement breaks one thing that the program cannot repair itself: a table, a
    // column, a column type, a generator, the rows of GeraID, and a repeated client code.
    const QSqlDatabase main = c.db(Db::Main);
    RunSql(main, QStringLiteral("DROP TABLE TIPBAIXA"));
    RunSql(main, QStringLiteral("ALTER TABLE CLIENTES DROP EMAIL"));
    RunSql(main, QStringLiteral("ALTER TABLE FORNECEDOR ALTER COLUMN CODIGO TYPE VARCHAR(12)"));
    RunSql(main, QStringLiteral("DROP GENERATOR KITPROD"));
    // GeraID is emptied in the history database, which the report shows as 0 rows.
    RunSql(c.db(Db::History), QStringLiteral("DELETE FROM GeraID"));
    RunSql(main, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 7, 'ANA')"));
    RunSql(main, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 7, 'BIA')"));
    r = CheckDatabases(c);
    // Any one blocking finding makes the report unworkable.
    EXPECT_FALSE(r.workable());
    const QStringList blocking = texts(r, true);
    for (const char *expected : {"Tabela TIPBAIXA não existe", "Coluna CLIENTES.EMAIL não existe",
                                 "Coluna FORNECEDOR.CODIGO é VARCHAR(12); o programa espera INTEGER",
                                 "Gerador KITPROD não existe", "GERAID tem 0 linha(s)"})
        EXPECT_TRUE(anyContains(blocking, QString::fromUtf8(expected)))
            << expected << "\n" << blocking.join(QLatin1Char('\n')).toStdString();
    // Two clients sharing code 7 produce a note, not a blocking finding.
    EXPECT_TRUE(anyContains(texts(r, false), QStringLiteral("CLIENTES.CODIGO repete os códigos 7")));
}

TEST(DatabaseCheck, TextWithoutCharacterSetBlocksAndNamesTheRemedy)
{
    // With no character set on the text columns, the report blocks. The blocking text names the
    // affected column and the conversion command to run.
    OlderDatabases older(OlderStyle{QStringLiteral("NONE"), {}, false});
    Connections c(QStringLiteral("check-none/"));
    c.setTarget(older.target());
    ASSERT_FALSE(c.open(StartOrder).has_value());
    const CheckReport r = CheckDatabases(c);
    EXPECT_FALSE(r.workable());
    EXPECT_TRUE(anyContains(texts(r, true), QStringLiteral("orlena-admin convert")));
    EXPECT_TRUE(anyContains(texts(r, true), QStringLiteral("CLIENTES.NOME")));
}
