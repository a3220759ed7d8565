// The printed lists of what clients owe, on a small salon whose figures are worked out by hand:
// the debts stored in LIMITE (and two desks running that list at once on the server), the
// account statement print in date order, and the titles by payment method and salesperson.
#include "finance/receivablelistings.h"
#include "adminrun.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "statementlines.h"
#include "platform/sql.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace orlena;
using namespace orlena::test;

namespace {

Money M(qint64 cents) { return Money::FromCents(cents); }

// Columns are added only when given. A null duplicata or an invalid date leaves that column out of
// the row. Rows without a number and with a ":" name are the salon's account entries.
ColumnValues Title(const char *duplicata, int client, const char *name, QDate issued, QDate due, QDate settled, double value)
{
    ColumnValues row{{"CODIGO", client}, {"NOME", QString::fromUtf8(name)}, {"VALOR", value}};
    if (duplicata)
        row << ColumnValue{"DUPLICATA", QLatin1String(duplicata)};
    if (issued.isValid())
        row << ColumnValue{"EMISSAO", issued};
    if (due.isValid())
        row << ColumnValue{"VENCIMENTO", due};
    if (settled.isValid())
        row << ColumnValue{"BAIXA", settled};
    return row;
}

// Every date defaults to March 2026.
QDate D(int day, int month = 3) { return QDate(2026, month, day); }

// The salon of the client lists, written through `write` (a row and its table).
// MARIA (7): 03-000123 settled at the closing on 01/03 (70,00), 01-000124 open since 02/03
//   (50,00), a credit of 20,00 on 05/03 typed before a debit of 12,35 on 04/03: owes 42,35.
// JOANA (8): a debit of 10,00 and a credit of 25,50: owes -15,50.
// ANA (9): only a title settled at the closing: owes nothing. BEATRIZ (10): owed 99 at the
// last run and has no titles now. Code 55 is no client. TOTAL GERAL: 26,85.
template <typename Write>
void Salon(Write write)
{
    write(QStringLiteral("CLIENTES"), ColumnValues{{"CODIGO", 7}, {"NOME", QStringLiteral("MARIA")}, {"FAX", QStringLiteral("(11) 1111-1111")}});
    write(QStringLiteral("CLIENTES"), ColumnValues{{"CODIGO", 8}, {"NOME", QStringLiteral("JOANA")}, {"FAX", QStringLiteral("(11) 2222-2222")}});
    write(QStringLiteral("CLIENTES"), ColumnValues{{"CODIGO", 9}, {"NOME", QStringLiteral("ANA")}});
    write(QStringLiteral("CLIENTES"), ColumnValues{{"CODIGO", 10}, {"NOME", QStringLiteral("BEATRIZ")}, {"LIMITE", 99.0}});
    // MARIA's figure is traced as follows: the 70,00 title is settled and adds nothing, the open
    // 50,00 plus the 12,35 debit less the 20,00 credit gives 42,35. JOANA's 10,00 less 25,50 gives
    // -15,50. Together they make 42,35 - 15,50 = 26,85.
    write(QStringLiteral("RECARQ"), Title("03-000123", 7, "MARIA", D(1), D(1), D(1), 70.0));
    write(QStringLiteral("RECARQ"), Title("01-000124", 7, "MARIA", D(2), D(2, 4), QDate(), 50.0));
    write(QStringLiteral("RECARQ"), Title(nullptr, 7, ":PAGTO", D(5), QDate(), D(5), 20.0));
    write(QStringLiteral("RECARQ"), Title(nullptr, 7, ":CORTE EXTRA", D(4), QDate(), QDate(), 12.35));
    write(QStringLiteral("RECARQ"), Title(nullptr, 8, ":ESCOVA", D(1), QDate(), QDate(), 10.0));
    write(QStringLiteral("RECARQ"), Title(nullptr, 8, ":ADIANTAMENTO", D(3), QDate(), D(3), 25.5));
    write(QStringLiteral("RECARQ"), Title("04-000200", 9, "ANA", D(6), D(6), D(6), 30.0));
    // Code 55 has a title but no CLIENTES row, so it never shows among the debts. The by-method
    // listing still prints it.
    write(QStringLiteral("RECARQ"), Title("03-000300", 55, "NINGUEM", D(6), D(6), QDate(), 100.0));
}

class ReceivableListings : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // Every test starts from the same salon, inserted through the fixture's insert.
        Salon([](const QString &table, const ColumnValues &row) { insert(table, row); });
    }
    static QVariant limite(int client)
    {
        // LIMITE is read back as a QVariant, so a test can tell a stored 0 from NULL.
        return ValueOf(mainDb(), QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = ?"), {client});
    }
};

// Only the two clients with a nonzero balance are listed, in code order. ANA at 0, BEATRIZ with no
// titles and code 55 all stay out.
void ExpectDebts(const QList<ClientDebt> &debts)
{
    ASSERT_EQ(debts.size(), 2);
    EXPECT_EQ(debts.at(0).code, 7);
    EXPECT_EQ(debts.at(0).phone, QStringLiteral("(11) 1111-1111"));
    EXPECT_EQ(debts.at(0).debt, M(4235));
    EXPECT_EQ(debts.at(1).code, 8);
    EXPECT_EQ(debts.at(1).debt, M(-1550));
}

TEST_F(ReceivableListings, DebtsAreAddedUpAndStoredInLimite)
{
    ExpectDebts(ClientDebts(mainDb()));
    EXPECT_DOUBLE_EQ(limite(7).toDouble(), 42.35);
    EXPECT_DOUBLE_EQ(limite(8).toDouble(), -15.5);
    EXPECT_DOUBLE_EQ(limite(9).toDouble(), 0.0);
    // ANA's LIMITE is written as 0, not left NULL. BEATRIZ's old 99 is overwritten with 0.
    EXPECT_FALSE(limite(9).isNull());
    EXPECT_DOUBLE_EQ(limite(10).toDouble(), 0.0);

    // Run again: the same figures, not twice them; a new title moves only its client.
    insert(QStringLiteral("RECARQ"), Title(nullptr, 8, ":HIDRATACAO", D(9), QDate(), QDate(), 15.5));
    const QList<ClientDebt> again = ClientDebts(mainDb());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.at(0).code, 7);
    EXPECT_DOUBLE_EQ(limite(7).toDouble(), 42.35);
    EXPECT_DOUBLE_EQ(limite(8).toDouble(), 0.0);
}

TEST_F(ReceivableListings, ManyClientsAreWrittenInBatchesAndReadBack)
{
    // 250 clients more, client N owing N cents: two whole batches of writes and a part of one.
    RunSql(mainDb(), QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 250) DO BEGIN "
                                    "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (100000 + :i, 1000 + :i, 'C' || :i); "
                                    "INSERT INTO RECARQ (ID, CODIGO, NOME, EMISSAO, VALOR) "
                                    "VALUES (100000 + :i, 1000 + :i, ':D', DATE '2026-03-01', CAST(:i AS DOUBLE PRECISION) / 100); "
                                    "i = i + 1; END END"));
    const QList<ClientDebt> debts = ClientDebts(mainDb());
    // The list holds 252 entries: the salon's two debtors plus the 250 new clients. The last is
    // client 1250 at 250 cents.
    ASSERT_EQ(debts.size(), 252);
    EXPECT_EQ(debts.last().code, 1250);
    EXPECT_EQ(debts.last().debt, M(250));
    // Turning LIMITE back into cents and comparing it with CODIGO - 1000 checks every one of the
    // 250 stored values, not only the returned list.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO > 1000 "
                                               "AND CAST(LIMITE * 100 AS INTEGER) = CODIGO - 1000")).toInt(),
              250);
}

TEST_F(ReceivableListings, DebtReportListsDebtorsWithTheirSum)
{
    // The output carries both the page report and a plain table. The table adds a TOTAL GERAL row
    // with empty code and phone, while the report's detail lines count only the two debtors.
    const report::Output out = ClientDebtReport(mainDb(), CompanyValues{});
    ASSERT_TRUE(out.report);
    EXPECT_EQ(out.table.headers,
              (QStringList{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("Telefone"), QStringLiteral("SALDO DEVEDOR")}));
    const QList<QStringList> expected{
        {QStringLiteral("7"), QStringLiteral("MARIA"), QStringLiteral("(11) 1111-1111"), QStringLiteral("42,35")},
        {QStringLiteral("8"), QStringLiteral("JOANA"), QStringLiteral("(11) 2222-2222"), QStringLiteral("-15,5")},
        {QString(), QStringLiteral("TOTAL GERAL"), QString(), QStringLiteral("26,85")}};
    EXPECT_EQ(out.table.rows, expected);
    EXPECT_EQ(out.report->detailTexts().size(), 2);
}

TEST(PlainAmount, HasNoFixedDecimals)
{
    // Whole amounts lose their decimals and trailing zeros are dropped: 3000 cents prints "30",
    // 1250 prints "12,5". 5 cents keeps "0,05", and negatives keep their sign.
    const std::pair<qint64, const char *> cases[] = {{3000, "30"}, {1250, "12,5"}, {4235, "42,35"}, {-1550, "-15,5"},
                                                     {0, "0"},     {5, "0,05"},     {-100000, "-1000"}};
    for (const auto &[cents, text] : cases)
        EXPECT_EQ(PlainAmountText(M(cents)), QLatin1String(text)) << cents;
}

TEST_F(ReceivableListings, StatementPrintRunsInDateOrderWithTheScreensBalance)
{
    // Each settled title gives two lines, its invoice as a debit and its payment as a credit on
    // the settlement day. The running balance goes 70 → 0 → 50 → 62,35 → 42,35. The 05/03 credit
    // comes last even though it was inserted first, so lines follow date order.
    const QList<StatementLine> lines = PrintedStatement(mainDb(), 7);
    ExpectLines(lines, {
        {D(1), "Fatura do Titulo 03-00012", 7000, 0, 7000}, // 26 characters cut to 25
        {D(1), "Pag do Titulo 03-000123", 0, 7000, 0},
        {D(2), "Fatura do Titulo 01-00012", 5000, 0, 5000},
        {D(4), ":CORTE EXTRA", 1235, 0, 6235},
        {D(5), ":PAGTO", 0, 2000, 4235},
    });
    // The account screen's statement walks the same lines to the same balances.
    const QList<StatementLine> screen = ClientStatement(mainDb(), 7, StatementOccasion::ClientChosen);
    // The screen statement must produce the same number of lines as the print before the balances
    // are compared line by line.
    ASSERT_EQ(screen.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(screen[i].balance, lines[i].balance) << i;
}

TEST_F(ReceivableListings, StatementPrintInBothWidths)
{
    const report::Output wide = ClientAccountReport(mainDb(), CompanyValues{}, 7, StatementWidth::Columns80);
    ASSERT_TRUE(wide.report);
    ASSERT_EQ(wide.table.rows.size(), 5);
    // The wide table has six columns: date, text, settlement date, debit, credit, balance. A
    // payment line fills settlement date and credit. A plain debit fills only debit and balance.
    EXPECT_EQ(wide.table.rows.at(1), (QStringList{QStringLiteral("01/03/26"), QStringLiteral("Pag do Titulo 03-000123"),
                                                  QStringLiteral("01/03/26"), QString(), QStringLiteral("70,00"),
                                                  QStringLiteral("0,00")}));
    EXPECT_EQ(wide.table.rows.at(3), (QStringList{QStringLiteral("04/03/26"), QStringLiteral(":CORTE EXTRA"), QString(),
                                                  QStringLiteral("12,35"), QString(), QStringLiteral("62,35")}));

    CompanyValues company;
    company.CompanyName = QStringLiteral("SALAO BELA");
    // The forty-column form yields text lines instead of a report. The "007" given is the client
    // text printed in the header.
    const report::Output narrow = ClientAccountReport(mainDb(), company, 7, StatementWidth::Columns40, QStringLiteral("007"));
    ASSERT_TRUE(narrow.narrow);
    EXPECT_FALSE(narrow.report);
    const QStringList &t = narrow.narrow->lines;
    for (const QString &line : t)
        EXPECT_LE(line.size(), 40) << line.toStdString();
    EXPECT_EQ(t.at(0), QStringLiteral("Relatório de C/C - Cliente"));
    EXPECT_EQ(t.at(1), QStringLiteral("EMPRESA SALAO BELA"));
    EXPECT_EQ(t.at(2), QStringLiteral("CLIENTE 007 - MARIA"));
    // In this form each entry takes two lines: the date and text, then the date and amounts. For
    // example, 70,00 appears as a debit and its payment as a credit, with balance 0,00.
    const qsizetype first = t.indexOf(QStringLiteral("01/03/26 Fatura do Titulo 03-00012"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(t.at(first + 1), QStringLiteral("01/03/26      70,00                70,00"));
    EXPECT_EQ(t.at(first + 2), QStringLiteral("01/03/26 Pag do Titulo 03-000123"));
    EXPECT_EQ(t.at(first + 3), QStringLiteral("01/03/26                70,00       0,00"));

    // 99 is no client, so the account print throws instead of returning an empty statement.
    EXPECT_THROW(ClientAccountReport(mainDb(), company, 99, StatementWidth::Columns80), AccountRefused);
}

// --- By payment method --------------------------------------------------------------------

class ByMethod : public LocalDbTest {
protected:
    // A CARTAO method 3 is added. All five titles have TIPO 1 and salesperson 2 or 3. 03-000205 is
    // issued and due in April, outside the period used.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        insert(QStringLiteral("FORMAPAGA"), {{"CD", 3}, {"NOME", QStringLiteral("CARTAO")}});
        // Issued on 10/03 and 11/03; in due-date order 11/03, 10/03, 11/03.
        title("03-000201", 7, D(10), D(10, 4), QDate(), 100.0, 0, 2);
        title("03-000202", 8, D(11), D(15), D(15), 40.0, 0, 3);
        title("01-000203", 7, D(10), D(20), D(20), 25.0, 1.5, 2);
        title("03-000204", 8, D(11), D(25), QDate(), 60.0, 0, 2);
        title("03-000205", 8, D(1, 4), D(1, 4), QDate(), 80.0, 0, 2);
    }
    // Client 7 is named MARIA and any other client JOANA. Interest, salesperson and TIPO 1 are
    // appended to the row.
    static void title(const char *duplicata, int client, QDate issued, QDate due, QDate settled, double value,
                      double interest, int staff)
    {
        ColumnValues row = Title(duplicata, client, client == 7 ? "MARIA" : "JOANA", issued, due, settled, value);
        row << ColumnValue{"JUROS", interest} << ColumnValue{"VENDEDOR", staff} << ColumnValue{"TIPO", 1};
        insert(QStringLiteral("RECARQ"), row);
    }
    // The period is given both as dates and as their text. Every other choice is left at its
    // default, which the listing tests show lists all titles by issue date.
    static MethodListingChoice march()
    {
        MethodListingChoice c;
        c.from = D(1);
        c.to = D(31);
        c.fromText = QStringLiteral("01/03/26");
        c.toText = QStringLiteral("31/03/26");
        return c;
    }
    static QStringList numbers(const QList<ListedTitle> &titles)
    {
        QStringList out;
        for (const ListedTitle &t : titles)
            out << t.number;
        return out;
    }
};

TEST_F(ByMethod, ChoicesPickTheTitles)
{
    struct Case {
        const char *what;
        ListingOrder order;
        SettlementStatus titles;
        int staff;
        const char *method;
        QStringList expected;
    };
    // The method is matched on the number's prefix: "open of method 03" keeps 03-000201 and
    // 03-000204. Due order also filters by due date, so 03-000201, due 10/04, is missing. The last
    // case is empty because 01-000203 belongs to salesperson 2.
    const Case cases[] = {
        {"all by issue", ListingOrder::Issue, SettlementStatus::All, 0, "",
         {"03-000201", "01-000203", "03-000202", "03-000204"}},
        {"all by due", ListingOrder::Due, SettlementStatus::All, 0, "", {"03-000202", "01-000203", "03-000204"}},
        {"open of method 03", ListingOrder::Issue, SettlementStatus::Open, 0, "03", {"03-000201", "03-000204"}},
        {"settled of salesperson 2", ListingOrder::Issue, SettlementStatus::Settled, 2, "", {"01-000203"}},
        {"method 01 of salesperson 3", ListingOrder::Issue, SettlementStatus::All, 3, "01", {}},
    };
    for (const Case &c : cases) {
        MethodListingChoice choice = march();
        choice.order = c.order;
        choice.titles = c.titles;
        choice.staff = c.staff;
        choice.method = QLatin1String(c.method);
        EXPECT_EQ(numbers(ReceivablesByMethod(mainDb(), choice)), c.expected) << c.what;
    }
    // A period whose first date is after the second lists nothing.
    MethodListingChoice backwards = march();
    // Swapping the period's dates makes from later than to, and the listing then returns nothing.
    std::swap(backwards.from, backwards.to);
    EXPECT_TRUE(ReceivablesByMethod(mainDb(), backwards).isEmpty());
}

TEST_F(ByMethod, GroupsFollowTheIssueDateFromOneTitleToTheNext)
{
    const report::Output byIssue = ReceivablesByMethodReport(mainDb(), CompanyValues{}, march());
    ASSERT_TRUE(byIssue.report);
    // Groups break on the issue date: 10/03 holds 100,00 + 25,00 = 125,00 with 1,50 interest, and
    // 11/03 holds 40,00 + 60,00 = 100,00. TOTAL GERAL is 225,00 and 1,50.
    ASSERT_EQ(byIssue.report->groups.size(), 2);
    const QList<QStringList> &rows = byIssue.table.rows;
    const auto row = [](std::initializer_list<const char *> texts) {
        QStringList l;
        for (const char *t : texts)
            l << QString::fromUtf8(t);
        return l;
    };
    const QList<QStringList> expected{
        row({"10/03/26", "03-000201", "7", "MARIA", "10/03/26", "10/04/26", "", "100,00", "0,00", "1"}),
        row({"10/03/26", "01-000203", "7", "MARIA", "10/03/26", "20/03/26", "20/03/26", "25,00", "1,50", "1"}),
        row({"10/03/26", "TOTAL DO DIA", "", "", "", "", "", "125,00", "1,50", ""}),
        row({"11/03/26", "03-000202", "8", "JOANA", "11/03/26", "15/03/26", "15/03/26", "40,00", "0,00", "1"}),
        row({"11/03/26", "03-000204", "8", "JOANA", "11/03/26", "25/03/26", "", "60,00", "0,00", "1"}),
        row({"11/03/26", "TOTAL DO DIA", "", "", "", "", "", "100,00", "0,00", ""}),
        row({"", "TOTAL GERAL", "", "", "", "", "", "225,00", "1,50", ""}),
    };
    EXPECT_EQ(rows, expected);
    // On the page an open title's settlement date prints as "  /  /".
    EXPECT_EQ(byIssue.report->groups.at(0).details.at(0).lines.at(0).texts.at(5), QStringLiteral("  /  /"));

    // In due order the titles run 03-000202, 01-000203, 03-000204, issued 11/03, 10/03, 11/03. A
    // new group starts whenever the issue date changes from the previous title, so 11/03 appears
    // twice. The final total is 40 + 25 + 60 = 125,00.
    MethodListingChoice due = march();
    due.order = ListingOrder::Due;
    const report::Output byDue = ReceivablesByMethodReport(mainDb(), CompanyValues{}, due);
    ASSERT_EQ(byDue.report->groups.size(), 3); // 11/03, 10/03, 11/03 again
    QStringList groupDates;
    for (const report::Group &g : byDue.report->groups)
        groupDates << g.header.lines.last().texts.at(1);
    EXPECT_EQ(groupDates, (QStringList{QStringLiteral("11/03/26"), QStringLiteral("10/03/26"), QStringLiteral("11/03/26")}));
    EXPECT_EQ(byDue.table.rows.last().at(7), QStringLiteral("125,00"));
}

TEST_F(ByMethod, MethodChoicesFollowThePaymentMethods)
{
    // The first entry, "TT", stands for all methods and has an empty code. The rest show a
    // two-digit code and the name. 01-DINHEIRO is not inserted by this fixture.
    const QList<MethodEntry> entries = MethodEntries(mainDb());
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0).text, QStringLiteral("TT - Todos as formas"));
    EXPECT_TRUE(entries.at(0).code.isEmpty());
    EXPECT_EQ(entries.at(1).text, QStringLiteral("01-DINHEIRO"));
    EXPECT_EQ(entries.at(2).text, QStringLiteral("03-CARTAO"));
    EXPECT_EQ(entries.at(2).code, QStringLiteral("03"));
}

// --- orlena-admin report ------------------------------------------------------------------

TEST(ReceivableListingsAdmin, WritesTheListsFromTheCommandLine)
{
    // Rows written here through InsertRow carry explicit IDs counted from 1. The installation is
    // closed before the command-line tool opens it.
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        Connections &c = dir.open();
        int id = 0;
        Salon([&](const QString &table, ColumnValues row) {
            row.prepend(ColumnValue{"ID", ++id});
            InsertRow(c.db(Db::Main), table, row);
        });
        dir.close();
    }
    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // Each run prepends "report" and appends the installation folder to the arguments given.
    const auto run = [&](QStringList args) {
        return RunAdmin(QStringList{QStringLiteral("report")} + args + QStringList{QStringLiteral("--folder"), dir.folder()});
    };
    // The CSV is read back as UTF-8, trimmed of its final line break and split on CRLF. Fields are
    // separated by semicolons.
    const auto csvLines = [&] {
        QFile f(csv);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).trimmed().split(QStringLiteral("\r\n"));
    };
    AdminRun r = run({QStringLiteral("client-debts"), QStringLiteral("--csv"), csv, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(csvLines(), (QStringList{QStringLiteral("CODIGO;CLIENTE;Telefone;SALDO DEVEDOR"),
                                      QStringLiteral("7;MARIA;(11) 1111-1111;42,35"),
                                      QStringLiteral("8;JOANA;(11) 2222-2222;-15,5"), QStringLiteral(";TOTAL GERAL;;26,85")}));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Contas a Receber - Relatório de clientes em débito")));

    r = run({QStringLiteral("client-account"), QStringLiteral("--client"), QStringLiteral("7"), QStringLiteral("--width"),
             QStringLiteral("40"), QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(csvLines().value(1), QStringLiteral("01/03/26;Fatura do Titulo 03-00012;01/03/26;70,00;;70,00"));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Pag do Titulo 03-000123")));

    // "--method 3" matches numbers starting with 03, and "--open" keeps unsettled ones. In the
    // salon that leaves only 03-000300 of client 55, giving four lines: header, the title, its day
    // total and the grand total.
    r = run({QStringLiteral("receivables-by-method"), QStringLiteral("--from"), QStringLiteral("01/03/26"), QStringLiteral("--to"),
             QStringLiteral("31/03/26"), QStringLiteral("--method"), QStringLiteral("3"), QStringLiteral("--open"),
             QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList byMethod = csvLines();
    ASSERT_EQ(byMethod.size(), 4) << byMethod.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(byMethod.at(1).startsWith(QStringLiteral("06/03/26;03-000300;55;NINGUEM;06/03/26;06/03/26;;100,00;0,00;")))
        << byMethod.at(1).toStdString();

    // Each of these runs must exit with 1: an unknown client, a width of 60, the impossible
    // 31/02/26, and --open given together with --all.
    for (const QStringList &wrong :
         {QStringList{QStringLiteral("client-account"), QStringLiteral("--client"), QStringLiteral("99")},
          QStringList{QStringLiteral("client-account"), QStringLiteral("--client"), QStringLiteral("7"), QStringLiteral("--width"),
                      QStringLiteral("60")},
          QStringList{QStringLiteral("receivables-by-method"), QStringLiteral("--from"), QStringLiteral("31/02/26"),
                      QStringLiteral("--to"), QStringLiteral("31/03/26")},
          QStringList{QStringLiteral("receivables-by-method"), QStringLiteral("--from"), QStringLiteral("01/03/26"),
                      QStringLiteral("--to"), QStringLiteral("31/03/26"), QStringLiteral("--open"), QStringLiteral("--all")}}) {
        r = run(wrong + QStringList{QStringLiteral("--csv"), csv});
        EXPECT_EQ(r.code, 1) << wrong.join(QLatin1Char(' ')).toStdString();
    }
}

// --- Two desks on the server --------------------------------------------------------------

class DebtsServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When onServer returns null, SetUp stops early. Each test then begins with
        // ORLENA_REQUIRE_SERVER on m_dbs.
        m_dbs = TestDatabases::onServer(QStringLiteral("client-debts-race/"));
        if (!m_dbs)
            return;
        m_dbs->emptyTables();
        int id = 0;
        Salon([&](const QString &table, ColumnValues row) {
            row.prepend(ColumnValue{"ID", ++id});
            InsertRow(m_dbs->main(), table, row);
        });
    }
    // Runs the list at a desk of its own in a thread; `outcome` 1 when it finished, 2 failed.
    std::thread otherDesk(std::atomic<int> &outcome, QList<ClientDebt> &debts)
    {
        const ConnectionTarget target = m_dbs->target();
        // The thread holds outcome and debts by reference, so both must outlive the join. The
        // target is copied. The desk opens its own connections, treats a true result from open as
        // failure, and reports any exception from the list as 2.
        return std::thread([&outcome, &debts, target] {
            Connections b(QStringLiteral("client-debts-b/"));
            b.setTarget(target);
            if (b.open(StartOrder)) {
                outcome = 2;
                return;
            }
            try {
                debts = ClientDebts(b.db(Db::Main));
                outcome = 1;
            } catch (...) {
                outcome = 2;
            }
            b.closeAll();
        });
    }
    std::unique_ptr<TestDatabases> m_dbs;
};

TEST_F(DebtsServer, TwoDesksAtOnceStoreTheRightDebts)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    // Desk A is in the middle of the list: its debts written, not yet committed.
    QSqlDatabase a = m_dbs->main();
    // Desk A keeps its transaction open after storing the debts, so its LIMITE writes stay
    // uncommitted while desk B starts.
    ASSERT_TRUE(a.transaction());
    ExpectDebts(StoreClientDebts(a));
    std::atomic<int> outcome{0};
    QList<ClientDebt> debtsB;
    std::thread deskB = otherDesk(outcome, debtsB);
    QThread::msleep(1500);
    // Still 0 after 1,5 s means desk B had not finished while A's writes were pending.
    EXPECT_EQ(outcome.load(), 0) << "desk B did not wait for desk A";
    ASSERT_TRUE(a.commit());
    deskB.join();
    ASSERT_EQ(outcome.load(), 1);
    // After A commits, B's list must match A's exactly. The stored LIMITE values, summing to
    // 26,85, show the figures were not added twice.
    ExpectDebts(debtsB);
    EXPECT_DOUBLE_EQ(ValueOf(a, QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 7")).toDouble(), 42.35);
    EXPECT_DOUBLE_EQ(ValueOf(a, QStringLiteral("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 8")).toDouble(), -15.5);
    EXPECT_DOUBLE_EQ(ValueOf(a, QStringLiteral("SELECT SUM(LIMITE) FROM CLIENTES")).toDouble(), 26.85);
}

TEST_F(DebtsServer, AClientEditedAtAnotherDeskMeanwhileKeepsTheEdit)
{
    ORLENA_REQUIRE_SERVER(m_dbs);
    // Another desk is storing MARIA's new telephone and address while the list runs.
    QSqlDatabase c = m_dbs->main();
    // This transaction changes MARIA's telephone and address and stays open while the list runs at
    // the other desk.
    ASSERT_TRUE(c.transaction());
    ASSERT_EQ(UpdateRows(c, QStringLiteral("CLIENTES"),
                         {{"FAX", QStringLiteral("(11) 9999-0000")}, {"ENDERECO", QStringLiteral("RUA NOVA, 10")}},
                         {{"CODIGO", 7}}),
              1);
    std::atomic<int> outcome{0};
    QList<ClientDebt> debts;
    std::thread desk = otherDesk(outcome, debts);
    QThread::msleep(1000);
    ASSERT_TRUE(c.commit());
    desk.join();
    ASSERT_EQ(outcome.load(), 1);
    ASSERT_EQ(debts.size(), 2);
    // The list reports the new telephone, and MARIA's row keeps both edited columns next to her
    // LIMITE of 42,35. Storing the debt does not undo the other desk's edit.
    EXPECT_EQ(debts.at(0).phone, QStringLiteral("(11) 9999-0000"));
    EXPECT_EQ(debts.at(0).debt, M(4235));
    SqlRows maria = RunSql(c, QStringLiteral("SELECT FAX, ENDERECO, LIMITE FROM CLIENTES WHERE CODIGO = 7"));
    ASSERT_TRUE(maria.next());
    EXPECT_EQ(maria.text("FAX"), QStringLiteral("(11) 9999-0000"));
    EXPECT_EQ(maria.text("ENDERECO"), QStringLiteral("RUA NOVA, 10"));
    EXPECT_DOUBLE_EQ(maria.number("LIMITE"), 42.35);
}

} // namespace
