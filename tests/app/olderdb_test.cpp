// Databases from an older installation: other character sets, wider columns, file names in
// capitals, plain passwords. The program works on them, changes nothing the operator did not
// change, and says clearly when it cannot.
#include "accountscreens.h"
#include "app/maintenancescreens.h"
#include "app/startup.h"
#include "app/usermaintenance.h"
#include "data/accounts.h"
#include "data/charsetconvert.h"
#include "data/passwords.h"
#include "data/upgrade.h"
#include "data/dbcheck.h"
#include "olderdb.h"
#include "data/tablewrite.h"
#include "platform/catalog.h"
#include "platform/sql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Used to compare raw column bytes read from the file with the single-byte encoding the older
// databases use.
QByteArray win1252(const QString &text)
{
    return text.toLatin1(); // the letters used here are the same in Latin-1 and the code page 1252
}

// Opens the workstation's connections the way the start-up does.
struct Workstation {
    // The hooks refuse local files and collect every notice and error in `told`, so a test can
    // assert on the outcome and print the messages when it is not Ready.
    explicit Workstation(const ConnectionTarget &target, const QString &name = QStringLiteral("older-ws/"))
        : connections(name)
    {
        StartHooks hooks;
        hooks.askUseLocalFiles = [](const QString &) { return false; };
        hooks.notify = [this](const QString &text) { told << text; };
        hooks.showError = [this](const QString &text) { told << text; };
        outcome = ConnectAtStart(connections, target, hooks);
        session.connections = &connections;
    }
    Connections connections;
    StartOutcome outcome;
    QStringList told;
    Session session;
};

} // namespace

TEST(OlderDatabases, Win1252LoginAccentsAndUntouchedRows)
{
    OlderDatabases older;
    Workstation ws(older.target());
    ASSERT_EQ(ws.outcome, StartOutcome::Ready) << ws.told.join(QLatin1Char('|')).toStdString();

    // The accented user logs in with the plain password, typed in small letters.
    const auto in = SignIn(ws.connections, QStringLiteral("josé"), QStringLiteral("açaí1"));
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->account.name, AccentedUser);
    EXPECT_EQ(in->company.CompanyName, OlderCompany);
    EXPECT_EQ(in->company.CompanyAddress, OlderAddress);
    EXPECT_TRUE(SignIn(ws.connections, QStringLiteral("JOSÉ"), QStringLiteral("AÇAÍ1")).has_value()); // now by hash

    // The company screen opened and left writes nothing; one edited field is all it writes.
    ws.session.company = in->company;
    // A row that gets rewritten gets a new RDB$RECORD_VERSION, so an equal value shows the screen
    // wrote nothing.
    const auto version = [&ws] {
        return ValueOf(ws.session.main(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM EMPRESA")).toLongLong();
    };
    const qint64 untouched = version();
    {
        MessageBoxes boxes;
        CompanyDialog dialog(ws.session);
        dialog.show();
        QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(version(), untouched);
    // The address bytes are read before the edit, to prove that changing only the city leaves them
    // as they were.
    const QByteArray addressBefore = older.storedBytes(Db::Main, QStringLiteral("EMPRESA"), QStringLiteral("ENDERECO"));
    EXPECT_EQ(addressBefore, win1252(OlderAddress));
    {
        CompanyDialog dialog(ws.session);
        dialog.show();
        TypeInto(dialog.field(CompanyDialog::City), QStringLiteral("ribeirão preto"));
        QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    // The workstation's connections are closed before storedBytes reads the columns.
    ws.connections.closeAll();
    // The edited city is stored in capitals, in the same single-byte encoding as the untouched
    // address.
    EXPECT_EQ(older.storedBytes(Db::Main, QStringLiteral("EMPRESA"), QStringLiteral("CIDADE")),
              win1252(QStringLiteral("RIBEIRÃO PRETO")));
    EXPECT_EQ(older.storedBytes(Db::Main, QStringLiteral("EMPRESA"), QStringLiteral("ENDERECO")), addressBefore);
}

TEST(OlderDatabases, RawBytesStopTheStartUntilConvertedThenEveryLetterIsKept)
{
    OlderDatabases older(OlderStyle{QStringLiteral("NONE"), {}, false});
    EXPECT_EQ(older.storedBytes(Db::Main, QStringLiteral("ZENTARO"), QStringLiteral("NOME"), QStringLiteral("ID = 2")),
              win1252(AccentedUser));
    {
        Workstation ws(older.target());
        // Raw text stops the start: one message naming the conversion command, and EndProgram.
        EXPECT_EQ(ws.outcome, StartOutcome::EndProgram);
        ASSERT_EQ(ws.told.size(), 1);
        EXPECT_TRUE(ws.told.first().contains(QStringLiteral("orlena-admin convert --folder"))) << ws.told.first().toStdString();
        // Nothing was changed on a database the program refused.
        EXPECT_FALSE(CatalogOf(ws.connections.db(Db::Main)).column(QStringLiteral("MESA"), QStringLiteral("RETORNO")));
    }
    // Text an earlier version of this program wrote as UTF-8 next to the Windows bytes.
    older.run(Db::Main, QStringLiteral("UPDATE ZENTARO SET NOME = CAST(CAST('MÁRCIA' AS VARCHAR(15) CHARACTER SET UTF8) "
                                       "AS VARCHAR(60) CHARACTER SET OCTETS) WHERE ID = 1"));
    {
        // The conversion runs over connections of its own, opened in StartOrder, and converts each
        // of the databases.
        Connections c(QStringLiteral("convert/"));
        c.setTarget(older.target());
        ASSERT_FALSE(c.open(StartOrder).has_value());
        for (Db d : AllDatabases)
            ConvertRawText(c.db(d));
        // Converting again reports no columns, so a repeated run changes nothing.
        EXPECT_TRUE(ConvertRawText(c.db(Db::Main)).columns.isEmpty()); // a second run has nothing to do
    }
    Workstation ws(older.target(), QStringLiteral("older-ws2/"));
    ASSERT_EQ(ws.outcome, StartOutcome::Ready) << ws.told.join(QLatin1Char('|')).toStdString();
    const auto in = SignIn(ws.connections, QStringLiteral("josé"), QStringLiteral("açaí1"));
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->company.CompanyName, OlderCompany);
    EXPECT_EQ(in->company.CompanyCity, OlderCity);
    // Both the single-byte name and the UTF-8 one read back correctly after the conversion.
    EXPECT_EQ(ValueOf(ws.session.main(), QStringLiteral("SELECT NOME FROM ZENTARO WHERE ID = 1")).toString(),
              QStringLiteral("MÁRCIA"));
    EXPECT_EQ(CatalogOf(ws.session.main()).defaultCharset(), QStringLiteral("UTF8"));
    ws.connections.closeAll();
    // After conversion the company name is held as UTF-8 bytes.
    EXPECT_EQ(older.storedBytes(Db::Main, QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")), OlderCompany.toUtf8());
}

TEST(OlderDatabases, AWiderColumnIsShownWholeAndNotCut)
{
    // The company name column is widened to 60 and the city column narrowed to 10, so field limits
    // must come from the database and not from the definition.
    OlderDatabases older(OlderStyle{QStringLiteral("WIN1252"), {{QStringLiteral("EMPRESA.EMPRESA"), 60},
                                                                 {QStringLiteral("EMPRESA.CIDADE"), 10}},
                                    true});
    const QString longName = QStringLiteral("SALÃO DE BELEZA E ESTÉTICA DA ANA MARIA & FILHAS"); // over 40
    ASSERT_GT(longName.size(), 40);
    older.run(Db::Main, QStringLiteral("UPDATE EMPRESA SET EMPRESA = '%1', CIDADE = 'CAMPINAS'").arg(longName));
    ASSERT_TRUE(older.file(Db::Agenda).endsWith(QStringLiteral("AGENDA22.FDB")));

    Workstation ws(older.target()); // the file names in capitals are found
    ASSERT_EQ(ws.outcome, StartOutcome::Ready) << ws.told.join(QLatin1Char('|')).toStdString();
    ws.session.company = LoadCompanyValues(ws.session.main());
    {
        CompanyDialog dialog(ws.session);
        dialog.show();
        EXPECT_EQ(dialog.field(CompanyDialog::Name)->text(), longName);
        // maxLength follows the real column: 60 for the name, 10 for the city.
        EXPECT_EQ(dialog.field(CompanyDialog::Name)->maxLength(), 60);
        EXPECT_EQ(dialog.field(CompanyDialog::City)->maxLength(), 10); // narrower than the definition's 20
        TypeInto(dialog.field(CompanyDialog::Cnpj), QStringLiteral("99.999.999/0001-99"));
        QTest::mouseClick(dialog.returnButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    const CompanyValues stored = LoadCompanyValues(ws.session.main());
    EXPECT_EQ(stored.CompanyName, longName);
    EXPECT_EQ(stored.CompanyCnpj, QStringLiteral("99.999.999/0001-99"));

    // A value longer than its column is refused with the field named; nothing is cut.
    try {
        // "RIBEIRÃO PRETO" has 14 letters, over the 10 the column allows. UpdateRows throws
        // ValueTooLong naming the column and its width, and sends nothing.
        UpdateRows(ws.session.main(), QStringLiteral("EMPRESA"), {{"CIDADE", QStringLiteral("RIBEIRÃO PRETO")}}, {});
        FAIL() << "a value longer than its column was sent";
    } catch (const ValueTooLong &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("CIDADE"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("10")));
    }
    // The city keeps its earlier value, so no cut version was written.
    EXPECT_EQ(LoadCompanyValues(ws.session.main()).CompanyCity, QStringLiteral("CAMPINAS"));
}

TEST(OlderDatabases, UserScreenConfirmedWithoutEditsWritesNothing)
{
    OlderDatabases older;
    Workstation ws(older.target());
    ASSERT_EQ(ws.outcome, StartOutcome::Ready);
    const auto version = [&ws] {
        return ValueOf(ws.session.main(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM ZENTARO WHERE ID = 2")).toLongLong();
    };
    const qint64 before = version();
    {
        UserMaintenanceDialog dialog(ws.session);
        dialog.show();
        // Down selects the next account, which the following ASSERT shows is the accented user.
        QTest::keyClick(dialog.accountList(), Qt::Key_Down);
        ASSERT_EQ(dialog.nameEdit()->text(), AccentedUser);
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    }
    // Confirming with no edits leaves the row's record version unchanged.
    EXPECT_EQ(version(), before);
    // The plain password still works: nothing touched it.
    EXPECT_TRUE(FindAccount(ws.connections, AccentedUser, AccentedPassword).has_value());
}

TEST(OlderDatabases, TheFirstStartHashesEveryPlainPasswordUsedOrNot)
{
    OlderDatabases older;
    Workstation ws(older.target());
    ASSERT_EQ(ws.outcome, StartOutcome::Ready) << ws.told.join(QLatin1Char('|')).toStdString();
    // Nobody has logged in: still no account keeps its password readable.
    const struct {
        int id;
        QString password;
    } accounts[] = {{1, PlainPassword}, {2, AccentedPassword}};
    // Both accounts are checked, including one nobody has signed in with.
    for (const auto &a : accounts) {
        SCOPED_TRACE(a.id);
        const QString hash =
            ValueOf(ws.session.main(), QStringLiteral("SELECT SENHAHASH FROM ZENTARO WHERE ID = ?"), {a.id}).toString();
        EXPECT_TRUE(VerifyPassword(hash, a.password));
        // A hash still verifies with leading spaces and the password in small letters.
        EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("  ") + a.password.toLower())); // trimmed, any letter case
        EXPECT_TRUE(OlderVersionsRefuse(
            ValueOf(ws.session.main(), QStringLiteral("SELECT SENHA FROM ZENTARO WHERE ID = ?"), {a.id}).toString()));
    }
    EXPECT_TRUE(SignIn(ws.connections, AccentedUser, AccentedPassword).has_value());
    // Each account verifies only against its own password.
    EXPECT_FALSE(SignIn(ws.connections, AccentedUser, PlainPassword).has_value());
    // A second start finds nothing left to hash.
    Workstation again(older.target(), QStringLiteral("older-ws3/"));
    ASSERT_EQ(again.outcome, StartOutcome::Ready);
    // The second start left nothing to hash, so running the upgrade again reports 0.
    EXPECT_EQ(RunStructureUpgrade(again.connections.db(Db::Main)).passwordsHashed, 0);
}

TEST(OlderDatabases, TheConversionTakesAnyTableNameAndWaitsForEveryoneElseToLeave)
{
    OlderDatabases older(OlderStyle{QStringLiteral("NONE"), {}, false});
    // A table of the salon's own, named the way only quotes allow, with a reserved word for a
    // column and an index over it.
    older.run(Db::Main, QStringLiteral("CREATE TABLE \"Ordem Antiga\" (\"DATE\" VARCHAR(20), \"nome\" VARCHAR(30))"));
    older.run(Db::Main, QStringLiteral("CREATE INDEX \"indice da data\" ON \"Ordem Antiga\" (\"DATE\")"));
    older.run(Db::Main, QStringLiteral("INSERT INTO \"Ordem Antiga\" VALUES ('2024-01-02', 'SÃO PAULO')"));

    Connections c(QStringLiteral("convert-q/"));
    c.setTarget(older.target());
    ASSERT_FALSE(c.open(StartOrder).has_value());
    // The table's columns, and those of them still without a character set: "2 2" as made.
    const auto columns = [&c]() -> QString {
        SqlRows rows = RunSql(c.db(Db::Main),
                              QStringLiteral("SELECT COUNT(*) AS TODAS, SUM(IIF(COALESCE(f.RDB$CHARACTER_SET_ID, 0) = 0, 1, 0)) "
                                             "AS SEM_CONJUNTO FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                                             "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = 'Ordem Antiga'"));
        rows.next();
        return rows.text("TODAS") + QLatin1Char(' ') + rows.text("SEM_CONJUNTO");
    };
    ASSERT_EQ(columns(), QStringLiteral("2 2"));
    {
        // Another desk still has the main database open: refused, nothing changed.
        Connections desk(QStringLiteral("still-open/"));
        desk.setTarget(older.target());
        ASSERT_FALSE(desk.open(StartOrder).has_value());
        // With another desk attached, the conversion throws asking for every station to close, and
        // the columns stay "2 2".
        try {
            ConvertRawText(c.db(Db::Main));
            ADD_FAILURE() << "converted while another desk was attached";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Feche o programa em todas as estações"))) << e.text().toStdString();
        }
        EXPECT_EQ(columns(), QStringLiteral("2 2"));
        desk.closeAll();
    }
    // After the desk closes, the same call converts both quoted columns. They are reported as
    // "table.column" with the names as quoted.
    const ConvertResult r = ConvertRawText(c.db(Db::Main));
    EXPECT_TRUE(r.columns.contains(QStringLiteral("Ordem Antiga.DATE")));
    EXPECT_TRUE(r.columns.contains(QStringLiteral("Ordem Antiga.nome")));
    EXPECT_EQ(ValueOf(c.db(Db::Main), QStringLiteral("SELECT \"nome\" FROM \"Ordem Antiga\" WHERE \"DATE\" = '2024-01-02'"))
                  .toString(),
              QStringLiteral("SÃO PAULO"));
    // The index over the reserved-word column still covers DATE after its column changed.
    EXPECT_EQ(ValueOf(c.db(Db::Main), QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS "
                                                      "WHERE RDB$INDEX_NAME = 'indice da data' AND RDB$FIELD_NAME = 'DATE'"))
                  .toInt(),
              1);
    EXPECT_TRUE(ConvertRawText(c.db(Db::Main)).columns.isEmpty());
}
