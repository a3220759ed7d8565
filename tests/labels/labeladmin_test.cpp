// `orlena-admin report` for the label sheets: the same labels written to PDF and their rows to CSV.
#include "adminrun.h"
#include "labelpdf.h"
#include "platform/connections.h"
#include "platform/sql.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Runs orlena-admin with `home` as the workstation folder (where the label settings live).
AdminRun Admin(const QString &home, const QStringList &args)
{
    // No extra environment is passed; `home` serves as the workstation folder.
    return RunAdmin(args, {}, home);
}

// Returns no lines when the file cannot be opened. The empty piece after the final CRLF is
// dropped.
QStringList CsvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(LabelAdmin, BarcodeMailingAndReturnLabelsFromTheCommandLine)
{
    // The temporary folder serves as both the workstation folder and the database folder.
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_EQ(Admin(folder, {QStringLiteral("init"), QStringLiteral("--folder"), folder, QStringLiteral("--password"),
                             QStringLiteral("X"), QStringLiteral("--company"), QStringLiteral("STUDIO BELLA")})
                  .code,
              0);
    {
        // Opens the databases that `init` created, using the credentials it saved, so the rows
        // below land where the command line reads them.
        Connections c(QStringLiteral("label-admin/"));
        ConnectionTarget t;
        t.localFolder = folder;
        t.credentials = DatabaseSettings::load().credentials;
        c.setTarget(t);
        // open() returns a value only on failure.
        ASSERT_FALSE(c.open(StartOrder).has_value());
        int id = 1;
        for (const char *code : {"000001", "000002", "000003", "000004", "000005", "7891234567895"})
            RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR) VALUES (?, ?, ?, 10.5)"),
                   QVariantList{id++, QString::fromLatin1(code), QString(QStringLiteral("PRODUTO ") + QLatin1String(code))});
        // The client's name holds a semicolon and a quote, to check CSV quoting further down.
        RunSql(c.db(Db::Main), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, DEPEN4) "
                                              "VALUES (1, 7, 'ana; d''ávila', 'rua a', 'santos', 'sp', '11000-000', '03')"));
        RunSql(c.db(Db::History), QStringLiteral("INSERT INTO HISTORICO (ID, CLIENTE, VALIDADE) VALUES (1, 7, '2024-03-10')"));
        // Connections are closed before any report runs in its own process.
        c.closeAll();
    }
    const QString pdf = dir.filePath(QStringLiteral("e.pdf"));
    const QString csv = dir.filePath(QStringLiteral("e.csv"));
    // Removing the outputs first means each check sees only the files of its own run, and a
    // refused run is shown to write nothing.
    const auto report = [&](QStringList args) {
        QFile::remove(pdf);
        QFile::remove(csv);
        args = QStringList{QStringLiteral("report")} + args
            + QStringList{QStringLiteral("--folder"), folder, QStringLiteral("--pdf"), pdf, QStringLiteral("--csv"), csv};
        return Admin(folder, args);
    };

    // Five products four a row: the fifth fills the second row.
    AdminRun r = report({QStringLiteral("barcode-labels"), QStringLiteral("--codes"), QStringLiteral("1-5"),
                         QStringLiteral("--no-price"), QStringLiteral("--company"), QStringLiteral("SALÃO; \"X\"")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = CsvLines(csv);
    // A header plus 8 labels: five products four a row, with the fifth filling the second row.
    // With --no-price the price column is empty.
    ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("LINHA;ETIQUETA;CODIGO;NOME;PRECO;CODIGO DE BARRAS"));
    EXPECT_EQ(lines.at(1), QStringLiteral("1;1;000001;PRODUTO 000001;;Code 39"));
    EXPECT_EQ(lines.at(8), QStringLiteral("2;4;000005;PRODUTO 000005;;Code 39"));
    const QString text = PdfPages(pdf).value(0);
    // The company's semicolon and quotes reach the PDF unchanged.
    EXPECT_TRUE(text.contains(QStringLiteral("SALÃO; \"X\""))) << text.toStdString();

    // A range no product lies in is refused, not written as a blank sheet.
    r = report({QStringLiteral("barcode-labels"), QStringLiteral("--codes"), QStringLiteral("20-40")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nenhum produto nessa faixa de códigos"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // The page: the EAN code on line 1, line 2 empty, 3 on line 3; bars in Code 39.
    r = report({QStringLiteral("barcode-labels"), QStringLiteral("--lines"), QStringLiteral("7891234567895,,3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = CsvLines(csv);
    ASSERT_EQ(lines.size(), 9);
    // The 13-digit code prints as Code 39 on the page print.
    EXPECT_EQ(lines.at(1), QStringLiteral("1;1;7891234567895;PRODUTO 7891234567895;10,50;Code 39"));
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("3;1;000003;")));
    const QList<QImage> pages = RenderPdf(pdf);
    ASSERT_EQ(pages.size(), 1);
    // 10 mm at 96 dpi is about 37.8 pixels, and the 7 mm top about 26.5. The box is one default
    // 176 by 71 label.
    const double margin = 10 / 25.4 * 96;
    const auto read = DecodeAt(pages.first(), QRectF(margin, 7 / 25.4 * 96, 176, 71), ZXing::BarcodeFormat::Code39);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, QStringLiteral("7891234567895"));

    r = report({QStringLiteral("mailing-labels"), QStringLiteral("--filter"), QStringLiteral("month"), QStringLiteral("--value"),
                QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = CsvLines(csv);
    ASSERT_EQ(lines.size(), 4);
    // Mailing labels upper-case the fields and quote the name, which holds a semicolon.
    EXPECT_EQ(lines.at(1), QStringLiteral("1;1;\"ANA; D'ÁVILA\";RUA A;SANTOS;SP;11000-000"));

    r = report({QStringLiteral("return-labels"), QStringLiteral("--from"), QStringLiteral("01/03/24"), QStringLiteral("--to"),
                QStringLiteral("31/03/24")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = CsvLines(csv);
    ASSERT_EQ(lines.size(), 4);
    // Return labels keep the stored case.
    EXPECT_EQ(lines.at(1), QStringLiteral("1;1;\"ana; d'ávila\";rua a;santos;sp;11000-000"));

    // Mistakes are said and nothing is written.
    const struct {
        QStringList args;
        const char *said;
    } bad[] = {
        {{QStringLiteral("return-labels"), QStringLiteral("--from"), QStringLiteral("31/02/24"), QStringLiteral("--to"),
          QStringLiteral("31/03/24")},
         "Data Incorreta"},
        {{QStringLiteral("barcode-labels"), QStringLiteral("--copies"), QStringLiteral("5")}, "--copies"},
        {{QStringLiteral("barcode-labels"), QStringLiteral("--per-row"), QStringLiteral("quatro")}, "--per-row"},
        {{QStringLiteral("barcode-labels"), QStringLiteral("--lines"), QStringLiteral("1,2"), QStringLiteral("--per-row"),
          QStringLiteral("2")},
         "--per-row"},
        {{QStringLiteral("mailing-labels"), QStringLiteral("--filter"), QStringLiteral("month"), QStringLiteral("--value"),
          QStringLiteral("13")},
         "--value"},
        {{QStringLiteral("mailing-labels"), QStringLiteral("--height"), QStringLiteral("0")}, "--height"},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.args.join(QLatin1Char(' ')).toStdString());
        r = report(b.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(b.said))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Help must list all three label reports and their own options.
    const AdminRun help = Admin(folder, {QStringLiteral("report"), QStringLiteral("--help")});
    for (const char *name : {"barcode-labels", "mailing-labels", "return-labels", "--per-row", "--lines", "--height"})
        EXPECT_TRUE(help.out.contains(QLatin1String(name))) << name;
}
