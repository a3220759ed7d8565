// Vouchers, debits and credits of the professionals: what a movement stores, the balance, the
// statement from a date with its running balance, and the receipt.
#include "dbfixture.h"
#include "pdftext.h"
#include "platform/sql.h"
#include "report/render.h"
#include "staff/vouchers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Fixture over the local test database; each test first inserts the professionals it needs, since
// storing or reading a statement for a code absent from VENDEDOR throws StaffNotFound.
class Vouchers : public LocalDbTest {
protected:
    // Inserts a professional row into VENDEDOR with only the code and name columns set.
    static void addStaff(int code, const QString &name)
    {
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", code}, {"NOME", name}});
    }
    // Stores a movement the way the form does: the typed strings go through ReadVoucher first, so
    // comma decimals and dd/MM/yy dates are parsed exactly as in the tests below; the kind
    // defaults to "D", a debit.
    static void store(int code, const QString &date, const QString &history, const QString &amount,
                      const QString &kind = QStringLiteral("D"))
    {
        const std::optional<Voucher> v = ReadVoucher(QString::number(code), date, history, amount, kind);
        // A fatal assertion inside this helper only returns from the helper, but the test is still
        // marked failed, and the date and amount are printed to show which call was refused.
        ASSERT_TRUE(v) << date.toStdString() << " " << amount.toStdString();
        StoreVoucher(conns(), *v);
    }
};

// Covers how ReadVoucher parses: " 12 " is trimmed to 12, "05/03/26" gives 5 March 2026, "12.55"
// gives 1255 cents, and a lowercase "c" still means a credit.
TEST(VoucherForm, TheFieldsAreReadAsTypedOrNotAtAll)
{
    const auto v = ReadVoucher(QStringLiteral(" 12 "), QStringLiteral("05/03/26"), QStringLiteral("VALE"),
                               QStringLiteral("12.55"), QStringLiteral("c"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->staffCode, 12);
    EXPECT_EQ(v->date, QDate(2026, 3, 5));
    EXPECT_EQ(v->amount.cents(), 1255);
    EXPECT_EQ(v->kind, VoucherKind::Credit);

    // One refused input; the history is always empty and the kind always "D", so only these three
    // fields decide the refusal.
    struct Case {
        const char *code, *date, *amount;
    };
    // A code, a date or an amount that cannot be read stores nothing.
    const Case refused[] = {{"", "05/03/26", "10"},  {"1/2", "05/03/26", "10"},  {"12", "31/02/26", "10"},
                            {"12", "  /  /  ", "10"}, {"12", "05/03/26", "abc"}, {"12", "05/03/26", ""},
                            {"12", "05/03/26", "1e5"}};
    // Covers an empty code, a non-integer code, an impossible day (31 February), a date left blank
    // in its mask, a non-numeric amount, an empty amount and exponent notation; each must give an
    // empty optional.
    for (const Case &c : refused)
        EXPECT_FALSE(ReadVoucher(QLatin1String(c.code), QLatin1String(c.date), QString(), QLatin1String(c.amount),
                                 QStringLiteral("D")))
            << c.code << " " << c.date << " " << c.amount;

    // Leaving the kind field: "C" (or "c") is a credit, anything else a debit.
    const struct {
        // Holds what was typed, the letter that is stored for it and the caption shown beside the
        // field.
        const char *typed, *kind, *caption;
    } kinds[] = {{"C", "C", "Credito"}, {"c", "C", "Credito"}, {"D", "D", "Debito"}, {"", "D", "Debito"}, {"X", "D", "Debito"}};
    // Both helpers must agree, so an unknown letter such as "X" is stored and shown as a debit,
    // never refused.
    for (const auto &k : kinds) {
        EXPECT_EQ(VoucherKindText(QLatin1String(k.typed)), QLatin1String(k.kind)) << k.typed;
        EXPECT_EQ(VoucherKindCaption(QLatin1String(k.typed)), QLatin1String(k.caption)) << k.typed;
    }
}

// Movements of 100 and 50,00 as debits and 30 as a credit for professional 12 give 100 + 50 − 30 =
// 120,00, i.e. 12000 cents; the 999 of professional 3 must not leak into that sum.
TEST_F(Vouchers, AMovementFillsItsOwnColumnAndTheBalanceIsDebitsLessCredits)
{
    addStaff(12, QStringLiteral("MARIA SILVA"));
    addStaff(3, QStringLiteral("JOAO"));
    store(12, QStringLiteral("01/03/26"), QStringLiteral("VALE"), QStringLiteral("100"));
    store(12, QStringLiteral("10/03/26"), QStringLiteral("VALE 2"), QStringLiteral("50,00"));
    store(12, QStringLiteral("05/03/26"), QStringLiteral("DEVOLUCAO"), QStringLiteral("30"), QStringLiteral("C"));
    store(3, QStringLiteral("05/03/26"), QStringLiteral("OUTRO"), QStringLiteral("999"));

    EXPECT_EQ(StaffBalance(mainDb(), 12).cents(), 12000);
    // The balance text uses a comma decimal and is right-aligned in a fixed width of twelve
    // characters.
    EXPECT_EQ(BalanceText(StaffBalance(mainDb(), 12)), QStringLiteral("      120,00"));
    // An unknown professional has a zero balance rather than an exception, unlike storing or the
    // statement.
    EXPECT_EQ(StaffBalance(mainDb(), 99).cents(), 0);
    SqlRows credit = RunSql(mainDb(), QStringLiteral("SELECT ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM VALES "
                                                     "WHERE HISTORICO = 'DEVOLUCAO'"));
    // The stored row gets a positive ID, the code and a real date; a credit fills only CREDITO.
    ASSERT_TRUE(credit.next());
    EXPECT_GT(credit.integer("ID"), 0);
    EXPECT_EQ(credit.integer("CODIGO"), 12);
    EXPECT_EQ(credit.value("DATA").toDate(), QDate(2026, 3, 5));
    EXPECT_TRUE(credit.value("DEBITO").isNull()); // the other column stays empty
    EXPECT_EQ(credit.number("CREDITO"), 30.0);
}

// Both refusals must leave VALES empty, so the checks run before anything is inserted.
TEST_F(Vouchers, NothingIsStoredForAnUnknownProfessionalOrAHistoryTooLong)
{
    addStaff(12, QStringLiteral("MARIA SILVA"));
    Voucher v;
    v.staffCode = 77;
    v.date = QDate(2026, 3, 1);
    v.amount = Money::FromCents(1000);
    EXPECT_THROW(StoreVoucher(conns(), v), StaffNotFound);
    v.staffCode = 12;
    // A 100-character history is refused while 40 characters is accepted below.
    v.history = QString(100, QLatin1Char('A'));
    EXPECT_THROW(StoreVoucher(conns(), v), ValueTooLong);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VALES")), 0);
    v.history = QString(40, QLatin1Char('A'));
    StoreVoucher(conns(), v);
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("VALES")), 1);
}

// The statement must sort by date, whatever the order of typing, and carry a running balance.
TEST_F(Vouchers, TheStatementRunsInDateOrderFromItsOpeningBalance)
{
    addStaff(12, QStringLiteral("MARIA SILVA"));
    // Typed out of date order: the repayment of the 5th was recorded last, a voucher of
    // February after those of March.
    store(12, QStringLiteral("01/03/26"), QStringLiteral("VALE"), QStringLiteral("100"));
    store(12, QStringLiteral("10/03/26"), QStringLiteral("VALE 2"), QStringLiteral("50"));
    store(12, QStringLiteral("15/02/26"), QStringLiteral("VALE FEV"), QStringLiteral("20"));
    store(12, QStringLiteral("05/03/26"), QStringLiteral("DEVOLUCAO"), QStringLiteral("12,55"), QStringLiteral("C"));
    store(12, QStringLiteral("10/03/26"), QStringLiteral("MESMO DIA"), QStringLiteral("5"), QStringLiteral("C"));

    // Opening balance is everything dated before 1 March: only the February voucher, 20,00.
    const StaffStatement s = ReadStaffStatement(mainDb(), 12, QDate(2026, 3, 1));
    EXPECT_EQ(s.staffName, QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(s.opening.cents(), 2000);
    ASSERT_EQ(s.lines.size(), 4);
    // Worked running balance: 20 + 100 = 120, 120 − 12,55 = 107,45, 107,45 + 50 = 157,45, 157,45 −
    // 5 = 152,45; on the shared 10 March the voucher stored first comes first.
    const struct {
        QDate date;
        const char *history;
        qint64 debit, credit, balance;
    } expected[] = {{QDate(2026, 3, 1), "VALE", 10000, 0, 12000},
                    {QDate(2026, 3, 5), "DEVOLUCAO", 0, 1255, 10745},
                    {QDate(2026, 3, 10), "VALE 2", 5000, 0, 15745},
                    {QDate(2026, 3, 10), "MESMO DIA", 0, 500, 15245}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.lines[i].date, expected[i].date) << i;
        EXPECT_EQ(s.lines[i].history, QLatin1String(expected[i].history)) << i;
        EXPECT_EQ(s.lines[i].debit.cents(), expected[i].debit) << i;
        EXPECT_EQ(s.lines[i].credit.cents(), expected[i].credit) << i;
        EXPECT_EQ(s.lines[i].balance.cents(), expected[i].balance) << i;
    }
    // With no end date the closing total matches the overall balance.
    EXPECT_EQ(s.total.cents(), 15245);
    EXPECT_EQ(s.total, StaffBalance(mainDb(), 12));

    // From a date after every movement: no lines, the whole balance. Before all: from 0,00.
    const StaffStatement after = ReadStaffStatement(mainDb(), 12, QDate(2026, 4, 1));
    EXPECT_TRUE(after.lines.isEmpty());
    EXPECT_EQ(after.total.cents(), 15245);
    // Before every movement the opening is zero and the first line is the February voucher,
    // leaving 20,00.
    const StaffStatement before = ReadStaffStatement(mainDb(), 12, QDate(2026, 1, 1));
    EXPECT_EQ(before.opening.cents(), 0);
    EXPECT_EQ(before.lines.size(), 5);
    EXPECT_EQ(before.lines.first().balance.cents(), 2000);
    // Up to a second date: the lines end there.
    const StaffStatement upTo = ReadStaffStatement(mainDb(), 12, QDate(2026, 3, 1), QDate(2026, 3, 9));
    EXPECT_EQ(upTo.lines.size(), 2);
    EXPECT_EQ(upTo.total.cents(), 10745);
    EXPECT_THROW(ReadStaffStatement(mainDb(), 99, QDate(2026, 3, 1)), StaffNotFound);
}

// The printed table starts with a "Saldo anterior" row dated at the start date with blank debit
// and credit cells, shows "0,00" in the unused column of each movement, and ends with a Total row
// that has no date.
TEST_F(Vouchers, TheStatementPrintsItsLinesAndTotal)
{
    addStaff(12, QStringLiteral("MARIA SILVA"));
    store(12, QStringLiteral("15/02/26"), QStringLiteral("VALE FEV"), QStringLiteral("20"));
    store(12, QStringLiteral("05/03/26"), QStringLiteral("DEVOLUCAO"), QStringLiteral("12,55"), QStringLiteral("C"));
    store(12, QStringLiteral("01/03/26"), QStringLiteral("VALE"), QStringLiteral("100"));
    CompanyValues company;
    company.CompanyName = QStringLiteral("STUDIO BELLA");
    const report::Output out = StaffStatementReport(mainDb(), company, 12, QDate(2026, 3, 1));
    ASSERT_TRUE(out.report);
    EXPECT_EQ(out.report->paper, report::Paper::Letter);
    EXPECT_EQ(out.table.rows,
              (QList<QStringList>{
                  {QStringLiteral("01/03/26"), QStringLiteral("Saldo anterior"), QString(), QString(), QStringLiteral("20,00")},
                  {QStringLiteral("01/03/26"), QStringLiteral("VALE"), QStringLiteral("100,00"), QStringLiteral("0,00"),
                   QStringLiteral("120,00")},
                  {QStringLiteral("05/03/26"), QStringLiteral("DEVOLUCAO"), QStringLiteral("0,00"), QStringLiteral("12,55"),
                   QStringLiteral("107,45")},
                  {QString(), QStringLiteral("Total"), QString(), QString(), QStringLiteral("107,45")}}));

    // The report is rendered to a PDF in a temporary directory and its text extracted, to check
    // the headings, the company name and the "code - name" caption.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ficha.pdf"));
    ASSERT_TRUE(report::WritePdf(report::PagesOf(*out.report), pdf));
    const QString text = PdfText(pdf);
    for (const char *expected : {"Ficha de Controle de Funcionário", "STUDIO BELLA", "12 - MARIA SILVA", "Historico",
                                 "Débito", "Crédito", "Saldo", "12,55", "107,45", "Total"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// The receipt needs no database; the amount 12345 cents prints as "R$ 123,45", and city and state
// are joined by a hyphen before the date.
TEST(VoucherReceipt, ShowsTheAmountTheCompanyThePlaceAndWhoSigns)
{
    CompanyValues company;
    company.CompanyName = QStringLiteral("STUDIO BELLA");
    company.CompanyCity = QStringLiteral("CAMPINAS");
    company.CompanyState = QStringLiteral("SP");
    const report::Output out = VoucherReceipt(company, QStringLiteral("MARIA SILVA"), Money::FromCents(12345),
                                              QStringLiteral("VALE DE MARÇO"), QStringLiteral("05/03/26"));
    ASSERT_TRUE(out.report);
    EXPECT_EQ(out.report->paper, report::Paper::A4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recibo.pdf"));
    ASSERT_TRUE(report::WritePdf(report::PagesOf(*out.report), pdf));
    const QString text = PdfText(pdf);
    // The spaced title reads as one word to a PDF reader.
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).startsWith(QStringLiteral("RECIBO")));
    // The first detail text of the report holds the title with its letters spaced.
    EXPECT_EQ(out.report->detailTexts().first().first(), QStringLiteral("R E C I B O"));
    for (const char *expected : {"R$ 123,45", "Recebemos da", "STUDIO BELLA", "Referente a",
                                 "VALE DE MARÇO", "CAMPINAS-SP 05/03/26", "MARIA SILVA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
