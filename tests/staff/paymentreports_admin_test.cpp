// The commission report and the voucher statement written by `orlena-admin report`, as a
// technician runs them, against figures worked out by hand; and the options it refuses.
#include "adminrun.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/connections.h"
#include "platform/sql.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Runs the admin tool's report command as a separate process against one installation seeded once
// for the whole suite. Its CSV and PDF output are compared line by line with figures worked by
// hand. Lines splits a CSV written with CRLF endings into lines; for a missing file it returns one
// marker line, so comparisons fail with a readable difference. report() adds the subcommand and
// the installation folder to each argument list. Wrong options must end with exit code 1, a
// message on stderr and no PDF written.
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

class PaymentReportsAdmin : public ::testing::Test {
protected:
    // The installation is built and seeded once for all tests and closed before any report runs.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<AdminInstallation>();
        ASSERT_TRUE(s_dir->made());
        const QSqlDatabase db = s_dir->open().db(Db::Main);
        // Service row 4 is in session 4, outside the period 5 to 6, and the vouchers are inserted
        // out of date order, so the statement must sort them.
        for (const char *sql : {
                 "INSERT INTO VENDEDOR (ID, CODIGO, NOME, ALUGUEL) VALUES (1, 12, 'MARIA SILVA', 150)",
                 "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 100, 'ANA PAULA')",
                 "INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO) VALUES (1, 'S01', 'CORTE', 12.5)",
                 // Card 100 at 30 %, held 100 at 20 %, cash 55,55 at 30 %; one before the period.
                 "INSERT INTO SERVICO (ID, CAIXA, CODIGO, TIPO, VALOR, SERVICO, SERVICONOME, COMISSAO, CLIENTE, CONTROLE, "
                 "COMANDA, DATA) VALUES (1, 5, 12, 9, 100, 'S01', 'CORTE', 30, 100, 50, '7', '2026-03-05')",
                 "INSERT INTO SERVICO (ID, CAIXA, CODIGO, TIPO, VALOR, SERVICO, SERVICONOME, COMISSAO, CLIENTE, CONTROLE, "
                 "COMANDA, DATA) VALUES (2, 5, 12, 7, 100, 'S01', 'CORTE', 20, 100, 51, '8', '2026-03-05')",
                 "INSERT INTO SERVICO (ID, CAIXA, CODIGO, TIPO, VALOR, SERVICO, SERVICONOME, COMISSAO, CLIENTE, CONTROLE, "
                 "COMANDA, DATA) VALUES (3, 6, 12, 1, 55.55, 'S01', 'CORTE', 30, 100, 52, '9', '2026-03-06')",
                 "INSERT INTO SERVICO (ID, CAIXA, CODIGO, TIPO, VALOR, SERVICO, SERVICONOME, COMISSAO, CLIENTE, CONTROLE, "
                 "COMANDA, DATA) VALUES (4, 4, 12, 1, 80, 'S01', 'CORTE', 30, 100, 40, '6', '2026-03-04')",
                 // Vouchers typed out of date order.
                 "INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (1, 12, '2026-03-01', 'VALE', 100)",
                 "INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (2, 12, '2026-03-10', 'VALE 2', 50)",
                 "INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, CREDITO) VALUES (3, 12, '2026-03-05', 'DEVOLUCAO', 12.55)",
                 "INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (4, 12, '2026-02-15', 'VALE FEV', 20)"})
            RunSql(db, QString::fromUtf8(sql));
        s_dir->close();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // The list is taken by value so the subcommand can be put in front of the caller's options.
    static AdminRun report(QStringList args)
    {
        args.prepend(QStringLiteral("report"));
        args << QStringLiteral("--folder") << s_dir->folder();
        return RunAdmin(args);
    }
    static inline std::unique_ptr<AdminInstallation> s_dir;
};

// Header shared by both commission runs, with columns separated by semicolons.
const QString Header = QString::fromUtf8("DATA;Nota;O.Serv;CLIENTE/SERVIÇO;VALOR;PRODUTO;TIPO/PAG;VLR LIQ;COM%;COMISSÃO");

TEST_F(PaymentReportsAdmin, TheCommissionsOfAPeriodAsComputedByHand)
{
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("c.csv"));
    const QString pdf = out.filePath(QStringLiteral("c.pdf"));
    AdminRun r = report({QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"),
                         QStringLiteral("12"), QStringLiteral("--percent"), QStringLiteral("40"), QStringLiteral("--csv"), csv,
                         QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Worked: gross 100,00 + 100,00 + 55,55 = 255,55; net 96,50 + 96,50 + 55,55 = 248,55;
    // commission 38,60 + 0,00 + 22,22 = 60,82; the vouchers row counts all four vouchers, 100 + 50
    // + 20 − 12,55 = 157,45; O.Serv shows COMANDA.
    EXPECT_EQ(Lines(csv),
              (QStringList{Header,
                           QStringLiteral("05/03/26;50;7;ANA PAULA/CORTE;100,00;12,50;Cart Deb/Cre;96,50;40,00;38,60"),
                           QStringLiteral("05/03/26;51;8;ANA PAULA/CORTE;100,00;12,50;Pend C/C;96,50;40,00;0,00"),
                           QStringLiteral("06/03/26;52;9;ANA PAULA/CORTE;55,55;12,50;Din/Ch/Out;55,55;40,00;22,22"),
                           QStringLiteral("Total;;;;255,55;;;248,55;;60,82"),
                           QString::fromUtf8("Taxas de Aluguel Material/espaço;;;;150,00;;;;;"),
                           QString::fromUtf8("Débitos do Funcionário;;;;157,45;;;;;")}));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Caixa do periodo de:5 a 6")));
    EXPECT_TRUE(text.contains(QStringLiteral("Desc p/cartão 3,5")));

    // Each row's own percentage, card rows only, another fee.
    r = report({QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"),
                QStringLiteral("12"), QStringLiteral("--product-percent"), QStringLiteral("--payments"), QStringLiteral("card"),
                QStringLiteral("--fee"), QStringLiteral("10.0"), QStringLiteral("--csv"), csv});
    // With fee 10 the card net is 90,00, and the row's own 30 % gives 27,00; the file holds the
    // header, that line, total, rent and vouchers.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = Lines(csv);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(1), QStringLiteral("05/03/26;50;7;ANA PAULA/CORTE;100,00;12,50;Cart Deb/Cre;90,00;30,00;27,00"));
    EXPECT_EQ(lines.at(2), QStringLiteral("Total;;;;100,00;;;90,00;;27,00"));
}

TEST_F(PaymentReportsAdmin, TheStatementFromADateWithItsRunningBalance)
{
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("f.csv"));
    // From 01/03/26, the February voucher of 20,00 becomes the opening balance; debits then add
    // and credits subtract in date order: 120,00, 107,45, 157,45.
    const AdminRun r = report({QStringLiteral("staff-statement"), QStringLiteral("--staff"), QStringLiteral("12"),
                               QStringLiteral("--from"), QStringLiteral("01/03/26"), QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(csv), (QStringList{QString::fromUtf8("Data;Historico;Débito;Crédito;Saldo"),
                                       QStringLiteral("01/03/26;Saldo anterior;;;20,00"),
                                       QStringLiteral("01/03/26;VALE;100,00;0,00;120,00"),
                                       QStringLiteral("05/03/26;DEVOLUCAO;0,00;12,55;107,45"),
                                       QStringLiteral("10/03/26;VALE 2;50,00;0,00;157,45"),
                                       QStringLiteral(";Total;;;157,45")}));
}

TEST_F(PaymentReportsAdmin, WrongOptionsAreToldAndNothingIsWritten)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("x.pdf"));
    // Each entry is wrong in one way: a non-numeric or missing session range, an unknown or
    // malformed staff code, an unreadable percentage, fee or payment filter, an impossible date,
    // or no staff code.
    const QList<QStringList> wrong{
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("a-6"), QStringLiteral("--staff"), QStringLiteral("12")},
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"), QStringLiteral("77")},
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"), QStringLiteral("00012x")},
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"), QStringLiteral("12"),
         QStringLiteral("--percent"), QStringLiteral("quarenta")},
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"), QStringLiteral("12"),
         QStringLiteral("--fee"), QStringLiteral("3,5%")},
        {QStringLiteral("commissions"), QStringLiteral("--cash"), QStringLiteral("5-6"), QStringLiteral("--staff"), QStringLiteral("12"),
         QStringLiteral("--payments"), QStringLiteral("pix")},
        {QStringLiteral("commissions"), QStringLiteral("--staff"), QStringLiteral("12")},
        {QStringLiteral("staff-statement"), QStringLiteral("--staff"), QStringLiteral("12"), QStringLiteral("--from"),
         QStringLiteral("31/02/26")},
        {QStringLiteral("staff-statement"), QStringLiteral("--from"), QStringLiteral("01/03/26")},
    };
    for (QStringList args : wrong) {
        // Every run uses the same PDF path, so a stray file left by any run also fails the later
        // checks.
        args << QStringLiteral("--pdf") << pdf;
        const AdminRun r = report(args);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

} // namespace
