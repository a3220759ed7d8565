// A client's account on a real database: statements with their running balances worked out by
// hand, manual entries with the release of held commissions, refusals that store nothing, and
// the deletion of an entry.
#include "finance/receivables.h"
#include "data/audit.h"
#include "adminrun.h"
#include "dbfixture.h"
#include "statementlines.h"

#include <QFile>
#include <QTemporaryDir>
#include "platform/sql.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Expected amounts are built from whole cents, so M(5000) is 50.00.
Money M(qint64 cents) { return Money::FromCents(cents); }

// Each test starts with clients 7 and 8 and the cash number set to 5. Confirmed credits record
// that number as CAIXABAIXA, and released commissions take it as CAIXA.
class Receivables : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 7}, {"NOME", QStringLiteral("MARIA")}});
        insert(QStringLiteral("CLIENTES"), {{"CODIGO", 8}, {"NOME", QStringLiteral("JOANA")}});
        setCash(5);
    }
    // This sets CAIXA on every CONTCAIXA row. Setting 0 makes ConfirmEntry refuse with the
    // cash-must-be-open text.
    static void setCash(int session) { RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?"), {session}); }
    // A title as the closing writes it.
    static void counterTitle(const char *duplicata, int client, const QDate &day, bool settled, double value)
    {
        // NOME is always MARIA whatever the client, and the due date is the issue day. A settled
        // title also gets BAIXA on that same day.
        ColumnValues row{{"DUPLICATA", QLatin1String(duplicata)}, {"CODIGO", client}, {"NOME", QStringLiteral("MARIA")},
                         {"EMISSAO", day}, {"VENCIMENTO", day}, {"CAIXA", 4}, {"VALOR", value}};
        if (settled)
            row << ColumnValue{"BAIXA", day};
        insert(QStringLiteral("RECARQ"), row);
    }
    static EntryInput entry(const char *date, const char *dc, const char *value, const char *history = "PAGTO")
    {
        // The fields go in order client, date, comanda, history, debit or credit, lv and value,
        // here for client 7 with no comanda and lv N.
        return {QStringLiteral("7"), QLatin1String(date), QString(), QLatin1String(history), QLatin1String(dc),
                QStringLiteral("N"), QLatin1String(value)};
    }
    static int commission(int controle, int tipo)
    {
        // This adds a held 30.00 commission in cash 4 and returns its ID as the largest one in
        // SERVICO.
        insert(QStringLiteral("SERVICO"), {{"CONTROLE", controle}, {"TIPO", tipo}, {"VALOR", 30.0}, {"CAIXA", 4}});
        return ValueOf(mainDb(), QStringLiteral("SELECT MAX(ID) FROM SERVICO")).toInt();
    }
    static QString serviceState(int id)
    {
        // A row reads back as TIPO/CAIXA, so a held row in cash 4 reads 7/4.
        return ValueOf(mainDb(), QStringLiteral("SELECT TIPO || '/' || CAIXA FROM SERVICO WHERE ID = ?"), {id}).toString();
    }
    // A salon's month: a title settled at once, an open one, a manual credit typed before a
    // manual debit dated earlier.
    void month()
    {
        counterTitle("01-000010", 7, QDate(2026, 3, 1), true, 70.0);
        counterTitle("03-000011", 7, QDate(2026, 3, 2), false, 50.0);
        // The credit is confirmed before the debit dated a day earlier, so the statements below
        // show that lines follow date order, not the order they were stored in.
        ConfirmEntry(conns(), entry("05/03/26", "C", "20,00"));
        ConfirmEntry(conns(), entry("04/03/26", "D", "12,35", "CORTE EXTRA"));
    }
};


} // namespace

TEST_F(Receivables, StatementsRunTheBalanceInDateOrder)
{
    month();
    // Debits add and credits subtract: 70.00 gives 70.00, its payment brings it back to 0, the
    // 50.00 title gives 50.00, 12.35 makes 62.35 and the 20.00 credit leaves 42.35. A settled
    // title yields two lines, its debit and its payment, and the debit text carries the title
    // number from its third character.
    ExpectLines(ClientStatement(mainDb(), 7, StatementOccasion::ClientChosen),
                {{QDate(2026, 3, 1), "-000010 Debito na CC / Titulo ", 7000, 0, 7000},
                 {QDate(2026, 3, 1), "01-000010 Pagamento do Titulo ", 0, 7000, 0},
                 {QDate(2026, 3, 2), "-000011 Debito na CC / Titulo ", 5000, 0, 5000},
                 {QDate(2026, 3, 4), ":CORTE EXTRA", 1235, 0, 6235},
                 {QDate(2026, 3, 5), ":PAGTO", 0, 2000, 4235}});
    // Open items: the title settled at once is hidden, the manual credit (no due date) stays.
    ExpectLines(ClientStatement(mainDb(), 7, StatementOccasion::OpenItemsButton),
                {{QDate(2026, 3, 2), "-000011 Deito na CC / Titulo ", 5000, 0, 5000},
                 {QDate(2026, 3, 4), ":CORTE EXTRA", 1235, 0, 6235},
                 {QDate(2026, 3, 5), ":PAGTO", 0, 2000, 4235}});
    // After a deletion all five lines come back, with the payment history written as the text
    // first and then the title number.
    const QList<StatementLine> after = ClientStatement(mainDb(), 7, StatementOccasion::AfterDeletion);
    ASSERT_EQ(after.size(), 5);
    EXPECT_EQ(after[1].history, QStringLiteral("Pagamento do Titulo 01-000010"));
    // After an entry only three lines are listed.
    EXPECT_EQ(ClientStatement(mainDb(), 7, StatementOccasion::AfterEntry).size(), 3);
    // JOANA has no rows, so her statement is empty rather than refused.
    EXPECT_TRUE(ClientStatement(mainDb(), 8, StatementOccasion::ClientChosen).isEmpty());
}

TEST_F(Receivables, ARenamedClientKeepsTheCounterTitles)
{
    counterTitle("01-000010", 7, QDate(2026, 3, 1), true, 70.0);
    counterTitle("03-000011", 7, QDate(2026, 3, 2), false, 50.0);
    // The titles still carry NOME MARIA, yet all three lines are found after the rename, and the
    // balance is 70.00 - 70.00 + 50.00 = 50.00.
    RunSql(mainDb(), QStringLiteral("UPDATE CLIENTES SET NOME = 'MARIA SOUZA' WHERE CODIGO = 7"));
    const QList<StatementLine> lines = ClientStatement(mainDb(), 7, StatementOccasion::ClientChosen);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.last().balance, M(5000));
    // The account name comes back as the new name, MARIA SOUZA.
    EXPECT_EQ(*AccountClientName(mainDb(), 7), QStringLiteral("MARIA SOUZA"));
}

TEST_F(Receivables, AnEntryIsStoredWithItsCashAndFirstAmount)
{
    // A lowercase c counts as a credit, and 20,5 with a decimal comma is read as 20.50. A whole 7
    // is accepted as 7.00.
    const StoredEntry credit = ConfirmEntry(conns(), entry("05/03/26", "c", "20,5"));
    const StoredEntry debit = ConfirmEntry(conns(), entry("06/03/26", "D", "7"));
    SqlRows rows = RunSql(mainDb(), QStringLiteral("SELECT ID, CODIGO, NOME, EMISSAO, BAIXA, CAIXABAIXA, VALOR, VALOR1, VALOR3, "
                                                   "DUPLICATA FROM RECARQ ORDER BY ID"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer("ID"), credit.id);
    EXPECT_EQ(rows.integer("CODIGO"), 7);
    // The history is stored in NOME behind a colon, the same form the statement lines show.
    EXPECT_EQ(rows.text("NOME"), QStringLiteral(":PAGTO"));
    EXPECT_EQ(rows.value("EMISSAO").toDate(), QDate(2026, 3, 5));
    // A credit is settled on its own date in the open cash 5, and VALOR, VALOR1 and VALOR3 all
    // hold its amount.
    EXPECT_EQ(rows.value("BAIXA").toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(rows.integer("CAIXABAIXA"), 5);
    EXPECT_EQ(rows.number("VALOR"), 20.5);
    EXPECT_EQ(rows.number("VALOR1"), 20.5);
    EXPECT_EQ(rows.number("VALOR3"), 20.5);
    EXPECT_TRUE(rows.value("DUPLICATA").isNull());
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer("ID"), debit.id);
    // A debit stays open, with no BAIXA, no CAIXABAIXA and no VALOR3, while VALOR1 still holds its
    // amount.
    EXPECT_TRUE(rows.value("BAIXA").isNull());
    EXPECT_TRUE(rows.value("CAIXABAIXA").isNull());
    EXPECT_TRUE(rows.value("VALOR3").isNull());
    EXPECT_EQ(rows.number("VALOR1"), 7.0);
    EXPECT_FALSE(rows.next());
}

TEST_F(Receivables, LvReleasesTheHeldCommissionsOfThatComandaOnly)
{
    // held1 and held2 are TIPO 7 under comanda 11, total is TIPO 2 under comanda 11, and other is
    // TIPO 7 under comanda 12.
    const int held1 = commission(11, 7), held2 = commission(11, 7), total = commission(11, 2), other = commission(12, 7);
    EntryInput in = entry("05/03/26", "C", "50");
    // The spaces around 11 and the lowercase s still release, so the comanda is trimmed and lv is
    // taken without regard to case.
    in.comanda = QStringLiteral(" 11 ");
    in.lv = QStringLiteral("s");
    EXPECT_EQ(ConfirmEntry(conns(), in).released, 2);
    // Released rows move to TIPO 1 in the open cash 5. The TIPO 2 row and the other comanda's row
    // keep 2/4 and 7/4.
    EXPECT_EQ(serviceState(held1), QStringLiteral("1/5"));
    EXPECT_EQ(serviceState(held2), QStringLiteral("1/5"));
    EXPECT_EQ(serviceState(total), QStringLiteral("2/4"));
    EXPECT_EQ(serviceState(other), QStringLiteral("7/4"));
    // The trail holds the release with the rows as they were held.
    QList<AuditRow> trail = AuditRows(mainDb(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    ASSERT_EQ(trail.size(), 1);
    EXPECT_EQ(trail[0].act, QStringLiteral("Liberação de comissão"));
    EXPECT_EQ(trail[0].key, QStringLiteral("COMANDA 11 CAIXA 5"));
    EXPECT_EQ(trail[0].before.count(QStringLiteral("TIPO=7")), 2);
    // An empty or lettered comanda selects 9999999: nothing released, the entry stored.
    in.comanda = QStringLiteral("abc");
    // The entry is still stored, making two RECARQ rows, and no trail row is added when nothing is
    // released.
    EXPECT_EQ(ConfirmEntry(conns(), in).released, 0);
    EXPECT_EQ(serviceState(other), QStringLiteral("7/4"));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 2);
    EXPECT_EQ(AuditRows(mainDb(), QDate(2000, 1, 1), QDate(2100, 1, 1)).size(), 1);
}

TEST_F(Receivables, ARefusedEntryStoresNothingAndReleasesNothing)
{
    // Every case carries comanda 11 and lv S, so an entry stored by mistake would also release
    // this held row, and the checks after the loop would see it.
    const int held = commission(11, 7);
    const struct {
        const char *what;
        EntryInput in;
        QString text;
    } cases[] = {
        {"letters in value", {"7", "05/03/26", "11", "X", "C", "S", "abc"}, EntryErrorText()},
        {"empty value", {"7", "05/03/26", "11", "X", "C", "S", ""}, EntryErrorText()},
        {"letters in client", {"7a", "05/03/26", "11", "X", "C", "S", "10"}, EntryErrorText()},
        {"31/02", {"7", "31/02/26", "11", "X", "C", "S", "10"}, EntryErrorText()},
        {"empty date", {"7", "  /  /  ", "11", "X", "C", "S", "10"}, EntryErrorText()},
        {"history too long", {"7", "05/03/26", "11", QString(50, QLatin1Char('H')), "C", "S", "10"}, EntryErrorText()},
        {"unknown client", {"99", "05/03/26", "11", "X", "C", "S", "10"}, ClientNotFoundText()},
    };
    // Each case must throw AccountRefused with its text. Returning normally adds a failure, and
    // any other exception ends the test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ConfirmEntry(conns(), c.in);
            ADD_FAILURE() << "stored";
        } catch (const AccountRefused &e) {
            EXPECT_EQ(e.text, c.text);
        }
    }
    // The cash closed after the screen opened: read at confirm, nothing stored.
    setCash(0);
    try {
        ConfirmEntry(conns(), {"7", "05/03/26", "11", "X", "C", "S", "10"});
        ADD_FAILURE() << "stored with the cash closed";
    } catch (const AccountRefused &e) {
        EXPECT_EQ(e.text, CashMustBeOpenText());
    }
    // No refusal left a title, a released commission or a trail row behind.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 0);
    EXPECT_EQ(serviceState(held), QStringLiteral("7/4"));
    EXPECT_TRUE(AuditRows(mainDb(), QDate(2000, 1, 1), QDate(2100, 1, 1)).isEmpty());
}

TEST_F(Receivables, DeletionTakesOnlyTheTypedEntryOfTheClient)
{
    // There is one entry for each of clients 7 and 8, so a deletion under client 7 can be tried on
    // JOANA's ID.
    const int mine = ConfirmEntry(conns(), entry("05/03/26", "C", "20")).id;
    EntryInput joana = entry("05/03/26", "D", "9");
    joana.client = QStringLiteral("8");
    const int hers = ConfirmEntry(conns(), joana).id;
    // An ID of 0, letters or another client's ID each return false, delete nothing and write no
    // trail row.
    EXPECT_FALSE(DeleteEntry(conns(), 7, QStringLiteral("0")));
    EXPECT_FALSE(DeleteEntry(conns(), 7, QStringLiteral("abc")));
    EXPECT_FALSE(DeleteEntry(conns(), 7, QString::number(hers)));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 2);
    EXPECT_TRUE(AuditRows(mainDb(), QDate(2000, 1, 1), QDate(2100, 1, 1)).isEmpty());
    // The client's own ID deletes the entry, and the trail keeps the deleted row under the key
    // RECARQ followed by its ID.
    EXPECT_TRUE(DeleteEntry(conns(), 7, QString::number(mine)));
    const QList<AuditRow> trail = AuditRows(mainDb(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    ASSERT_EQ(trail.size(), 1);
    EXPECT_EQ(trail[0].act, QStringLiteral("Exclusão de lançamento de conta"));
    EXPECT_EQ(trail[0].key, QStringLiteral("RECARQ %1").arg(mine));
    EXPECT_TRUE(trail[0].before.contains(QStringLiteral(":PAGTO")));
    // The same ID a second time finds nothing and returns false.
    EXPECT_FALSE(DeleteEntry(conns(), 7, QString::number(mine)));
    // With client 0, JOANA's entry is deleted, so a client code of 0 does not restrict which
    // client's entry goes.
    EXPECT_TRUE(DeleteEntry(conns(), 0, QString::number(hers)));
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("RECARQ")), 0);
}

// --- The statement as a report and from the command line ------------------------------------

TEST_F(Receivables, TheReportCarriesTheScreensLinesAndTotals)
{
    month();
    // The last argument false asks for every line, as the statement by chosen client gives.
    const report::Output full = ClientStatementReport(mainDb(), CompanyValues{}, 7, false);
    ASSERT_EQ(full.table.rows.size(), 5);
    EXPECT_EQ(full.table.headers.at(6), QStringLiteral("Saldo"));
    // mid(1) drops the first column and leaves date, history, due date, debit, credit and balance.
    // A manual debit leaves the due date and the credit empty.
    EXPECT_EQ(full.table.rows.at(3).mid(1), (QStringList{QStringLiteral("04/03/26"), QStringLiteral(":CORTE EXTRA"), QString(),
                                                       QStringLiteral("12,35"), QString(), QStringLiteral("62,35")}));
    EXPECT_EQ(full.table.rows.at(4).at(5), QStringLiteral("20,00"));
    // The 20,00 credit takes the balance from 62,35 down to 42,35.
    EXPECT_EQ(full.table.rows.at(4).at(6), QStringLiteral("42,35"));
    const report::Output open = ClientStatementReport(mainDb(), CompanyValues{}, 7, true);
    // With true only open items are listed, the same three lines as the open-items statement.
    EXPECT_EQ(open.table.rows.size(), 3);
    // An unknown client throws the same AccountRefused as the entry functions do.
    EXPECT_THROW(ClientStatementReport(mainDb(), CompanyValues{}, 99, false), AccountRefused);
}

TEST(ReceivablesAdmin, ClientStatementFromTheCommandLine)
{
    // This builds a separate installation, fills its main database with rows that have fixed IDs,
    // and closes it before the admin command runs on that folder.
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        Connections &c = dir.open();
        InsertRow(c.db(Db::Main), QStringLiteral("CLIENTES"), {{"ID", 1}, {"CODIGO", 3}, {"NOME", QStringLiteral("ANA")}});
        InsertRow(c.db(Db::Main), QStringLiteral("RECARQ"),
                  {{"ID", 1}, {"DUPLICATA", QStringLiteral("03-000040")}, {"CODIGO", 3}, {"NOME", QStringLiteral("ANA")},
                   {"EMISSAO", QDate(2026, 2, 1)}, {"VENCIMENTO", QDate(2026, 2, 1)}, {"VALOR", 80.0}});
        InsertRow(c.db(Db::Main), QStringLiteral("RECARQ"),
                  {{"ID", 2}, {"CODIGO", 3}, {"NOME", QStringLiteral(":PAGTO")}, {"EMISSAO", QDate(2026, 2, 10)},
                   {"BAIXA", QDate(2026, 2, 10)}, {"VALOR", 30.0}});
        InsertRow(c.db(Db::Main), QStringLiteral("FORNECEDOR"), {{"ID", 1}, {"CODIGO", 4}, {"NOME", QStringLiteral("BELA")}});
        InsertRow(c.db(Db::Main), QStringLiteral("PAGFIC"),
                  {{"ID", 1}, {"DUPLICATA", QStringLiteral("NF-9")}, {"CODIGO", 4}, {"DATA", QDate(2026, 2, 3)},
                   {"VALOR", 1234.5}, {"DC", QStringLiteral("D")}});
        InsertRow(c.db(Db::Main), QStringLiteral("PAGFIC"),
                  {{"ID", 2}, {"DUPLICATA", QStringLiteral("NF-9")}, {"CODIGO", 4}, {"DATA", QDate(2026, 3, 3)},
                   {"VALOR", 1234.5}, {"DC", QStringLiteral("C")}});
        dir.close();
    }
    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    AdminRun r = RunAdmin({QStringLiteral("report"), QStringLiteral("client-statement"), QStringLiteral("--client"),
                           QStringLiteral("3"), QStringLiteral("--folder"), dir.folder(), QStringLiteral("--csv"), csv,
                           QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Fields are separated by semicolons and open with the line number. The title's 80,00 debit
    // opens the balance at 80,00, and the 30,00 credit brings it to 50,00.
    EXPECT_TRUE(text.contains(QStringLiteral("1;01/02/26;-000040 Debito na CC / Titulo ;01/02/26;80,00;;80,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2;10/02/26;:PAGTO;;;30,00;50,00"))) << text.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    // Letters as the client, an unknown client and no --client at all each end with exit code 1.
    for (const QStringList &wrong : {QStringList{QStringLiteral("--client"), QStringLiteral("abc")},
                                     QStringList{QStringLiteral("--client"), QStringLiteral("99")}, QStringList{}}) {
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("client-statement"), QStringLiteral("--folder"),
                                 dir.folder(), QStringLiteral("--csv"), csv} +
                     wrong);
        EXPECT_EQ(r.code, 1) << wrong.join(QLatin1Char(' ')).toStdString();
    }
    // Only the 03/02 debit of 1.234,50 lies between the from and to dates. The 03/03 credit falls
    // outside them.
    r = RunAdmin({QStringLiteral("report"), QStringLiteral("supplier-card"), QStringLiteral("--supplier"), QStringLiteral("4"),
                  QStringLiteral("--from"), QStringLiteral("01/02/26"), QStringLiteral("--to"), QStringLiteral("28/02/26"),
                  QStringLiteral("--folder"), dir.folder(), QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile card(csv);
    ASSERT_TRUE(card.open(QIODevice::ReadOnly));
    // Trimming before the split drops the final newline, so the two lines are the first line and
    // the one row in range.
    const QStringList cardLines = QString::fromUtf8(card.readAll()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(cardLines.size(), 2);
    // The amount is written with a dot for thousands and a comma for decimals.
    EXPECT_EQ(cardLines.at(1).trimmed(), QStringLiteral("03/02/26;NF-9;1.234,50;0,00"));
    r = RunAdmin({QStringLiteral("report"), QStringLiteral("supplier-card"), QStringLiteral("--supplier"), QStringLiteral("99"),
                  QStringLiteral("--from"), QStringLiteral("01/02/26"), QStringLiteral("--to"), QStringLiteral("28/02/26"),
                  QStringLiteral("--folder"), dir.folder(), QStringLiteral("--csv"), csv});
    // An unknown supplier ends with exit code 1.
    EXPECT_EQ(r.code, 1);
}
