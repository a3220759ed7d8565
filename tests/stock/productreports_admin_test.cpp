// The product lists and the kit report written by `orlena-admin report`, as a technician runs it.
#include "pdftext.h"
#include "adminrun.h"
#include "dbfixture.h"
#include "platform/connections.h"
#include "platform/sql.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Reads a file written by the admin tool as UTF-8 lines ended by CRLF; the empty piece after the
// last CRLF is dropped, so a file ending in CRLF gives exactly its lines. A file that cannot be
// opened gives one marker line, so the comparison fails and shows it.
QStringList Lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(sem arquivo)")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}


// Asks pdfinfo for the PDF's page size and returns the "Page size:" line with its blanks
// collapsed, or an empty string when no such line comes back within 60 seconds.
QString PdfPageSize(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.simplified();
    return {};
}

} // namespace

// The data goes in through the installation's own connections, which are closed before the admin
// tool runs as a separate process on the same folder.
TEST(ProductReportsAdmin, EachReportToCsvAndPdfWithItsOptions)
{
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    {
        Connections &c = dir.open();
        const QSqlDatabase db = c.db(Db::Main);
        RunSql(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 3, 'CABELOS')"));
        // Product 1 carries quotes, a semicolon and an apostrophe in its name, a cost of 3.333 and
        // supplier 7; product 2 sits in group 12, which has no TIPOS row, with a balance of -1.
        RunSql(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, ESTGERAL, CUSTO, VALOR, FORNECEDOR) "
                                  "VALUES (1, '1', 'TINTA \"LOURO\"; D''ÁVILA', 3, 'UN', 2, 3.333, 9, 7)"));
        RunSql(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, ESTGERAL, CUSTO, VALOR) "
                                  "VALUES (2, '2', 'ESMALTE', 12, 'FR', -1, 2, 4.5)"));
        RunSql(db, QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (1, 'A001', 'MANICURE', 35.5)"));
        dir.close();
    }
    struct Case {
        QStringList args;
        QStringList csv;
        const char *pdfText;
    };
    // Worked numbers: at cost 2 x 3,33 = 6,66, the cost cut to two places first; at sale 2 x 9 =
    // 18 and -1 x 4,5 = -4,5, together 13,50. "0012" picks group 12. A field with a semicolon or
    // quote is quoted with inner quotes doubled, and group 12's name is empty.
    const std::vector<Case> cases{
        {{QStringLiteral("kits")},
         {QString::fromUtf8("CODIGO;DESCRIÇÃO;VALOR"), QStringLiteral("A001;MANICURE;35,50")},
         "RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS"},
        {{QStringLiteral("products")},
         {QStringLiteral("CENTRO DE CUSTO;CODIGO;PRODUTO;Unidade"),
          QString::fromUtf8("3;1;\"TINTA \"\"LOURO\"\"; D'ÁVILA\";UN"), QStringLiteral("12;2;ESMALTE;FR")},
         "Controle de Estoque - Listagem Geral dos Produtos"},
        {{QStringLiteral("prices"), QStringLiteral("--group"), QStringLiteral("0012")},
         {QStringLiteral("CENTRO DE CUSTO;CODIGO;PRODUTO;Und;VENDA"), QStringLiteral("12;2;ESMALTE;FR;4,50")},
         "Controle de Estoque - Tabela de Venda"},
        {{QStringLiteral("stock-value"), QStringLiteral("--group"), QStringLiteral("0003"), QStringLiteral("--cost")},
         {QStringLiteral("GRUPO/FAMILIA;NOME DO GRUPO;CODIGO;PRODUTO;FORNECEDOR;ATUAL;CUSTO;TOTAL"),
          QString::fromUtf8("3;CABELOS;1;\"TINTA \"\"LOURO\"\"; D'ÁVILA\";7;2,0;3,33;6,66")},
         "TOTAL GERAL 6,66"},
        {{QStringLiteral("stock-value")},
         {QStringLiteral("GRUPO/FAMILIA;NOME DO GRUPO;CODIGO;PRODUTO;FORNECEDOR;ATUAL;VENDA;TOTAL"),
          QString::fromUtf8("3;CABELOS;1;\"TINTA \"\"LOURO\"\"; D'ÁVILA\";7;2,0;9,00;18,00"),
          QStringLiteral("12;;2;ESMALTE;;-1,0;4,50;-4,50")},
         "TOTAL GERAL 13,50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QString csv = dir.filePath(QStringLiteral("r.csv"));
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        // Old outputs are removed so a file left by an earlier case cannot pass for this one's.
        QFile::remove(csv);
        QFile::remove(pdf);
        const AdminRun r = RunAdmin(QStringList{QStringLiteral("report")} + c.args
                                 + QStringList{QStringLiteral("--folder"), dir.folder(), QStringLiteral("--pdf"), pdf,
                                               QStringLiteral("--csv"), csv});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(Lines(csv), c.csv);
        EXPECT_TRUE(PdfText(pdf).simplified().contains(QString::fromUtf8(c.pdfText))) << PdfText(pdf).simplified().toStdString();
        // Without --paper the page is letter, 612 x 792 points.
        EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("Page size: 612 x 792 pts (letter)"));
    }

    const QString a4 = dir.filePath(QStringLiteral("a4.pdf"));
    // The same prices report with --paper a4 must come out on A4 pages.
    ASSERT_EQ(RunAdmin({QStringLiteral("report"), QStringLiteral("prices"), QStringLiteral("--paper"), QStringLiteral("a4"),
                     QStringLiteral("--folder"), dir.folder(), QStringLiteral("--pdf"), a4})
                  .code,
              0);
    EXPECT_TRUE(PdfPageSize(a4).contains(QStringLiteral("(A4)"))) << PdfPageSize(a4).toStdString();

    // Mistakes in the options are told plainly, with exit code 1 and nothing written.
    for (const QStringList &bad : {QStringList{QStringLiteral("products"), QStringLiteral("--group"), QStringLiteral("CABELOS")},
                                   QStringList{QStringLiteral("prices"), QStringLiteral("--group"), QStringLiteral("-3")},
                                   QStringList{QStringLiteral("kits"), QStringLiteral("--paper"), QStringLiteral("a3")}}) {
        // A group that is not a number, a negative group and an unknown paper each end with exit
        // code 1, a message naming the bad value and no PDF.
        SCOPED_TRACE(bad.join(QLatin1Char(' ')).toStdString());
        const QString pdf = dir.filePath(QStringLiteral("ruim.pdf"));
        const AdminRun r = RunAdmin(QStringList{QStringLiteral("report")} + bad
                                 + QStringList{QStringLiteral("--folder"), dir.folder(), QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(bad.last())) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }

    // --help succeeds and names each report and each option.
    const AdminRun help = RunAdmin({QStringLiteral("report"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    for (const char *listed : {"kits", "products", "prices", "stock-value", "--group", "--cost", "--paper"})
        EXPECT_TRUE(help.out.contains(QLatin1String(listed))) << listed;
}
