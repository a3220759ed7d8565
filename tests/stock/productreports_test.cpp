// The printed product lists and the kit report: their rows and totals, the pages read back from
// the PDF, the rows read back from the CSV, and their screens worked from the keyboard.
#include "pdftext.h"
#include "dbfixture.h"
#include "modal.h"
#include "data/tablewrite.h"
#include "platform/sql.h"
#include "report/render.h"
#include "stock/productreports.h"
#include "stock/productreportscreens.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orlena;
using namespace orlena::test;
using report::Output;

namespace {

// The text of a PDF with the runs of blanks between columns made single: "TOTAL 6,66".
QString PdfText(const Output &out)
{
    // The temporary directory, and the PDF in it, go away when this returns; only the extracted
    // text is kept.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QString error;
    // A failed write returns its error as the text, so each later contains check fails and prints
    // why.
    if (!report::WritePdf(report::PagesOf(*out.report), pdf, &error))
        return QStringLiteral("(não gravou: %1)").arg(error);
    QStringList lines;
    for (const QString &line : orlena::test::PdfText(pdf).split(QLatin1Char('\n')))
        lines << line.simplified();
    return lines.join(QLatin1Char('\n'));
}

// A CSV file read back as a spreadsheet does: ";" between fields, quoted fields whole.
QList<QStringList> ReadCsv(const QByteArray &bytes)
{
    // Works character by character: inside quotes a doubled quote gives one quote, and ";" or a
    // line break stay in the field; outside, ";" closes a field, "\r" is dropped and "\n" closes
    // the record. A last line without "\n" is not returned. Example: 3;"A ""B""; C";UN\r\n gives
    // 3, A "B"; C and UN.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return records;
}

// Writes the table to a temporary CSV and reads it back before the directory goes away at return;
// a failed write gives no records.
QList<QStringList> CsvOf(const Output &out)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    if (!report::WriteCsv(out.table, path))
        return {};
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return ReadCsv(f.readAll());
}

class ProductReports : public LocalDbTest {
protected:
    // The company's name, city and state are set so the page headers have values to print.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        session.company.CompanyName = QStringLiteral("STUDIO BELLA");
        session.company.CompanyCity = QStringLiteral("CAMPINAS");
        session.company.CompanyState = QStringLiteral("SP");
    }
    // group, product and kit insert rows straight into their tables; m_id is shared by all three,
    // so no two rows in a test get the same ID.
    void group(int code, const QString &name)
    {
        InsertRow(mainDb(), QStringLiteral("TIPOS"), {{"ID", ++m_id}, {"CODIGO", code}, {"NOME", name}});
    }
    void product(const QString &code, const QString &name, const QVariant &group, const QVariant &balance, double cost,
                 double value, const QVariant &supplier = {})
    {
        // The unit is always UN; group, balance and supplier may be null QVariants.
        InsertRow(mainDb(), QStringLiteral("PRODUTOS"),
                  {{"ID", ++m_id}, {"CODIGO", code}, {"NOME", name}, {"CLASSE", group}, {"ESTGERAL", balance},
                   {"CUSTO", cost}, {"VALOR", value}, {"UNIDADE", QStringLiteral("UN")}, {"FORNECEDOR", supplier}});
    }
    void kit(const QString &code, const QString &name, double value)
    {
        InsertRow(mainDb(), QStringLiteral("KITMASTER"), {{"ID", ++m_id}, {"CODIGO", code}, {"NOME", name}, {"VALOT", value}});
    }
    // Two groups, products in both, one without a group and one whose group is not on file;
    // balances zero, empty, negative, fractional.
    void stockOnFile()
    {
        group(12, QStringLiteral("UNHAS"));
        group(3, QStringLiteral("CABELOS"));
        product(QStringLiteral("1"), QStringLiteral("TINTA \"LOURO\" D'ÁVILA"), 3, 2, 3.333, 9, 7);
        product(QStringLiteral("5"), QStringLiteral("SHAMPOO"), 3, 1.15, 10, 2);
        product(QStringLiteral("10"), QStringLiteral("CONDICIONADOR"), 3, 0.5, 3.33, 7.777);
        product(QStringLiteral("3"), QStringLiteral("ZERADO"), 3, 0, 5, 5);
        product(QStringLiteral("4"), QStringLiteral("SEM SALDO"), 3, QVariant(), 5, 5);
        product(QStringLiteral("2"), QStringLiteral("ESMALTE; VERMELHO"), 12, -1.5, 2, 4.5);
        // Product 6 has no group and product 7 points at group 99, which has no TIPOS row.
        product(QStringLiteral("6"), QStringLiteral("AVULSO"), QVariant(), 1, 1, 1);
        product(QStringLiteral("7"), QStringLiteral("GRUPO APAGADO"), 99, 3, 0.5, 0);
    }
    Session session;

private:
    int m_id = 0;
};

// The codes of one group's lines, in report order.
QStringList Codes(const StockValueGroup &g)
{
    QStringList codes;
    for (const StockValueLine &l : g.lines)
        codes << l.code;
    return codes;
}

} // namespace

TEST_F(ProductReports, GroupChoiceIsAllGroupsThenEachGroupWithFourDigits)
{
    group(12, QStringLiteral("UNHAS"));
    group(3, QStringLiteral("CABELOS"));
    group(12345, QStringLiteral("ESTETICA"));
    const QList<GroupChoice> choices = GroupChoices(mainDb());
    ASSERT_EQ(choices.size(), 4);
    EXPECT_EQ(choices.at(0).text, QStringLiteral("0000 - Todos"));
    EXPECT_EQ(choices.at(0).code, AllGroups);
    EXPECT_EQ(choices.at(1).text, QStringLiteral("0003 - CABELOS"));
    EXPECT_EQ(choices.at(1).code, 3);
    EXPECT_EQ(choices.at(2).text, QStringLiteral("0012 - UNHAS"));
    // A code longer than four digits keeps its own value.
    EXPECT_EQ(choices.at(3).text, QStringLiteral("12345 - ESTETICA"));
    EXPECT_EQ(choices.at(3).code, 12345);
}

TEST_F(ProductReports, StockValueAtCostMultipliesTheBalanceByTheCostAsPrinted)
{
    stockOnFile();
    // Groups come as: no group, then 3, 12 and 99. Inside a group the lines are ordered by code as
    // text: 1, 10, 5.
    const StockValue v = ReadStockValue(mainDb(), AllGroups, StockValueBasis::Cost);
    // Products without a group come first; zero and empty balances are left out.
    ASSERT_EQ(v.groups.size(), 4);
    EXPECT_TRUE(v.groups.at(0).group.isNull());
    EXPECT_EQ(Codes(v.groups.at(0)), QStringList{QStringLiteral("6")});
    EXPECT_EQ(v.groups.at(1).group.toInt(), 3);
    EXPECT_EQ(v.groups.at(1).name, QStringLiteral("CABELOS"));
    EXPECT_EQ(Codes(v.groups.at(1)), (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5")}));
    EXPECT_EQ(v.groups.at(2).name, QStringLiteral("UNHAS"));
    EXPECT_EQ(v.groups.at(3).group.toInt(), 99);
    EXPECT_EQ(v.groups.at(3).name, QString());

    const StockValueLine &tinta = v.groups.at(1).lines.at(0);
    // The cost is cut to two places before multiplying: 3,333 becomes 3,33 and 2 x 3,33 = 6,66.
    EXPECT_DOUBLE_EQ(tinta.unit, 3.33);
    EXPECT_DOUBLE_EQ(tinta.total, 6.66); // 2 x 3,33, not 2 x 3,333
    EXPECT_EQ(tinta.supplier, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(v.groups.at(1).lines.at(1).total, 1.67);  // 0,5 x 3,33 = 1,665
    EXPECT_DOUBLE_EQ(v.groups.at(1).lines.at(2).balance, 1.15); // single precision read as stored
    EXPECT_DOUBLE_EQ(v.groups.at(1).lines.at(2).total, 11.5);
    EXPECT_DOUBLE_EQ(v.groups.at(2).lines.at(0).total, -3.0); // a negative balance, a negative total
    // Group 3: 6,66 + 1,67 + 11,50 = 19,83. The grand total adds product 6 (1 x 1), group 3, group
    // 12 (-1,5 x 2) and product 7 (3 x 0,5): 19,33.
    EXPECT_DOUBLE_EQ(v.groups.at(1).total, 19.83);
    EXPECT_DOUBLE_EQ(v.groups.at(2).total, -3.0);
    EXPECT_DOUBLE_EQ(v.total, 1.0 + 19.83 - 3.0 + 1.5);
}

TEST_F(ProductReports, StockValueAtSaleAndOfOneGroup)
{
    stockOnFile();
    // Group 3 alone at sale prices: 2 x 9 = 18; 7,777 rounds to 7,78 and 0,5 x 7,78 = 3,89; 1,15 x
    // 2 = 2,3; together 24,19.
    const StockValue v = ReadStockValue(mainDb(), 3, StockValueBasis::Sale);
    ASSERT_EQ(v.groups.size(), 1);
    const StockValueGroup &g = v.groups.at(0);
    ASSERT_EQ(g.lines.size(), 3);
    EXPECT_DOUBLE_EQ(g.lines.at(0).total, 18.0);
    EXPECT_DOUBLE_EQ(g.lines.at(1).unit, 7.78);
    EXPECT_DOUBLE_EQ(g.lines.at(1).total, 3.89);
    EXPECT_DOUBLE_EQ(g.lines.at(2).total, 2.3);
    EXPECT_DOUBLE_EQ(g.total, 24.19);
    EXPECT_DOUBLE_EQ(v.total, 24.19);

    const StockValue nails = ReadStockValue(mainDb(), 12, StockValueBasis::Sale);
    ASSERT_EQ(nails.groups.size(), 1);
    // Group 12 at sale: -1,5 x 4,5 = -6,75, a negative total from a negative balance.
    EXPECT_DOUBLE_EQ(nails.groups.at(0).lines.at(0).total, -6.75);
}

TEST_F(ProductReports, StockValuePagesAndRows)
{
    stockOnFile();
    const Output cost = StockValueReport(mainDb(), session.company, AllGroups, StockValueBasis::Cost);
    const QString text = PdfText(cost);
    // The balance prints with one decimal (1,15 as 1,2), unit and total with two; group 99 gets a
    // header with its code and no name.
    for (const char *expected :
         {"Controle de Estoque - Estoque", "EMPRESA STUDIO BELLA", "DATA", "CODIGO PRODUTO FORNECEDOR ATUAL CUSTO TOTAL",
          "GRUPO/FAMILIA: 3 CABELOS", "GRUPO/FAMILIA: 12 UNHAS", "GRUPO/FAMILIA: 99",
          "1 TINTA \"LOURO\" D'ÁVILA 7 2,0 3,33 6,66", "5 SHAMPOO 1,2 10,00 11,50", "2 ESMALTE; VERMELHO -1,5 2,00 -3,00",
          "TOTAL 19,83", "TOTAL -3,00", "TOTAL GERAL 19,33"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ZERADO")));
    EXPECT_FALSE(text.contains(QStringLiteral("SEM SALDO")));

    const QList<QStringList> csv = CsvOf(cost);
    // One header row and the six products with a balance, in order 6, 1, 10, 5, 2, 7: row 2 is
    // product 1 because product 6 comes first, and row 5 keeps the semicolon in its quoted name.
    ASSERT_EQ(csv.size(), 1 + 6);
    EXPECT_EQ(csv.at(0), (QStringList{QStringLiteral("GRUPO/FAMILIA"), QStringLiteral("NOME DO GRUPO"), QStringLiteral("CODIGO"),
                                      QStringLiteral("PRODUTO"), QStringLiteral("FORNECEDOR"), QStringLiteral("ATUAL"),
                                      QStringLiteral("CUSTO"), QStringLiteral("TOTAL")}));
    EXPECT_EQ(csv.at(2), (QStringList{QStringLiteral("3"), QStringLiteral("CABELOS"), QStringLiteral("1"),
                                      QString::fromUtf8("TINTA \"LOURO\" D'ÁVILA"), QStringLiteral("7"), QStringLiteral("2,0"),
                                      QStringLiteral("3,33"), QStringLiteral("6,66")}));
    EXPECT_EQ(csv.at(5).value(3), QStringLiteral("ESMALTE; VERMELHO"));
    EXPECT_EQ(csv.at(5).value(7), QStringLiteral("-3,00"));

    // At sale the column reads VENDA and product 1 totals 2 x 9 = 18,00.
    const QString sale = PdfText(StockValueReport(mainDb(), session.company, AllGroups, StockValueBasis::Sale));
    EXPECT_TRUE(sale.contains(QStringLiteral("CODIGO PRODUTO FORNECEDOR ATUAL VENDA TOTAL"))) << sale.toStdString();
    EXPECT_TRUE(sale.contains(QStringLiteral("1 TINTA \"LOURO\" D'ÁVILA 7 2,0 9,00 18,00"))) << sale.toStdString();
}

TEST_F(ProductReports, ProductListingAndPriceTableByGroup)
{
    stockOnFile();
    const Output all = ProductListing(mainDb(), session.company, AllGroups);
    const QList<QStringList> csv = CsvOf(all);
    // Listing order: the ungrouped product first with an empty group column, then group 3 by code
    // as text (1, 10, 3, 4, 5), then 12 and 99.
    ASSERT_EQ(csv.size(), 1 + 8); // every product, whatever its balance
    EXPECT_EQ(csv.at(0), (QStringList{QStringLiteral("CENTRO DE CUSTO"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"),
                                      QStringLiteral("Unidade")}));
    EXPECT_EQ(csv.at(1), (QStringList{QString(), QStringLiteral("6"), QStringLiteral("AVULSO"), QStringLiteral("UN")}));
    QStringList order;
    for (const QStringList &row : csv.mid(1))
        order << row.value(1);
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("6 1 10 3 4 5 2 7"));
    const QString text = PdfText(all);
    // The header block prints the ENDEREÇO and CNPJ labels and CIDADE and ESTADO with the
    // company's values, and a product with zero balance such as ZERADO still appears.
    for (const char *expected :
         {"Controle de Estoque - Listagem Geral dos Produtos", "DATA", "CODIGO PRODUTO Unidade", "CENTRO DE CUSTO : 3",
          "CENTRO DE CUSTO : 12", "CENTRO DE CUSTO : 99", "ENDEREÇO", "CIDADE CAMPINAS", "ESTADO SP", "CNPJ",
          "1 TINTA \"LOURO\" D'ÁVILA UN", "ZERADO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // Group 3 alone: its five products, 7,777 shown as 7,78, and nothing from group 12.
    const Output prices = SalePriceTable(mainDb(), session.company, 3);
    const QList<QStringList> priceRows = CsvOf(prices);
    ASSERT_EQ(priceRows.size(), 1 + 5);
    EXPECT_EQ(priceRows.at(0).join(QLatin1Char('|')), QStringLiteral("CENTRO DE CUSTO|CODIGO|PRODUTO|Und|VENDA"));
    EXPECT_EQ(priceRows.at(2).join(QLatin1Char('|')), QStringLiteral("3|10|CONDICIONADOR|UN|7,78"));
    const QString priceText = PdfText(prices);
    for (const char *expected : {"Controle de Estoque - Tabela de Venda", "CODIGO PRODUTO Und VENDA", "CENTRO DE CUSTO : 3",
                                 "10 CONDICIONADOR UN 7,78", "5 SHAMPOO UN 2,00"})
        EXPECT_TRUE(priceText.contains(QString::fromUtf8(expected))) << expected << "\n" << priceText.toStdString();
    EXPECT_FALSE(priceText.contains(QStringLiteral("ESMALTE")));
    EXPECT_FALSE(priceText.contains(QStringLiteral("CENTRO DE CUSTO : 12")));
}

TEST_F(ProductReports, AGroupWithoutProductsAndAnEmptyTableGiveOnlyTheHeaders)
{
    group(3, QStringLiteral("CABELOS"));
    // Each case builds one report for a group and gives the column titles its page must still
    // show.
    struct Case {
        const char *what;
        std::function<Output(int group)> build;
        const char *titles;
    };
    const CompanyValues &company = session.company;
    const std::vector<Case> cases{
        {"listagem", [&](int g) { return ProductListing(mainDb(), company, g); }, "CODIGO PRODUTO Unidade"},
        {"tabela", [&](int g) { return SalePriceTable(mainDb(), company, g); }, "CODIGO PRODUTO Und VENDA"},
        {"estoque", [&](int g) { return StockValueReport(mainDb(), company, g, StockValueBasis::Cost); },
         "CODIGO PRODUTO FORNECEDOR ATUAL CUSTO TOTAL"},
        {"kits", [&](int) { return KitListing(mainDb(), company); }, "CODIGO DESCRIÇÃO VALOR"},
    };
    // Round 0 asks for group 3 while the only product is in group 12; round 1 deletes every
    // product and asks for all groups. No kits are on file in either round.
    for (int round = 0; round < 2; ++round) {
        // First group 3, which has no products while another group does; then nothing on file.
        int chosen = 3;
        if (round == 0) {
            product(QStringLiteral("1"), QStringLiteral("ESMALTE"), 12, 1, 1, 1);
        } else {
            RunSql(mainDb(), QStringLiteral("DELETE FROM PRODUTOS"));
            chosen = AllGroups;
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (round ? " vazio" : " grupo sem produtos"));
            const Output out = c.build(chosen);
            ASSERT_TRUE(out.report);
            EXPECT_TRUE(out.table.rows.isEmpty());
            EXPECT_TRUE(out.report->detailTexts().isEmpty());
            const QString text = PdfText(out);
            // The report name is trimmed since it may end in blanks, as the stock report's
            // document name does.
            EXPECT_TRUE(text.contains(out.report->name.trimmed())) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.titles))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("ESMALTE")));
            EXPECT_FALSE(text.contains(QStringLiteral("CENTRO DE CUSTO")));
            EXPECT_FALSE(text.contains(QStringLiteral("GRUPO/FAMILIA")));
            // The CSV holds only its header line.
            EXPECT_EQ(CsvOf(out).size(), 1);
        }
        // Even with no lines the stock report prints a grand total of 0,00.
        EXPECT_TRUE(PdfText(cases.at(2).build(chosen)).contains(QStringLiteral("TOTAL GERAL 0,00")));
    }
}

TEST_F(ProductReports, KitReportListsEveryKitInCodeOrder)
{
    kit(QStringLiteral("B2"), QStringLiteral("ESCOVA + HIDRATAÇÃO"), 80);
    kit(QStringLiteral("A001"), QStringLiteral("MANICURE \"COMPLETA\"; PÉ"), 35.5);
    // Kits come by code, A001 before B2 though inserted later, with values to two places.
    const Output out = KitListing(mainDb(), session.company);
    ASSERT_EQ(out.table.rows.size(), 2);
    EXPECT_EQ(out.table.rows.at(0), (QStringList{QStringLiteral("A001"), QString::fromUtf8("MANICURE \"COMPLETA\"; PÉ"),
                                                 QStringLiteral("35,50")}));
    EXPECT_EQ(out.table.rows.at(1).value(2), QStringLiteral("80,00"));
    // The CSV read back equals headers plus rows exactly, so the quotes and the semicolon in a
    // name survive the round trip.
    EXPECT_EQ(CsvOf(out), (QList<QStringList>{out.table.headers} + out.table.rows));
    const QString text = PdfText(out);
    for (const char *expected : {"RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS", "EMPRESA STUDIO BELLA", "CIDADE CAMPINAS SP",
                                 "CODIGO DESCRIÇÃO VALOR", "A001 MANICURE \"COMPLETA\"; PÉ 35,50", "B2 ESCOVA + HIDRATAÇÃO 80,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The state stands beside the city here, not on a line of its own.
    EXPECT_FALSE(text.contains(QStringLiteral("ESTADO")));
}

TEST(ProductReportsOlderDatabase, ANameOfAThousandCharactersIsListedWholeAndPrintedCut)
{
    // An older installation may have widened NOME; the reports take what the database holds.
    auto dbs = TestDatabases::local(QStringLiteral("wide/"));
    // The column is widened so a 1000-character name fits.
    RunSql(dbs->main(), QStringLiteral("ALTER TABLE PRODUTOS ALTER NOME TYPE VARCHAR(1000)"));
    QString name = QString::fromUtf8("ESMALTE \"PINK\"; D'ÁVILA ");
    // The name is padded with W to exactly 1000 characters and ends in FIM, so a cut shows as FIM
    // missing.
    name += QString(1000 - name.size() - 3, QLatin1Char('W')) + QStringLiteral("FIM");
    ASSERT_EQ(name.size(), 1000);
    // The name goes in as a bound value, so its quotes need no escaping.
    RunSql(dbs->main(),
           QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR) VALUES (1, '77', ?, 3, 2, 1, 12.5)"),
           {name});
    CompanyValues company;
    const std::vector<Output> outputs{ProductListing(dbs->main(), company, AllGroups),
                                      SalePriceTable(dbs->main(), company, AllGroups),
                                      StockValueReport(dbs->main(), company, AllGroups, StockValueBasis::Sale)};
    for (const Output &out : outputs) {
        SCOPED_TRACE(out.report->name.toStdString());
        ASSERT_EQ(out.table.rows.size(), 1);
        // The table row holds the whole name; the printed page holds only its start.
        EXPECT_TRUE(out.table.rows.at(0).contains(name));
        const QString text = PdfText(out);
        EXPECT_TRUE(text.contains(QString::fromUtf8("ESMALTE \"PINK\"; D'ÁVILA"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("FIM")));
    }
    // The columns after the name are still there.
    EXPECT_TRUE(PdfText(outputs.at(1)).contains(QStringLiteral("12,50")));
    // Stock value at sale: 2,0 x 12,50 = 25,00.
    EXPECT_TRUE(PdfText(outputs.at(2)).contains(QStringLiteral("2,0 12,50 25,00")));
}

namespace {

// Answers the print preview: how many pages it shows and which document it is.
struct PreviewSeen {
    // -1 means no preview was seen.
    int pages = -1;
    QString document;
};

// A click on the round button of a choice, where the operator clicks.
void ClickChoice(QRadioButton *choice)
{
    // Clicks six pixels from the left at mid-height, on the button's indicator rather than its
    // text.
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
}

std::unique_ptr<ModalWatch> WatchPreview(PreviewSeen &seen)
{
    // The watch keeps a reference to seen, so seen must outlive it; the preview is updated so
    // pageCount counts laid-out pages, and rejecting it lets the screen's print call return.
    return std::make_unique<ModalWatch>("QPrintPreviewDialog", [&seen](QWidget *w) {
        auto *preview = static_cast<QPrintPreviewDialog *>(w);
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        pages->updatePreview();
        seen.pages = pages->pageCount();
        seen.document = preview->printer()->docName();
        preview->reject();
    });
}

} // namespace

TEST_F(ProductReports, ListScreensPrintTheChosenGroupAndClose)
{
    stockOnFile();
    struct Case {
        std::function<std::unique_ptr<GroupReportScreen>()> make;
        QString caption;
        QString document;
    };
    // Each case builds a screen and gives its window title and the document name its preview must
    // show.
    const std::vector<Case> cases{
        {[this] { return std::make_unique<ProductListScreen>(session); }, QStringLiteral("Listagem Geral dos Produtos"),
         QStringLiteral("Controle de Estoque - Listagem Geral dos Produtos")},
        {[this] { return std::make_unique<PriceTableScreen>(session); }, QStringLiteral("Tabela de Venda"),
         QStringLiteral("Controle de Estoque - Tabela de Venda")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const auto screen = c.make();
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        EXPECT_EQ(screen->windowTitle(), c.caption);
        QComboBox *groups = screen->groupChoice();
        // Only groups on TIPOS are offered, so group 99 is missing.
        ASSERT_EQ(groups->count(), 3);
        EXPECT_EQ(groups->itemText(0), QStringLiteral("0000 - Todos"));
        EXPECT_EQ(groups->itemText(1), QStringLiteral("0003 - CABELOS"));
        EXPECT_EQ(groups->itemText(2), QStringLiteral("0012 - UNHAS"));
        EXPECT_EQ(screen->focusWidget(), groups);
        EXPECT_EQ(screen->chosenGroup(), AllGroups);
        EXPECT_EQ(screen->backButton()->toolTip(), QStringLiteral("Retornar ao menu principal"));

        // Down selects group 3; Return passes the focus to the print button, and Return there
        // previews one page and closes the screen as accepted.
        QTest::keyClick(groups, Qt::Key_Down);
        EXPECT_EQ(screen->chosenGroup(), 3);
        QTest::keyClick(groups, Qt::Key_Return);
        ASSERT_EQ(screen->focusWidget(), screen->printButton());
        PreviewSeen seen;
        const auto watch = WatchPreview(seen);
        QTest::keyClick(screen->printButton(), Qt::Key_Return);
        EXPECT_EQ(seen.document, c.document);
        EXPECT_EQ(seen.pages, 1);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(screen->result(), QDialog::Accepted);
    }

    ProductListScreen back(session);
    back.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&back));
    // The back button closes the screen as rejected.
    QTest::mouseClick(back.backButton(), Qt::LeftButton);
    EXPECT_FALSE(back.isVisible());
    EXPECT_EQ(back.result(), QDialog::Rejected);
}

TEST_F(ProductReports, StockPrintScreenPreviewsAtSaleByDefaultOrAtCost)
{
    stockOnFile();
    StockPrintScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(".: Estoque Atual - Impressão Rapida :."));
    // Sale value and preview are chosen when the screen opens.
    EXPECT_TRUE(screen.saleChoice()->isChecked());
    EXPECT_TRUE(screen.previewChoice()->isChecked());
    EXPECT_EQ(screen.costChoice()->text(), QStringLiteral("Valor de custo"));
    EXPECT_EQ(screen.saleChoice()->text(), QStringLiteral("Vialor de venda"));
    EXPECT_EQ(screen.printerChoice()->text(), QStringLiteral("Impressora"));
    EXPECT_EQ(screen.previewChoice()->text(), QStringLiteral("Video/Impressora"));
    QStringList boxes;
    for (const QGroupBox *box : screen.findChildren<QGroupBox *>())
        boxes << box->title();
    // The two group boxes, by title, in the order findChildren returns them.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("| Usar valores |"), QString::fromUtf8("| Opção |")}));

    EXPECT_EQ(screen.focusWidget(), screen.groupChoice());
    QTest::keyClick(screen.groupChoice(), Qt::Key_Tab);
    // Tab from the group lands on one of the value choices; which one is left open.
    EXPECT_TRUE(screen.focusWidget() == screen.costChoice() || screen.focusWidget() == screen.saleChoice());
    ClickChoice(screen.costChoice());
    EXPECT_TRUE(screen.costChoice()->isChecked());
    PreviewSeen seen;
    const auto watch = WatchPreview(seen);
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    // The document name ends in a blank.
    EXPECT_EQ(seen.document, QStringLiteral("Controle de Estoque - Estoque "));
    EXPECT_EQ(seen.pages, 1);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(ProductReports, StockPrintStraightToAPrinterThatIsNotThereSaysSoAndStays)
{
    // Skipped where a default printer exists, as the job would be sent to it.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer: the job would really print";
    stockOnFile();
    StockPrintScreen screen(session);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ClickChoice(screen.printerChoice());
    ASSERT_TRUE(screen.printerChoice()->isChecked());
    MessageBoxes boxes;
    PreviewSeen preview; // none is expected; a preview that opens is closed and told
    const auto watch = WatchPreview(preview);
    // Without a printer one failure mentioning the printer is shown, no preview opens, and the
    // screen stays with its print button enabled.
    QTest::mouseClick(screen.printButton(), Qt::LeftButton);
    EXPECT_EQ(preview.pages, -1);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("impressora"), Qt::CaseInsensitive));
    // Nothing went out: the screen stays, ready for the preview.
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.printButton()->isEnabled());
}

TEST(ProductReportsBrokenDatabase, AFailedReadIsShownAndTheStockScreenCloses)
{
    auto dbs = TestDatabases::local(QStringLiteral("broken/"));
    Session session;
    session.connections = &dbs->connections();
    InsertRow(dbs->main(), QStringLiteral("TIPOS"), {{"ID", 1}, {"CODIGO", 3}, {"NOME", QStringLiteral("CABELOS")}});
    // Reads of PRODUTOS are made to fail, so each screen below meets a failed read.
    BreakReads(dbs->main(), QStringLiteral("PRODUTOS"), 1);

    StockPrintScreen stock(session);
    stock.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stock));
    {
        MessageBoxes boxes;
        // The stock screen shows the failure and closes as rejected.
        QTest::mouseClick(stock.printButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.failures().size(), 1);
        EXPECT_TRUE(boxes.failures().first().contains(BrokenReadText));
    }
    EXPECT_FALSE(stock.isVisible());
    EXPECT_EQ(stock.result(), QDialog::Rejected);

    // The other lists keep their screen open to try again.
    PriceTableScreen prices(session);
    prices.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prices));
    {
        MessageBoxes boxes;
        // The price table shows the failure but stays open with print enabled; reject then closes
        // it.
        QTest::mouseClick(prices.printButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.failures().size(), 1);
        EXPECT_TRUE(boxes.failures().first().contains(BrokenReadText));
    }
    EXPECT_TRUE(prices.isVisible());
    EXPECT_TRUE(prices.printButton()->isEnabled());
    prices.reject();

    // The kit report called from the kit editor's menu shows its failure over the editor.
    RunSql(dbs->main(), QStringLiteral("DROP TABLE KITMASTER"));
    QDialog editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    MessageBoxes boxes;
    // With KITMASTER dropped, the kit report shows one failure whose text names the table.
    ShowKitReport(session, &editor);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("KITMASTER"))) << boxes.failures().first().toStdString();
}

TEST_F(ProductReports, KitReportFromTheEditorsMenuIsPreviewed)
{
    kit(QStringLiteral("A001"), QStringLiteral("MANICURE"), 35.5);
    QDialog editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    PreviewSeen seen;
    const auto watch = WatchPreview(seen);
    // The kit report opens in a preview named after the report, one page for one kit.
    ShowKitReport(session, &editor);
    EXPECT_EQ(seen.document, QString::fromUtf8("RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS"));
    EXPECT_EQ(seen.pages, 1);
}
