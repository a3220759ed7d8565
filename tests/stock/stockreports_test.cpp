// The stock card read back: the entries and issues lists and the movement card, from card rows
// typed out of date order, against figures worked out by hand.
#include "adminrun.h"
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/sql.h"
#include "stock/products.h"
#include "stock/stockreports.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Eight card rows are written in SetUp; the tests compare what each report makes of them with sums
// worked out below.
class StockReports : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // The products only need a code and a name: the reports read names from PRODUTOS and
        // quantities from ESTFIC.
        for (const auto &[code, name] : {std::pair{"10", "SHAMPOO"}, std::pair{"20", "CONDICIONADOR"}}) {
            NewProduct p;
            p.code = QLatin1String(code);
            p.name = QLatin1String(name);
            CreateProduct(conns(), p);
        }
        // Typed in this order, which is not the order of the dates.
        card("10", QDate(2026, 1, 5), "ENTRADA", 10, "COMPRA NF 1");
        card("10", QDate(), "ENTRADA", 2, "SALDO INICIAL"); // no date: before any period
        // Invoice 5 shows on the card as "NF:5 VENDA"; rows with no invoice show "NF:0".
        card("10", QDate(2026, 2, 10), "SAIDA", 3, "VENDA", 5);
        card("10", QDate(2026, 2, 1), "ENTRADA", 4, "COMPRA NF 2");
        card("10", QDate(2026, 2, 10), "SAIDA", 1, "PERDA");
        card("10", QDate(2026, 3, 15), "ENTRADA", 100, "COMPRA NF 3");
        card("10", QDate(2026, 1, 20), "SAIDA", 2.5, "USO");
        card("20", QDate(2026, 2, 5), "ENTRADA", 50, "COMPRA NF 4");
    }
    // side names the column, ENTRADA or SAIDA, that receives the quantity; VALOR is always 9.9;
    // DATA and NFISCAL are written only when given, so a row without them keeps NULL there.
    static void card(const char *code, const QDate &date, const char *side, double quantity, const char *history,
                     std::optional<int> invoice = std::nullopt)
    {
        ColumnValues v{{"CODIGO", QLatin1String(code)}, {"HISTORICO", QLatin1String(history)},
                       {side, quantity}, {"VALOR", 9.9}};
        if (date.isValid())
            v << ColumnValue{"DATA", date};
        if (invoice)
            v << ColumnValue{"NFISCAL", *invoice};
        insert(QStringLiteral("ESTFIC"), v);
    }
};

} // namespace

TEST_F(StockReports, TheCardRunsByDateFromTheBalanceBeforeThePeriod)
{
    // The code " 10 " with spaces around it still finds product 10.
    const MovementCard c = LoadMovementCard(mainDb(), QStringLiteral(" 10 "), QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_EQ(c.productName, QStringLiteral("SHAMPOO"));
    EXPECT_DOUBLE_EQ(c.opening, 9.5); // 10 + 2 (undated) - 2,5
    // Each detail row is date, "NF:n history", entry, issue and running balance: 9,5 + 4 = 13,5,
    // then − 3 = 10,5, then − 1 = 9,5; the two rows of 10/02 stay in the order they were typed.
    const report::Report r = *MovementCardReport(mainDb(), CompanyValues{}, QStringLiteral("10"), QDate(2026, 2, 1), QDate(2026, 2, 28)).report;
    const QList<QStringList> expected{
        {QStringLiteral("01/02/26"), QStringLiteral("NF:0 COMPRA NF 2"), QStringLiteral("4,0"), QStringLiteral("0,0"),
         QStringLiteral("13,5")},
        {QStringLiteral("10/02/26"), QStringLiteral("NF:5 VENDA"), QStringLiteral("0,0"), QStringLiteral("3,0"),
         QStringLiteral("10,5")},
        {QStringLiteral("10/02/26"), QStringLiteral("NF:0 PERDA"), QStringLiteral("0,0"), QStringLiteral("1,0"),
         QStringLiteral("9,5")},
    };
    EXPECT_EQ(r.detailTexts(), expected);

    // A period with nothing in it: the headers alone, the balance brought forward.
    const MovementCard empty = LoadMovementCard(mainDb(), QStringLiteral("10"), QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_TRUE(empty.lines.isEmpty());
    EXPECT_DOUBLE_EQ(empty.opening, 109.5); // everything before April
    // An unknown code gives no name and no lines instead of failing.
    const MovementCard unknown = LoadMovementCard(mainDb(), QStringLiteral("99"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_FALSE(unknown.productName.has_value());
    EXPECT_TRUE(unknown.lines.isEmpty());
}

TEST_F(StockReports, EntriesAndIssuesOfAPeriodByDate)
{
    // Turns each line into "dd/MM code product" so whole lists can be compared at once.
    const auto dates = [](const QList<StockListLine> &lines) {
        QStringList out;
        for (const StockListLine &l : lines)
            out << l.date.toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') + l.code + QLatin1Char(' ') + l.product;
        return out;
    };
    // Entries from both products come in date order; the undated initial balance is not in any
    // period, so it is not listed.
    EXPECT_EQ(dates(StockEntryLines(mainDb(), QDate(2026, 1, 1), QDate(2026, 3, 31))),
              (QStringList{QStringLiteral("05/01 10 SHAMPOO"), QStringLiteral("01/02 10 SHAMPOO"),
                           QStringLiteral("05/02 20 CONDICIONADOR"), QStringLiteral("15/03 10 SHAMPOO")}));
    // The padded text matches no card row, while the raw "10" below finds the three issues.
    EXPECT_EQ(dates(StockIssueLines(mainDb(), QDate(2026, 1, 1), QDate(2026, 3, 31), IssueCodeText(QStringLiteral("10")))),
              QStringList{}); // "10" is product 000010
    EXPECT_EQ(dates(StockIssueLines(mainDb(), QDate(2026, 1, 1), QDate(2026, 3, 31), QStringLiteral("10"))),
              (QStringList{QStringLiteral("20/01 10 SHAMPOO"), QStringLiteral("10/02 10 SHAMPOO"),
                           QStringLiteral("10/02 10 SHAMPOO")}));
    // An empty code lists every product's issues; February has the two of 10/02.
    const report::Report issues = *StockIssuesReport(mainDb(), CompanyValues{}, QDate(2026, 2, 1), QDate(2026, 2, 28), QString()).report;
    ASSERT_EQ(issues.detailTexts().size(), 2);
    // The value column prints VALOR 9.9 as "R$9,90" ahead of the history, and the quantity with
    // one decimal.
    EXPECT_EQ(issues.detailTexts().first(),
              (QStringList{QStringLiteral("10"), QStringLiteral("10/02/26"), QStringLiteral("SHAMPOO"),
                           QStringLiteral("VLR: R$9,90 VENDA"), QStringLiteral("3,0")}));

    // Digits alone are trimmed and padded to six; text with a letter, empty text and a code
    // already longer than six come back as typed.
    const struct {
        const char *typed;
        const char *code;
    } codes[] = {{"12", "000012"}, {" 12 ", "000012"}, {"A12", "A12"}, {"", ""}, {"1234567", "1234567"}};
    for (const auto &c : codes)
        EXPECT_EQ(IssueCodeText(QLatin1String(c.typed)), QLatin1String(c.code)) << c.typed;

    // The period is checked before anything is read.
    EXPECT_THROW(StockEntriesReport(mainDb(), CompanyValues{}, QDate(2026, 3, 1), QDate(2026, 2, 1)), InputRefused);
    // A missing start date is refused the same way as a backwards period.
    EXPECT_THROW(MovementCardReport(mainDb(), CompanyValues{}, QStringLiteral("10"), QDate(), QDate(2026, 2, 1)), InputRefused);
}

TEST(StockReportsAdmin, OrlenaAdminWritesTheThreeReportsAndRefusesBadPeriods)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Creates a new database in the temporary folder, so this test does not use the fixture
    // database.
    ASSERT_EQ(RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), folder, QStringLiteral("--password"),
                        QStringLiteral("X")})
                  .code,
              0);
    {
        Connections c(QStringLiteral("admin-stock/"));
        ConnectionTarget t;
        t.localFolder = folder;
        t.credentials = DatabaseSettings::load().credentials;
        c.setTarget(t);
        // open returns an error only when it fails; no value means the database opened.
        ASSERT_FALSE(c.open(StartOrder).has_value());
        const QSqlDatabase db = c.db(Db::Main);
        // Rows are inserted with plain SQL, so the IDs are given by hand.
        RunSql(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '10', 'SHAMPOO')"));
        // The same card rows as the fixture for product 10, without the March entry, so the
        // February card again opens at 9,5.
        const char *rows[] = {
            "(1, '10', '2026-01-05', 10, NULL, NULL, 'COMPRA NF 1')", "(2, '10', NULL, 2, NULL, NULL, 'SALDO')",
            "(3, '10', '2026-02-10', NULL, 3, 5, 'VENDA')",          "(4, '10', '2026-02-01', 4, NULL, NULL, 'COMPRA NF 2')",
            "(5, '10', '2026-02-10', NULL, 1, NULL, 'PERDA')",      "(6, '10', '2026-01-20', NULL, 2.5, NULL, 'USO')"};
        for (const char *r : rows)
            RunSql(db, QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA, NFISCAL, HISTORICO) VALUES ")
                           + QLatin1String(r));
        // The connections are closed before the admin runs open the same folder.
        c.closeAll();
    }
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("ficha.csv"));
    const QString pdf = out.filePath(QStringLiteral("ficha.pdf"));
    const AdminRun run = RunAdmin({QStringLiteral("report"), QStringLiteral("stock-card"), QStringLiteral("--folder"),
                                   folder, QStringLiteral("--code"), QStringLiteral("10"), QStringLiteral("--from"),
                                   QStringLiteral("01/02/26"), QStringLiteral("--to"), QStringLiteral("28/02/26"),
                                   QStringLiteral("--csv"), csv, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The CSV separates columns with ";" and carries the running balance, 9,5 after PERDA.
    EXPECT_TRUE(text.contains(QStringLiteral("10/02/26;NF:0 PERDA;0,0;1,0;9,5"))) << text.toStdString();
    const QString pages = PdfText(pdf);
    EXPECT_TRUE(pages.contains(QStringLiteral("Controle de Estoque - Ficha de Movimento")));
    EXPECT_TRUE(pages.contains(QStringLiteral("Saldo anterior: 9,5"))) << pages.toStdString();

    const QStringList base{QStringLiteral("report"), QStringLiteral("--folder"), folder};
    const struct {
        QStringList args;
        int code;
    } runs[] = {
        {{QStringLiteral("stock-entries"), QStringLiteral("--from"), QStringLiteral("01/01/26"), QStringLiteral("--to"),
          QStringLiteral("31/03/26"), QStringLiteral("--csv"), out.filePath(QStringLiteral("e.csv"))},
         0},
        {{QStringLiteral("stock-issues"), QStringLiteral("--from"), QStringLiteral("01/01/26"), QStringLiteral("--to"),
          QStringLiteral("31/03/26"), QStringLiteral("--code"), QStringLiteral("10"), QStringLiteral("--pdf"),
          out.filePath(QStringLiteral("s.pdf"))},
         0},
        {{QStringLiteral("stock-entries"), QStringLiteral("--from"), QStringLiteral("31/02/26"), QStringLiteral("--to"),
          QStringLiteral("31/03/26")},
         1},
        {{QStringLiteral("stock-entries"), QStringLiteral("--from"), QStringLiteral("99/99/99"), QStringLiteral("--to"),
          QStringLiteral("31/03/26")},
         1},
        {{QStringLiteral("stock-entries"), QStringLiteral("--from"), QStringLiteral(""), QStringLiteral("--to"),
          QStringLiteral("31/03/26")},
         1},
        {{QStringLiteral("stock-issues"), QStringLiteral("--from"), QStringLiteral("01/03/26"), QStringLiteral("--to"),
          QStringLiteral("01/02/26")},
         1},
        {{QStringLiteral("stock-card"), QStringLiteral("--from"), QStringLiteral("01/03/26"), QStringLiteral("--to"),
          QStringLiteral("01/04/26")},
         1},
    };
    for (const auto &r : runs) {
        const AdminRun result = RunAdmin(base + r.args);
        EXPECT_EQ(result.code, r.code) << r.args.join(QLatin1Char(' ')).toStdString() << result.err.toStdString();
        // A refused run must say why on stderr, not just return 1.
        if (r.code != 0) {
            EXPECT_FALSE(result.err.trimmed().isEmpty());
        }
    }
    QFile entries(out.filePath(QStringLiteral("e.csv")));
    ASSERT_TRUE(entries.open(QIODevice::ReadOnly));
    // Rows end in CR LF; the entries from January to March are 5 January and 1 February, and the
    // undated row is left out.
    EXPECT_EQ(QString::fromUtf8(entries.readAll()).count(QStringLiteral("\r\n")), 3); // header + 2 dated entries
}
