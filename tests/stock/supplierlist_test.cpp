// The supplier list, as printed and as written by orlena-admin.
#include "pdftext.h"
#include "dbfixture.h"
#include "report/render.h"
#include "stock/supplierlist.h"
#include "stock/suppliers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

class SupplierListTest : public LocalDbTest {};

TEST_F(SupplierListTest, ThreeLinesPerSupplierInCodeOrderAndAHeaderLineForTheSpreadsheet)
{
    // Supplier 12 is created before supplier 3, so the list order comes from the codes and not
    // from insertion.
    CreateWithCode(conns(), SupplierTable, 12,
                   {{"NOME", QStringLiteral("DISTRIBUIDORA SOL")}, {"CIDADE", QStringLiteral("SÃO PAULO")},
                    {"FONE", QStringLiteral("(11) 3333-4444")}});
    CreateWithCode(conns(), SupplierTable, 3, {{"NOME", QStringLiteral("BELEZA; LTDA")}});
    CompanyValues company;
    company.CompanyName = QStringLiteral("STUDIO BELLA");
    const report::Output out = SupplierList(mainDb(), company);
    ASSERT_TRUE(out.report);
    const QList<QStringList> lines = out.report->detailTexts();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0).value(0), QStringLiteral("3"));
    EXPECT_EQ(lines.at(3).value(1), QStringLiteral("DISTRIBUIDORA SOL"));
    EXPECT_EQ(lines.at(4).value(0), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(lines.at(5).value(0), QStringLiteral("(11) 3333-4444"));
    // The spreadsheet table has one row per supplier and a header line starting with CODIGO.
    ASSERT_EQ(out.table.rows.size(), 2);
    EXPECT_EQ(out.table.headers.first(), QStringLiteral("CODIGO"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
    // The rendered PDF must carry the title, the company, the column headers and both names, the
    // semicolon in "BELEZA; LTDA" included.
    ASSERT_TRUE(report::WritePdf(report::PagesOf(*out.report), pdf));
    const QString text = PdfText(pdf);
    for (const char *expected : {"Listegem de Fornecedores", "STUDIO BELLA", "NOME DO FORNECEDOR", "I.ESTADUAL",
                                 "TELEFONE", "DISTRIBUIDORA SOL", "BELEZA; LTDA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}
