// The daily closing of a small salon whose figures were added up by hand: the 40-column text
// line by line, the page form's rows and totals, and `orlena-admin report daily-closing`.
#include "adminrun.h"
#include "cash/dailyclosing.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/sql.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Session 12 of a salon: sales by three methods (a fourth took nothing), payments that match no
// method, two discounts, two expenses, two receivables settled in it (one with VALOR3), and
// stock postings with and without a receipt number. Session 13 and 7 hold rows that must not
// count. Session 20 was reopened without a CONTDATA row.
void FillSalon(Connections &c)
{
    const QSqlDatabase db = c.db(Db::Main);
    // IDs count up from 1001 and are shared by every table filled here, so no two rows get the
    // same ID.
    int id = 1000;
    // Every row goes through this helper, which puts the next ID in front of the given columns
    // before inserting.
    const auto row = [&](const char *table, ColumnValues values) {
        values.prepend(ColumnValue{"ID", ++id});
        InsertRow(db, QLatin1String(table), values);
    };
    // These are the same values Company() returns, so the stored company and the header printed
    // from Company() agree.
    RunSql(db, QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'SALAO TESTE', ENDERECO = 'RUA A, 1', CIDADE = 'SAO PAULO', "
                              "ESTADO = 'SP', CNPJ = '12.345.678/0001-90'"));
    // With only these four methods stored, the page form lists exactly four payment lines, PIX
    // among them.
    RunSql(db, QStringLiteral("DELETE FROM FORMAPAGA"));
    row("FORMAPAGA", {{"CD", 1}, {"NOME", QStringLiteral("DINHEIRO")}, {"BX", QStringLiteral("S")}});
    row("FORMAPAGA", {{"CD", 2}, {"NOME", QStringLiteral("CARTAO DEBITO")}, {"BX", QStringLiteral("C")}});
    row("FORMAPAGA", {{"CD", 3}, {"NOME", QStringLiteral("CARTAO DE CREDITO VS")}, {"BX", QStringLiteral("C")}});
    row("FORMAPAGA", {{"CD", 4}, {"NOME", QStringLiteral("PIX")}, {"BX", QStringLiteral("S")}});
    // Session 12's opening row gives the 100,00 of "Fundo de Caixa" and the date 15/03/24 in the
    // header.
    row("CONTDATA", {{"CAIXA", 12}, {"DATA", QDate(2024, 3, 15)}, {"ABERTURA", 100.0}});
    row("CONTDATA", {{"CAIXA", 13}, {"DATA", QDate(2024, 3, 16)}, {"ABERTURA", 50.0}});
    // The first two characters of the receipt name its method, and JUROS is added to VALOR. So
    // method 01 gets 50,00 + 30,50 + 1,25 = 81,75.
    const auto paid = [&](const char *dup, double valor, double juros, int caixa) {
        row("RECARQ", {{"DUPLICATA", QLatin1String(dup)}, {"VALOR", valor}, {"JUROS", juros}, {"CAIXA", caixa},
                       {"EMISSAO", QDate(2024, 3, 15)}});
    };
    paid("01-000001", 50.0, 0.0, 12);
    paid("01-000002", 30.5, 1.25, 12);
    paid("03-000003", 120.0, 0.0, 12);
    // The leading spaces still count under method 02, which is why the text shows 45,10 for CARTAO
    // DEBITO.
    paid("  02-000004", 45.1, 0.0, 12);
    // Neither this row nor the next reaches any method or "Total da Venda": 81,75 + 45,10 + 120,00
    // = 246,85 leaves them out.
    paid("99-000005", 10.0, 0.0, 12); // no method 99
    paid("AB-000006", 5.0, 0.0, 12);  // no number
    // This row is in session 13, so its 999,00 must appear nowhere in session 12.
    paid("01-000007", 999.0, 0.0, 13);
    // Opened in session 7 and settled in 12, it counts by CAIXABAIXA. With VALOR3 zero it shows
    // VALOR plus JUROS, 80 + 2 = 82,00.
    row("RECARQ", {{"DUPLICATA", QStringLiteral("05-000100")}, {"VENCIMENTO", QDate(2024, 3, 10)}, {"VALOR", 80.0},
                   {"VALOR3", 0.0}, {"JUROS", 2.0}, {"CAIXA", 7}, {"CAIXABAIXA", 12}});
    // VALOR3 60 stands in place of VALOR, so this one shows 60,00, and the receivables total 82 +
    // 60 = 142,00.
    row("RECARQ", {{"DUPLICATA", QStringLiteral("05-000101")}, {"VENCIMENTO", QDate(2024, 3, 11)}, {"VALOR", 100.0},
                   {"VALOR3", 60.0}, {"JUROS", 0.0}, {"CAIXA", 7}, {"CAIXABAIXA", 12}});
    // The two TIPO 6 rows of session 12 make the discount 5,00 + 2,50 = 7,50; the session-13 one
    // adds nothing.
    row("SERVICO", {{"TIPO", 6}, {"VALOR", 5.0}, {"CAIXA", 12}});
    row("SERVICO", {{"TIPO", 6}, {"VALOR", 2.5}, {"CAIXA", 12}});
    row("SERVICO", {{"TIPO", 2}, {"VALOR", 100.0}, {"CAIXA", 12}});
    row("SERVICO", {{"TIPO", 6}, {"VALOR", 9.0}, {"CAIXA", 13}});
    // The text cuts this history to its first 18 characters, "CAFE E ACUCAR PARA".
    row("DESPLOJA", {{"HISTORICO", QStringLiteral("CAFE E ACUCAR PARA A RECEPCAO")}, {"VALOR", 12.3}, {"CAIXA", 12}});
    // Over a thousand, the text prints "1.234,56" with a thousands dot, while the page form's
    // total prints "1246,86" without one.
    row("DESPLOJA", {{"HISTORICO", QStringLiteral("LUZ")}, {"VALOR", 1234.56}, {"CAIXA", 12}});
    row("DESPLOJA", {{"HISTORICO", QStringLiteral("OUTRO DIA")}, {"VALOR", 7.0}, {"CAIXA", 13}});
    row("PRODUTOS", {{"CODIGO", QStringLiteral("001")}, {"NOME", QStringLiteral("SHAMPOO HIDRATANTE")}});
    row("PRODUTOS", {{"CODIGO", QStringLiteral("050")}, {"NOME", QStringLiteral("CORTE FEMININO")}});
    // Every item shares comanda 15, seller 3 and the date 18/03/24. The page form multiplies
    // quantity by unit value, e.g. 2 x 22,50 = 45,00.
    const auto item = [&](int nota, const char *code, const char *history, double saida, double valor, int caixa) {
        row("ESTFIC", {{"NFISCAL", nota}, {"COMANDA", QStringLiteral("15")}, {"CODIGO", QLatin1String(code)},
                       {"HISTORICO", QLatin1String(history)}, {"VENDEDOR", 3}, {"SAIDA", saida}, {"VALOR", valor},
                       {"CAIXA", caixa}, {"DATA", QDate(2024, 3, 18)}});
    };
    item(1, "050", "Cli: 1   Valor: 35", 1, 35.0, 12);
    item(1, "001", "Cli: 1   Valor: 22,5", 2, 22.5, 12);
    // With no code, the item's name comes from its history, cut to 30 characters, "KIT ESCOVA E
    // HIDRATACAO COMPLE".
    item(2, "", "KIT ESCOVA E HIDRATACAO COMPLETA", 1, 80.0, 12); // a kit line: no product code
    // Receipt 0 keeps this line out of the item list and out of the 160,00 = 35 + 45 + 80 item
    // total.
    item(0, "001", "componente", 3, 0.0, 12);                       // a kit component: no receipt
    item(9, "001", "outro dia", 1, 22.5, 13);
    // Session 20 has no opening row, so its date comes from these postings. Code 777 names no
    // product, so the name is empty.
    item(3, "777", "Cli: 2", 1, 10.0, 20); // session 20: no CONTDATA row
    item(4, "001", "Cli: 2", 1, 10.0, 20);
}

// Returns the header values the text and page form are built from, matching the company row
// FillSalon writes.
CompanyValues Company()
{
    CompanyValues c;
    c.CompanyName = QStringLiteral("SALAO TESTE");
    c.CompanyAddress = QStringLiteral("RUA A, 1");
    c.CompanyCity = QStringLiteral("SAO PAULO");
    c.CompanyState = QStringLiteral("SP");
    c.CompanyCnpj = QStringLiteral("12.345.678/0001-90");
    return c;
}

// Session 12 worked out by hand: methods 01 50,00 + 30,50 + 1,25 = 81,75; 02 45,10; 03 120,00;
// 04 nothing. T = 246,85; X = 7,50; O = 100,00; E = 12,30 + 1.234,56 = 1.246,86;
// R = (80 + 2) + 60 = 142,00.
const QStringList Session12Text{
    QStringLiteral("MOVIMENTO DO CAIXA"),
    QStringLiteral("=============================="),
    QStringLiteral("SALAO TESTE"),
    QStringLiteral("RUA A, 1"),
    QStringLiteral("SAO PAULO Estado.:SP"),
    QStringLiteral("Cx.:0000012 Data..:15/03/24"),
    QStringLiteral("--------------------------------"),
    QStringLiteral("DINHEIRO                81,75"),
    QStringLiteral("CARTAO DEBITO           45,10"),
    QStringLiteral("CARTAO DE CREDITO      120,00"),
    QStringLiteral("                  ------------"),
    QStringLiteral("Total da Venda         246,85"),
    QStringLiteral(""),
    QStringLiteral("Total Desconto           7,50"),
    QStringLiteral(""),
    QStringLiteral("Fundo de Caixa         100,00"),
    QStringLiteral("Total c/Reserva        346,85"),
    QStringLiteral("T Desconto (-)           7,50"),
    QStringLiteral(""),
    QStringLiteral(""),
    QStringLiteral("Desp Gerais       "),
    QStringLiteral("--------------------------------"),
    QStringLiteral("Historico         Valor"),
    QStringLiteral("--------------------------------"),
    QStringLiteral("CAFE E ACUCAR PARA    12,30"),
    QStringLiteral("LUZ 1.234,56"),
    QStringLiteral("--------------------------------"),
    QStringLiteral("Ttl das Despesas   1.246,86"),
    QStringLiteral(""),
    QStringLiteral("Duplicata      Vencim       Valor"),
    QStringLiteral("================================"),
    QStringLiteral("05-000100 - 10/03/24      82,00"),
    QStringLiteral("05-000101 - 11/03/24      60,00"),
    QStringLiteral("================================"),
    QStringLiteral("                       142,00"),
};

// Each test starts from a fresh local database holding the salon rows above.
class DailyClosingTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        FillSalon(conns());
    }
};

// It walks to the longer list's length and shows a missing line as "(sem linha)", so an extra or
// absent line fails at its own 1-based number.
void ExpectLines(const QStringList &actual, const QStringList &expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.value(i, QStringLiteral("(sem linha)")).toStdString(),
                  expected.value(i, QStringLiteral("(sem linha)")).toStdString())
            << "line " << i + 1;
}

} // namespace

// Surrounding spaces and negative numbers are taken. Empty text, letters, trailing letters, a
// comma and a number beyond int range are refused, and SessionNumberOrZero turns any refusal into
// 0.
TEST(SessionNumbers, WholeNumbersOnly)
{
    const struct {
        const char *typed;
        std::optional<int> number;
    } cases[] = {{"12", 12},       {" 7 ", 7},          {"0", 0},           {"-3", -3},
                 {"", std::nullopt}, {"abc", std::nullopt}, {"1a", std::nullopt}, {"99999999999", std::nullopt},
                 {"1,5", std::nullopt}};
    for (const auto &c : cases) {
        EXPECT_EQ(SessionNumberOf(QLatin1String(c.typed)), c.number) << c.typed;
        EXPECT_EQ(SessionNumberOrZero(QLatin1String(c.typed)), c.number.value_or(0)) << c.typed;
    }
}

TEST_F(DailyClosingTest, TheFortyColumnTextIsTheOneAddedUpByHand)
{
    // The same closing is printed twice here, once bare and once with the pitch code.
    const DailyClosing c = ReadDailyClosing(mainDb(), 12);
    ExpectLines(DailyClosingText(c, Company()), Session12Text);
    // The printer's pitch code starts the first line only.
    const QStringList pitched = DailyClosingText(c, Company(), QString(QChar(18)));
    EXPECT_EQ(pitched.first(), QString(QChar(18)) + QStringLiteral("MOVIMENTO DO CAIXA"));
    EXPECT_EQ(pitched.mid(1), Session12Text.mid(1));
}

TEST_F(DailyClosingTest, ThePageFormListsTheItemsEveryMethodAndTheTotals)
{
    // The result carries an optional page report and the 40-column text.
    const report::Output out = DailyClosingReport(mainDb(), Company(), 12);
    ASSERT_TRUE(out.report.has_value());
    // PIX takes nothing yet still gets a 0,00 line here, where the text leaves it out. Here the
    // method keeps its full name, while the text cuts it to "CARTAO DE CREDITO".
    const QList<QStringList> details = out.report->detailTexts();
    const QList<QStringList> expected{
        {"1", "15", "050", "CORTE FEMININO", "3", "1,0", "35,00", "35,00"},
        {"1", "15", "001", "SHAMPOO HIDRATANTE", "3", "2,0", "22,50", "45,00"},
        {"2", "15", "", "KIT ESCOVA E HIDRATACAO COMPLE", "3", "1,0", "80,00", "80,00"},
        {"DINHEIRO", "81,75"},
        {"CARTAO DEBITO", "45,10"},
        {"CARTAO DE CREDITO VS", "120,00"},
        {"PIX", "0,00"},
    };
    EXPECT_EQ(details, expected);
    // The footers: the item total, then the totals of the day.
    QList<QStringList> footers;
    // Footers of every group are gathered in order; rule lines carry no texts and are skipped.
    for (const report::Group &g : out.report->groups)
        for (const report::Line &l : g.footer.lines)
            if (!l.rule)
                footers << l.texts;
    // Total Geral is 346,85 + 142,00 - 1.246,86 = -758,01, so the 7,50 discount is not taken from
    // it.
    const QList<QStringList> totals{
        {"", "", "", "Total", "", "", "", "160,00"},
        {"Total da Venda", "246,85"},
        {"Fundo de Reserva", "100,00"},
        {"Total C/Reserva", "346,85"},
        {"Total Desconto (-)", "7,50"},
        {"Total Rec C/Receber", "142,00"},
        {"Total Despesas Gerais", "1246,86"},
        {"Total Geral", "-758,01"},
    };
    EXPECT_EQ(footers, totals);
    // The text without a pitch code rides along, for the command line.
    EXPECT_EQ(out.text.split(QLatin1Char('\n')), Session12Text);
}

TEST_F(DailyClosingTest, ASessionWithoutItsOpeningRowIsDatedByItsFirstPosting)
{
    const DailyClosing c = ReadDailyClosing(mainDb(), 20);
    // The date comes from the first posting, 18/03/24, since no opening row exists.
    EXPECT_EQ(c.dateText, QStringLiteral("18/03/24"));
    EXPECT_TRUE(c.opening.isZero());
    const QStringList text = DailyClosingText(c, Company());
    EXPECT_EQ(text.at(5), QStringLiteral("Cx.:0000020 Data..:18/03/24"));
    // No sales: no method lines, and "Total da Venda" 0,00 right under the dashes.
    EXPECT_EQ(text.at(7), QStringLiteral("                  ------------"));
    EXPECT_EQ(text.at(8), QStringLiteral("Total da Venda           0,00"));
    // An item whose code names no product shows an empty name.
    EXPECT_EQ(c.items.first().product, QString());
    EXPECT_EQ(c.items.at(1).product, QStringLiteral("SHAMPOO HIDRATANTE"));
}

TEST_F(DailyClosingTest, ASessionWithNothingAtAllPrintsEmptyFigures)
{
    // Zero, a number past every stored session and a negative number all find no rows.
    for (int session : {0, 9999999, -4}) {
        const DailyClosing c = ReadDailyClosing(mainDb(), session);
        EXPECT_TRUE(c.dateText.isEmpty()) << session;
        EXPECT_TRUE(c.grandTotal().isZero()) << session;
        EXPECT_TRUE(c.items.isEmpty()) << session;
        // 28 is the 35 lines of session 12 less its three method, two expense and two receivable
        // lines. The headings and rules still print when everything is empty.
        EXPECT_EQ(DailyClosingText(c, Company()).size(), 28) << session;
    }
}

TEST_F(DailyClosingTest, RunningItChangesNothingStored)
{
    // All four methods are set to 7 first. Reading the closing must leave every one of them at 7,
    // so the count below is 4.
    RunSql(mainDb(), QStringLiteral("UPDATE FORMAPAGA SET VALOR = 7"));
    ReadDailyClosing(mainDb(), 12);
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE VALOR = 7")).toInt(), 4);
}

TEST(DailyClosingAdmin, TextPdfAndCsvFromTheCommandLine)
{
    // The command runs as its own program, so the database is filled and closed before it runs.
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        Connections &c = dir.open();
        FillSalon(c);
        dir.close();
    }
    const QString text = dir.filePath(QStringLiteral("fechamento.txt"));
    const QString pdf = dir.filePath(QStringLiteral("fechamento.pdf"));
    const QString csv = dir.filePath(QStringLiteral("fechamento.csv"));
    // One run writes all three outputs for session 12.
    const AdminRun run = RunAdmin({QStringLiteral("report"), QStringLiteral("daily-closing"), QStringLiteral("--folder"),
                                   dir.folder(), QStringLiteral("--cash"), QStringLiteral("12"), QStringLiteral("--text"), text,
                                   QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text file holds the same 35 lines, each ended by a newline.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), Session12Text.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const QString pages = PdfText(pdf);
    EXPECT_TRUE(pages.contains(QStringLiteral("Movimento do Caixa - Não Fiscal")));
    // The PDF header says "Caixa...:" where the text says "Cx.:".
    EXPECT_TRUE(pages.contains(QStringLiteral("Caixa...:0000012 Data..:15/03/24")));
    EXPECT_TRUE(pages.contains(QStringLiteral("-758,01")));
    QFile rows(csv);
    ASSERT_TRUE(rows.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(rows.readAll());
    // CSV fields are split by semicolons, the first naming the kind of row.
    EXPECT_TRUE(table.contains(QStringLiteral("Pagamento;;;;DINHEIRO;;;;81,75"))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("Total;;;;Total Geral;;;;-758,01"))) << table.toStdString();

    // Wrong session options are refused with a clear message and write nothing.
    for (const char *bad : {"abc", "", "-2", "3-1"}) {
        const QString out = dir.filePath(QStringLiteral("nada.txt"));
        const AdminRun r = RunAdmin({QStringLiteral("report"), QStringLiteral("daily-closing"), QStringLiteral("--folder"),
                                     dir.folder(), QStringLiteral("--cash"), QLatin1String(bad), QStringLiteral("--text"), out});
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_TRUE(r.err.contains(QStringLiteral("--cash"))) << bad << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << bad;
    }
}
