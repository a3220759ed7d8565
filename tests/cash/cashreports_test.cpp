// The period turnover, the day's sales and the expense report over a small salon whose figures
// were added up by hand, and the same reports from `orlena-admin report`.
#include "adminrun.h"
#include "cash/cashreports.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/sql.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

void FillSessions(Connections &c)
{
    const QSqlDatabase db = c.db(Db::Main);
    // Each row gets the next ID from 2001 up, put before its other columns; the twenty rows end at
    // 2020, below the 5001 the dating test starts from.
    int id = 2000;
    const auto row = [&](const char *table, ColumnValues values) {
        values.prepend(ColumnValue{"ID", ++id});
        InsertRow(db, QLatin1String(table), values);
    };
    RunSql(db, QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'SALAO TESTE', CIDADE = 'SAO PAULO', ESTADO = 'SP'"));
    // Emptying FORMAPAGA first leaves only codes 1, 3 and 12, so the turnover headers name methods
    // 01 and 03 and show the other codes as bare digits.
    RunSql(db, QStringLiteral("DELETE FROM FORMAPAGA"));
    row("FORMAPAGA", {{"CD", 1}, {"NOME", QStringLiteral("DINHEIRO")}, {"BX", QStringLiteral("S")}});
    row("FORMAPAGA", {{"CD", 3}, {"NOME", QStringLiteral("CARTAO DE CREDITO")}, {"BX", QStringLiteral("C")}});
    row("FORMAPAGA", {{"CD", 12}, {"NOME", QStringLiteral("CHEQUE")}, {"BX", QStringLiteral("N")}});
    // Every payment carries JUROS 3.0, and none of the expected turnover figures include it. The
    // DUPLICATA prefix picks the column: 01 to 07 each have their own, 00 is dropped, and anything
    // else, such as 12 or AB, lands in Outros.
    const auto paid = [&](int caixa, const char *dup, double valor, const QDate &emissao) {
        row("RECARQ", {{"DUPLICATA", QLatin1String(dup)}, {"VALOR", valor}, {"JUROS", 3.0}, {"CAIXA", caixa},
                       {"EMISSAO", emissao}});
    };
    // Session 5 adds up to 42,25: 10,00 under 01, 7,25 under 03 and 20,00 + 5,00 = 25,00 under
    // Outros, while the 100,00 under 00 stays out.
    paid(5, "01-000001", 10.0, QDate(2024, 3, 1));
    paid(5, "AB-000003", 5.0, QDate(2024, 3, 4)); // last in DUPLICATA order: dates the line
    paid(5, "12-000002", 20.0, QDate(2024, 3, 2));
    paid(5, "00-000004", 100.0, QDate(2024, 3, 9)); // method 0: not counted
    paid(5, "03-000005", 7.25, QDate(2024, 3, 5));
    paid(6, "01-000010", 10.0, QDate(2024, 3, 6));
    paid(6, "01-000011", -10.0, QDate(2024, 3, 6)); // adds up to 0: no line
    paid(7, "02-000020", 15.5, QDate(2024, 3, 7));
    paid(10, "07-000030", 1.0, QDate(2024, 3, 10)); // 10 comes after 9, as a number
    paid(11, "01-000040", 50.0, QDate(2024, 3, 11));
    // All three sales fall on 5 March. Only the two of session 5 make that session's day sales:
    // notes 3 and 12 in numeric order, 12,50 + 30,00 = 42,50.
    const auto sale = [&](int caixa, int nota, const char *client, double valor) {
        row("FATURA", {{"CAIXA", caixa}, {"NOTA", nota}, {"CLIENTE", QLatin1String(client)}, {"VALOR", valor},
                       {"DATA", QDate(2024, 3, 5)}});
    };
    sale(5, 12, "MARIA", 30.0);
    sale(5, 3, "JOANA", 12.5);
    sale(6, 4, "ANA", 99.0);
    // Each expense is dated on the day of March equal to its session, so session 3 reads 03/03/24
    // and session 5 reads 05/03/24.
    const auto spent = [&](int caixa, const char *history, double valor) {
        row("DESPLOJA", {{"CAIXA", caixa}, {"HISTORICO", QLatin1String(history)}, {"VALOR", valor},
                         {"DATA", QDate(2024, 3, caixa)}});
    };
    // Sessions 3 and 5 fall in the 3 to 5 range the expense test asks for; session 6 lies outside
    // it.
    spent(3, "LUZ", 100.0);
    spent(5, "AGUA", 50.5);
    spent(5, "CAFE", 1000.0);
    spent(6, "FORA", 1.0);
}

// The base setup runs before FillSessions, since the rows go in through the connections it
// provides.
class CashReportsTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        FillSessions(conns());
    }
};

// Gathers the texts of each group's footer lines and then of the summary lines, in that order,
// skipping lines marked as rules; the totals checks compare this flat list.
QList<QStringList> FooterAndSummary(const report::Report &r)
{
    QList<QStringList> out;
    for (const report::Group &g : r.groups)
        for (const report::Line &l : g.footer.lines)
            if (!l.rule)
                out << l.texts;
    for (const report::Line &l : r.summary.lines)
        if (!l.rule)
            out << l.texts;
    return out;
}

} // namespace

TEST_F(CashReportsTest, TheTurnoverSplitsEachSessionByMethod)
{
    // Asks for sessions 5 to 10 inclusive. Session 6 nets to zero and 9 has no payments, so three
    // lines remain, ordered by number.
    const report::Output out = TurnoverReport(mainDb(), CompanyValues{}, 5, 10);
    ASSERT_TRUE(out.report.has_value());
    EXPECT_TRUE(out.report->landscape);
    // Each named column joins the two-digit code with at most ten characters of the FORMAPAGA
    // name, as in 03CARTAO DE; codes with no method row show only their digits.
    EXPECT_EQ(out.table.headers,
              (QStringList{"CAIXA", "DATA", "01DINHEIRO", "02", "03CARTAO DE ", "04", "05", "06", "07", "Outros",
                           "Total da Venda"}));
    const QList<QStringList> expected{
        {"5", "04/03/24", "10,00", "0,00", "7,25", "0,00", "0,00", "0,00", "0,00", "25,00", "42,25"},
        {"7", "07/03/24", "0,00", "15,50", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "15,50"},
        {"10", "10/03/24", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1,00", "0,00", "1,00"},
    };
    EXPECT_EQ(out.report->detailTexts(), expected);
    // The turnover has a single total line, the column sums of the three lines: 42,25 + 15,50 +
    // 1,00 = 58,75.
    EXPECT_EQ(FooterAndSummary(*out.report),
              (QList<QStringList>{{"Total", "", "10,00", "15,50", "7,25", "0,00", "0,00", "0,00", "1,00", "25,00", "58,75"}}));
}

TEST_F(CashReportsTest, TurnoverRanges)
{
    // Both ends of each range are inclusive; each case lists the sessions expected back, in order.
    const struct {
        int first, last;
        QList<int> sessions;
    } cases[] = {{5, 5, {5}}, {6, 6, {}}, {9, 9, {}}, {1, 9999999, {5, 7, 10, 11}}, {0, 0, {}}, {11, 20, {11}}};
    for (const auto &c : cases) {
        QList<int> sessions;
        for (const TurnoverLine &l : TurnoverLines(mainDb(), c.first, c.last))
            sessions << l.session;
        EXPECT_EQ(sessions, c.sessions) << c.first << "-" << c.last;
    }
}

// Pins how a session's date is chosen: it is the EMISSAO of the payment that sorts last by
// DUPLICATA as text, and a tie goes to the row recorded later.
TEST_F(CashReportsTest, EachSessionIsDatedByItsLastPaymentInDuplicataOrder)
{
    const QSqlDatabase db = mainDb();
    // IDs from 5001 keep clear of the rows FillSessions already inserted.
    int id = 5000;
    const auto paid = [&](int caixa, const QVariant &dup, const QDate &emissao) {
        InsertRow(db, QStringLiteral("RECARQ"),
                  {{"ID", ++id}, {"DUPLICATA", dup}, {"VALOR", 5.0}, {"CAIXA", caixa}, {"EMISSAO", emissao}});
    };
    paid(20, QStringLiteral("01-000100"), QDate(2024, 4, 1));
    paid(20, QStringLiteral("01-000100"), QDate(2024, 4, 2)); // the same DUPLICATA recorded later
    // A null QVariant of type QString binds as SQL NULL.
    paid(21, QVariant(QMetaType(QMetaType::QString)), QDate(2024, 4, 3));
    paid(21, QStringLiteral(""), QDate(2024, 4, 4)); // blank and null alike: the later one
    // This null sorts with the blank and is recorded last, so session 21 is dated 30 March, even
    // though that is its earliest date.
    paid(21, QVariant(QMetaType(QMetaType::QString)), QDate(2024, 3, 30));
    paid(22, QStringLiteral("05-000001"), QDate(2024, 4, 6));
    paid(22, QStringLiteral("01-000100"), QDate(2024, 4, 5)); // last of session 20, not of 22
    paid(23, QStringLiteral("10-000001"), QDate(2024, 4, 1));
    // As text, 09-000001 comes before 10-000001, so session 23 takes the 1 April of the 10- row.
    paid(23, QStringLiteral("09-000001"), QDate(2024, 4, 7)); // issued later, but before in order
    // A payment with no EMISSAO leaves the session's date invalid rather than dropping its line.
    paid(24, QStringLiteral("01-000200"), QDate());
    // More sessions than one statement asks for at once.
    for (int s = 100; s < 350; ++s)
        paid(s, QStringLiteral("02-%1").arg(s, 6, 10, QLatin1Char('0')), QDate(2024, 1, 1).addDays(s));
    QHash<int, QDate> dates;
    for (const TurnoverLine &l : TurnoverLines(db, 20, 400))
        dates.insert(l.session, l.date);
    // Sessions 20 to 24 plus the 250 from the loop; each has a nonzero total, so each yields a
    // line.
    ASSERT_EQ(dates.size(), 5 + 250);
    EXPECT_EQ(dates.value(20), QDate(2024, 4, 2));
    EXPECT_EQ(dates.value(21), QDate(2024, 3, 30));
    EXPECT_EQ(dates.value(22), QDate(2024, 4, 6));
    EXPECT_EQ(dates.value(23), QDate(2024, 4, 1));
    EXPECT_FALSE(dates.value(24).isValid());
    for (int s = 100; s < 350; ++s)
        ASSERT_EQ(dates.value(s), QDate(2024, 1, 1).addDays(s)) << s;
}

// Session 5 lists its receipts by note number, 3 before 12. Session 99 has none, yet its report
// still ends with a 0,00 total.
TEST_F(CashReportsTest, TheDaysSalesListTheReceiptsInOrder)
{
    const report::Output out = DaySalesReport(mainDb(), CompanyValues{}, 5);
    EXPECT_EQ(out.report->detailTexts(), (QList<QStringList>{{"3", "05/03/24", "JOANA", "12,50"},
                                                             {"12", "05/03/24", "MARIA", "30,00"}}));
    EXPECT_EQ(FooterAndSummary(*out.report), (QList<QStringList>{{"", "", "Total", "42,50"}}));
    const report::Output none = DaySalesReport(mainDb(), CompanyValues{}, 99);
    EXPECT_TRUE(none.report->detailTexts().isEmpty());
    EXPECT_EQ(FooterAndSummary(*none.report), (QList<QStringList>{{"", "", "Total", "0,00"}}));
}

TEST_F(CashReportsTest, TheExpensesGoBySessionWithTheirTotals)
{
    // In sessions 3 to 5, session 4 has no expenses, so only two groups appear.
    const report::Output out = ExpenseReport(mainDb(), CompanyValues{}, 3, 5);
    ASSERT_EQ(out.report->groups.size(), 2);
    EXPECT_EQ(out.report->groups.at(0).header.lines.at(0).texts, (QStringList{"CAIXA", "3"}));
    EXPECT_EQ(out.report->groups.at(1).header.lines.at(0).texts, (QStringList{"CAIXA", "5"}));
    EXPECT_EQ(out.report->detailTexts(), (QList<QStringList>{{"03/03/24", "LUZ", "100,00"},
                                                             {"05/03/24", "AGUA", "50,50"},
                                                             {"05/03/24", "CAFE", "1.000,00"}}));
    // Each group footer holds that session's sum, 100,00 and 50,50 + 1.000,00 = 1.050,50, and the
    // summary adds them to 1.150,50; thousands are marked with a point.
    EXPECT_EQ(FooterAndSummary(*out.report), (QList<QStringList>{{"", "TOTAL DO DIA", "100,00"},
                                                                 {"", "TOTAL DO DIA", "1.050,50"},
                                                                 {"", "TOTAL GERAL", "1.150,50"}}));
}

// Runs the command itself against a temporary installation filled with the same rows. It checks a
// CSV line and a PDF text for each report, and a refusal for each malformed --cash value.
TEST(CashReportsAdmin, EachReportFromTheCommandLine)
{
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        // The reference lives only inside this block, so nothing touches the connections after
        // dir.close().
        Connections &c = dir.open();
        FillSessions(c);
        dir.close();
    }
    // Every run asks for both outputs: the CSV at the given path and the PDF beside it, with .pdf
    // appended.
    const auto run = [&](const char *name, const char *cash, const QString &csv) {
        return RunAdmin({QStringLiteral("report"), QLatin1String(name), QStringLiteral("--folder"), dir.folder(),
                         QStringLiteral("--cash"), QLatin1String(cash), QStringLiteral("--csv"), csv,
                         QStringLiteral("--pdf"), csv + QStringLiteral(".pdf")});
    };
    // An unreadable or missing file gives an empty string, so the contains check fails instead of
    // the test stopping.
    const auto csvText = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // --cash takes either a range a-b or a single number, which reads as a range of one (7 to 7);
    // CSV fields are separated by semicolons and keep the report's comma decimals.
    const struct {
        const char *name;
        const char *cash;
        const char *line; // a line the CSV must hold
        const char *page; // a text the PDF must show
    } good[] = {
        {"turnover", "5-10", "Total;;10,00;15,50;7,25;0,00;0,00;0,00;1,00;25,00;58,75", "Caixa do periodo de:5 a 10"},
        {"turnover", "7", "7;07/03/24;0,00;15,50", "Caixa do periodo de:7 a 7"},
        {"day-sales", "5", "12;05/03/24;MARIA;30,00", "Caixa de Numero.:5"},
        {"expenses", "3-5", ";;TOTAL GERAL;1.150,50", "Caixas de N. 3 a 5"},
    };
    for (const auto &g : good) {
        const QString csv = dir.filePath(QStringLiteral("%1.csv").arg(QLatin1String(g.name)));
        const AdminRun r = run(g.name, g.cash, csv);
        ASSERT_EQ(r.code, 0) << g.name << r.err.toStdString();
        EXPECT_TRUE(csvText(csv).contains(QLatin1String(g.line))) << g.name << csvText(csv).toStdString();
        EXPECT_TRUE(PdfText(csv + QStringLiteral(".pdf")).contains(QLatin1String(g.page))) << g.name;
    }
    // Malformed values: a reversed range, letters, nothing, three parts and a lone letter.
    const struct {
        const char *name;
        const char *cash;
    } bad[] = {{"turnover", "10-5"}, {"turnover", "a-3"}, {"turnover", ""}, {"expenses", "1-2-3"}, {"day-sales", "x"}};
    for (const auto &b : bad) {
        // Every bad case uses the same path, so the check that no CSV exists also shows that no
        // earlier refused run wrote one.
        const QString csv = dir.filePath(QStringLiteral("nada.csv"));
        const AdminRun r = run(b.name, b.cash, csv);
        // A refusal exits with code 1 and names the --cash option in its error text.
        EXPECT_EQ(r.code, 1) << b.name << " " << b.cash;
        EXPECT_TRUE(r.err.contains(QStringLiteral("--cash"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(csv));
    }
}
