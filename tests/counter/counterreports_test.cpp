// The reprint of a sale and the promissory note, read back from their PDFs.
#include "pdftext.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "counter/counterreports.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"
#include "platform/sql.h"
#include "report/render.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {
// Renders the report's pages to a PDF in a temporary directory and returns its text; if writing
// fails it returns an empty string, so every contains check in the caller fails.
QString PdfText(const report::Output &out)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    if (!report::WritePdf(report::PagesOf(*out.report), pdf))
        return {};
    // Qualified, because the unqualified name here finds only this function.
    return orlena::test::PdfText(pdf);
}

class CounterReports : public LocalDbTest {};
} // namespace

TEST_F(CounterReports, TheReprintListsWhatTheClosingWrote)
{
    // The CONTDATA row gives cash 5 the date 10/12/26, and the text check below expects that date
    // although the closing runs on 13/12/26.
    RunSql(mainDb(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    InsertRow(mainDb(), QStringLiteral("CONTDATA"), {{"ID", 1}, {"CAIXA", 5}, {"DATA", QDate(2026, 12, 10)}});
    // The catalog name, SHAMPOO ANTICASPA, differs from the line's own "SHAMPOO"; the reprint row
    // and the PDF are expected to show the catalog name.
    InsertRow(mainDb(), QStringLiteral("PRODUTOS"), {{"ID", 1}, {"CODIGO", QStringLiteral("10")}, {"NOME", QStringLiteral("SHAMPOO ANTICASPA")}});
    InsertRow(mainDb(), QStringLiteral("CLIENTES"), {{"ID", 1}, {"CODIGO", 15}, {"NOME", QStringLiteral("MARIA DAS DORES")}});
    OpenComanda(conns(), 12, 15, 1);
    AddLine(conns(), 12, {QStringLiteral("10"), QStringLiteral("SHAMPOO"), 2, Money::FromCents(2000), 1, false});
    ClosingInput in;
    in.comanda = 12;
    in.clientCode = 15;
    in.linesTotal = Money::FromCents(4000);
    in.methodAmounts = {{1, Money::FromCents(4000)}};
    in.today = QDate(2026, 12, 13);
    const int number = CloseComanda(conns(), in).number;

    CompanyValues company;
    company.CompanyName = QStringLiteral("STUDIO BELLA");
    // The reprint is asked for by cash 5 and the sale number that the closing returned.
    const report::Output out = ReceiptReprint(mainDb(), company, 5, number);
    // One row per sold line: code, name, quantity, unit price and line total, the amounts in comma
    // notation; here 2 × 20,00 = 40,00.
    ASSERT_EQ(out.table.rows.size(), 1);
    EXPECT_EQ(out.table.rows.first(), (QStringList{QStringLiteral("10"), QStringLiteral("SHAMPOO ANTICASPA"),
                                                   QStringLiteral("2"), QStringLiteral("20,00"), QStringLiteral("40,00")}));
    const QString text = PdfText(out);
    for (const char *expected : {"Reimpressão do Cupom de Venda", "STUDIO BELLA", "Cupom", "10/12/26", "MARIA DAS DORES",
                                 "PRODUTO", "SHAMPOO ANTICASPA", "40,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // A number with no sale still renders, with "Nao Encontrado..." in its text.
    EXPECT_TRUE(PdfText(ReceiptReprint(mainDb(), company, 5, number + 1)).contains(QStringLiteral("Nao Encontrado...")));
}

// No database: the note is built only from PromissoryInput.
TEST(PromissoryNoteText, AmountsDatesAndWords)
{
    PromissoryInput in;
    in.company.CompanyName = QStringLiteral("STUDIO BELLA");
    in.company.CompanyCnpj = QStringLiteral("12.345.678/0001-90");
    in.company.CompanyCity = QStringLiteral("CAMPINAS");
    in.amountDue = 1234.56;
    in.dueDate = QDate(2027, 1, 13);
    in.today = QDate(2026, 12, 13);
    in.nextClosingNumber = 124;
    in.client = {QStringLiteral("MARIA DAS DORES"), QStringLiteral("123.456.789-00"), QStringLiteral("RUA A, 1"), QStringLiteral("CAMPINAS")};
    // simplified() collapses line breaks and runs of spaces, so the long phrases match even where
    // the PDF breaks them across lines.
    const QString text = PdfText(PromissoryNote(in)).simplified();
    for (const char *expected : {"NOTA PROMISSÓRIA", "1234,56",
                                 "Aos treze dias do mês Janeiro do ano dois mil e vinte e sete pagarei(emos) por esta ÚNICA via",
                                 "STUDIO BELLA CNPJ 12.345.678/0001-90 ou a sua ordem a quantia de",
                                 "R$ 1.234,56 (um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos)",
                                 "CAMPINAS 13 de Dezembro de 2026", "06000124", "13/01/27", "MARIA DAS DORES", "Avalista 1:",
                                 "Avalista 2:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
