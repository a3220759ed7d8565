// The four payables listings on a real database, against figures worked out by hand from a small
// salon's titles: which titles each lists, in which order, the groups on each date change, each
// "TOTAL DO DIA" and the "TOTAL GERAL"; the same through orlena-admin report.
#include "finance/payablelistings.h"
#include "adminrun.h"
#include "dbfixture.h"
#include "pdftext.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Builds a date in one fixed year from a day and a month, day first.
QDate d(int day, int month) { return QDate(2026, month, day); }

// A default (invalid) QDate means the title has no such date, and type 0 means no settlement kind;
// StoreTitles leaves those columns out of the insert.
struct Title {
    const char *number;
    int supplier;
    QDate issued, due, settled;
    double value, interest;
    int type; // 0: none
};

// Stored in this order (IDs), which is not the order of their numbers.
//   number      supplier  issued  due     settled  value   interest type
const Title Titles[] = {
    {"10001-B", 4, d(1, 3), d(20, 3), {}, 100.00, 0, 0},
    {"ENER032026", 5, d(5, 3), d(10, 3), d(10, 3), 250.35, 0, 1},
    {"10001-A", 4, d(1, 3), d(10, 3), d(12, 3), 100.00, 2.50, 2},
    {"0007-X", 7, d(15, 3), d(20, 3), {}, 80.10, 1.20, 0},
    {"20002", 4, d(1, 3), d(5, 4), d(25, 3), 40.00, 0, 2},
    {"SEMVENC", 7, d(10, 3), {}, {}, 55.55, 0, 0},       // no due date: never due in a period
    {"30003", 5, d(28, 2), d(31, 3), d(31, 3), 10.00, 0.40, 2},
};

// Suppliers 4, 5 and 7 and settlement kinds 1 to 3 are stored first, then the titles in array
// order. With withIds, one shared counter numbers the rows 1, 2, 3 and so on across all three
// tables; without it, each table hands out its own IDs through AllocateId.
void StoreTitles(Connections &c, bool withIds)
{
    const QSqlDatabase main = c.db(Db::Main);
    int id = 0;
    // values is taken by value so the ID can be put in front of the caller's columns.
    const auto row = [&](const QString &table, ColumnValues values) {
        values.prepend(ColumnValue{"ID", withIds ? ++id : AllocateId(c, table)});
        InsertRow(main, table, values);
    };
    row(QStringLiteral("FORNECEDOR"), {{"CODIGO", 4}, {"NOME", QStringLiteral("DISTRIBUIDORA BELA")}});
    row(QStringLiteral("FORNECEDOR"), {{"CODIGO", 5}, {"NOME", QStringLiteral("COMPANHIA DE ENERGIA")}});
    row(QStringLiteral("FORNECEDOR"), {{"CODIGO", 7}, {"NOME", QStringLiteral("PERFUMES DO SUL")}});
    row(QStringLiteral("TIPBAIXA"), {{"CODIGO", 1}, {"NOME", QStringLiteral("DINHEIRO")}});
    row(QStringLiteral("TIPBAIXA"), {{"CODIGO", 2}, {"NOME", QStringLiteral("CHEQUE")}});
    row(QStringLiteral("TIPBAIXA"), {{"CODIGO", 3}, {"NOME", QStringLiteral("BANCO")}});
    // Each title carries its supplier's name in its own NOME column, taken from this map; a code
    // missing from the map would store an empty name.
    const QHash<int, QString> names{{4, QStringLiteral("DISTRIBUIDORA BELA")}, {5, QStringLiteral("COMPANHIA DE ENERGIA")},
                                    {7, QStringLiteral("PERFUMES DO SUL")}};
    for (const Title &t : Titles) {
        ColumnValues v{{"DUPLICATA", QLatin1String(t.number)}, {"CODIGO", t.supplier}, {"NOME", names.value(t.supplier)},
                       {"VALOR", t.value}, {"JUROS", t.interest}};
        // Missing dates and a zero type are not named in the insert, so those columns keep
        // whatever the table gives a column that is not written.
        if (t.issued.isValid())
            v << ColumnValue{"EMISSAO", t.issued};
        if (t.due.isValid())
            v << ColumnValue{"VENCIMENTO", t.due};
        if (t.settled.isValid())
            v << ColumnValue{"BAIXA", t.settled};
        if (t.type)
            v << ColumnValue{"TIPO", t.type};
        row(QStringLiteral("PAGARQ"), v);
    }
}

// Each row of the listing as "group date|number or total|VALOR|JUROS".
QStringList Lines(const report::Output &out)
{
    // Table columns 0, 1, 7 and 8 are the group date, the title number or total label, VALOR and
    // JUROS, as in the CSV header "DATA DO
    // VENCIMENTO;TITULO;CODIGO;FORNECEDOR;EMISSÃO;VENCIMENTO;BAIXA;VALOR;JUROS;TIPO".
    QStringList lines;
    for (const QStringList &r : out.table.rows)
        lines << QStringList{r.at(0), r.at(1), r.at(7), r.at(8)}.join(QLatin1Char('|'));
    return lines;
}

class PayableListings : public LocalDbTest {
protected:
    // Every test in this fixture starts with the same suppliers, kinds and titles, with allocated
    // IDs.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        StoreTitles(conns(), false);
    }
    // By default the period runs from day 1 to day 31 of month 3, the status is Open and supplier
    // is 0; in the due listing, 0 keeps titles of every supplier.
    static PayableListingChoice choice(PayableListing listing, SettlementStatus status = SettlementStatus::Open,
                                       int supplier = 0)
    {
        PayableListingChoice c;
        c.listing = listing;
        c.from = d(1, 3);
        c.to = d(31, 3);
        c.status = status;
        c.supplier = supplier;
        return c;
    }
};

} // namespace

// Worked sums: due and open gives 0007-X 80,10 + 10001-B 100,00 = 180,10, with 0007-X first by
// number. Due and all adds 350,35 and 10,00 for 540,45, with interest 2,50 + 1,20 + 0,40 = 4,10.
// Issued leaves out 30003, issued the month before, and lists settled titles too: 240,00 + 250,35
// + 55,55 + 80,10 = 626,00.
TEST_F(PayableListings, EachListingGroupsAndSumsAsWorkedOutByHand)
{
    using L = PayableListing;
    using S = SettlementStatus;
    PayableListingChoice kind2 = choice(L::Settled);
    // Setting kind narrows the settled listing: kind 2 keeps 10001-A, 20002 and 30003 for 150,00,
    // and kind 3 matches no title, leaving only a zero grand total.
    kind2.kind = 2;
    PayableListingChoice kind3 = choice(L::Settled);
    kind3.kind = 3;
    PayableListingChoice reversed = choice(L::Due, S::All);
    // After the swap, from is day 31 and to is day 1; the listing does not reorder them, so
    // nothing matches and only the zero grand total is left.
    std::swap(reversed.from, reversed.to);
    const struct {
        const char *what;
        PayableListingChoice choice;
        QStringList lines;
    } cases[] = {
        {"due, open: two titles due the same day, by number", choice(L::Due),
         {"20/03/26|0007-X|80,10|1,20", "20/03/26|10001-B|100,00|0,00", "20/03/26|TOTAL DO DIA|180,10|1,20",
          "|TOTAL GERAL|180,10|1,20"}},
        {"due, settled", choice(L::Due, S::Settled),
         {"10/03/26|10001-A|100,00|2,50", "10/03/26|ENER032026|250,35|0,00", "10/03/26|TOTAL DO DIA|350,35|2,50",
          "31/03/26|30003|10,00|0,40", "31/03/26|TOTAL DO DIA|10,00|0,40", "|TOTAL GERAL|360,35|2,90"}},
        {"due, all; no title without a due date", choice(L::Due, S::All),
         {"10/03/26|10001-A|100,00|2,50", "10/03/26|ENER032026|250,35|0,00", "10/03/26|TOTAL DO DIA|350,35|2,50",
          "20/03/26|0007-X|80,10|1,20", "20/03/26|10001-B|100,00|0,00", "20/03/26|TOTAL DO DIA|180,10|1,20",
          "31/03/26|30003|10,00|0,40", "31/03/26|TOTAL DO DIA|10,00|0,40", "|TOTAL GERAL|540,45|4,10"}},
        {"due, all, supplier 4", choice(L::Due, S::All, 4),
         {"10/03/26|10001-A|100,00|2,50", "10/03/26|TOTAL DO DIA|100,00|2,50", "20/03/26|10001-B|100,00|0,00",
          "20/03/26|TOTAL DO DIA|100,00|0,00", "|TOTAL GERAL|200,00|2,50"}},
        {"due, open, supplier 7", choice(L::Due, S::Open, 7),
         {"20/03/26|0007-X|80,10|1,20", "20/03/26|TOTAL DO DIA|80,10|1,20", "|TOTAL GERAL|80,10|1,20"}},
        {"issued: open and settled, by emission", choice(L::Issued),
         {"01/03/26|10001-A|100,00|2,50", "01/03/26|10001-B|100,00|0,00", "01/03/26|20002|40,00|0,00",
          "01/03/26|TOTAL DO DIA|240,00|2,50", "05/03/26|ENER032026|250,35|0,00", "05/03/26|TOTAL DO DIA|250,35|0,00",
          "10/03/26|SEMVENC|55,55|0,00", "10/03/26|TOTAL DO DIA|55,55|0,00", "15/03/26|0007-X|80,10|1,20",
          "15/03/26|TOTAL DO DIA|80,10|1,20", "|TOTAL GERAL|626,00|3,70"}},
        {"issued, supplier 5", choice(L::Issued, S::Open, 5),
         {"05/03/26|ENER032026|250,35|0,00", "05/03/26|TOTAL DO DIA|250,35|0,00", "|TOTAL GERAL|250,35|0,00"}},
        {"settled, every code; a title due next month settled in this one", choice(L::Settled),
         {"10/03/26|ENER032026|250,35|0,00", "10/03/26|TOTAL DO DIA|250,35|0,00", "12/03/26|10001-A|100,00|2,50",
          "12/03/26|TOTAL DO DIA|100,00|2,50", "25/03/26|20002|40,00|0,00", "25/03/26|TOTAL DO DIA|40,00|0,00",
          "31/03/26|30003|10,00|0,40", "31/03/26|TOTAL DO DIA|10,00|0,40", "|TOTAL GERAL|400,35|2,90"}},
        {"settled, code 2", kind2,
         {"12/03/26|10001-A|100,00|2,50", "12/03/26|TOTAL DO DIA|100,00|2,50", "25/03/26|20002|40,00|0,00",
          "25/03/26|TOTAL DO DIA|40,00|0,00", "31/03/26|30003|10,00|0,40", "31/03/26|TOTAL DO DIA|10,00|0,40",
          "|TOTAL GERAL|150,00|2,90"}},
        {"settled, a code no title has", kind3, {"|TOTAL GERAL|0,00|0,00"}},
        {"by supplier 5, all", choice(L::BySupplier, S::All, 5),
         {"10/03/26|ENER032026|250,35|0,00", "10/03/26|TOTAL DO DIA|250,35|0,00", "31/03/26|30003|10,00|0,40",
          "31/03/26|TOTAL DO DIA|10,00|0,40", "|TOTAL GERAL|260,35|0,40"}},
        {"by supplier 0, open", choice(L::BySupplier, S::Open, 0),
         {"20/03/26|0007-X|80,10|1,20", "20/03/26|10001-B|100,00|0,00", "20/03/26|TOTAL DO DIA|180,10|1,20",
          "|TOTAL GERAL|180,10|1,20"}},
        {"a period whose first date is after the second", reversed, {"|TOTAL GERAL|0,00|0,00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty CompanyValues is enough here because Lines reads only the table rows.
        EXPECT_EQ(Lines(PayableListingReport(mainDb(), CompanyValues{}, c.choice)), c.lines);
    }
}

TEST_F(PayableListings, ThePageCarriesTitleGroupsAndSums)
{
    CompanyValues company;
    company.CompanyName = QStringLiteral("SALÃO ORLENA");
    const report::Output out =
        PayableListingReport(mainDb(), company, choice(PayableListing::Due, SettlementStatus::All));
    // out.report is checked before it is dereferenced below.
    ASSERT_TRUE(out.report);
    const report::Report &r = *out.report;
    EXPECT_EQ(r.pageHeader.at(0).texts, QStringList{QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo")});
    EXPECT_EQ(r.pageHeader.at(1).texts, (QStringList{QStringLiteral("EMPRESA"), QStringLiteral("SALÃO ORLENA")}));
    EXPECT_EQ(r.pageHeader.at(2).texts, (QStringList{QStringLiteral("PERIODO"), QStringLiteral("01/03/26 A 31/03/26")}));
    EXPECT_EQ(r.columnTitles.at(0).texts,
              (QStringList{QStringLiteral("TITULO"), QStringLiteral("CODIGO"), QStringLiteral("FORNECEDOR"),
                           QStringLiteral("EMISSÃO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                           QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TIPO")}));
    // Due and all has three due days, so three groups. Group 1 holds 0007-X and then 10001-B, so
    // details.at(1) is 10001-B.
    ASSERT_EQ(r.groups.size(), 3);
    EXPECT_EQ(r.groups.at(1).header.lines.last().texts,
              (QStringList{QStringLiteral("DATA DO VENCIMENTO"), QStringLiteral("20/03/26")}));
    // An open title prints its missing settlement date as "  /  /" and no settlement code.
    EXPECT_EQ(r.groups.at(1).details.at(1).lines.at(0).texts,
              (QStringList{QStringLiteral("10001-B"), QStringLiteral("4"), QStringLiteral("DISTRIBUIDORA BELA"),
                           QStringLiteral("01/03/26"), QStringLiteral("20/03/26"), QStringLiteral("  /  /"),
                           QStringLiteral("100,00"), QStringLiteral("0,00"), QString()}));
    // Group 0's first detail is 10001-A, whose settlement kind 2 prints in the ninth column.
    EXPECT_EQ(r.groups.at(0).details.at(0).lines.at(0).texts.at(8), QStringLiteral("2"));
    EXPECT_TRUE(r.groups.at(1).footer.lines.at(0).rule);
    // mid(2) starts at the supplier column, so the label sits there and 180,10 and 1,20 fall under
    // VALOR and JUROS.
    EXPECT_EQ(r.groups.at(1).footer.lines.at(1).texts.mid(2),
              (QStringList{QStringLiteral("TOTAL DO DIA"), QString(), QString(), QString(), QStringLiteral("180,10"),
                           QStringLiteral("1,20"), QString()}));
    EXPECT_EQ(r.summary.lines.at(1).texts.at(2), QStringLiteral("TOTAL GERAL"));
    EXPECT_EQ(r.summary.lines.at(1).texts.at(6), QStringLiteral("540,45"));
    // The spreadsheet leaves the missing date empty.
    EXPECT_EQ(out.table.rows.at(4),
              (QStringList{QStringLiteral("20/03/26"), QStringLiteral("10001-B"), QStringLiteral("4"),
                           QStringLiteral("DISTRIBUIDORA BELA"), QStringLiteral("01/03/26"), QStringLiteral("20/03/26"),
                           QString(), QStringLiteral("100,00"), QStringLiteral("0,00"), QString()}));
    EXPECT_EQ(out.table.headers.at(0), QStringLiteral("DATA DO VENCIMENTO"));

    const struct {
        PayableListing listing;
        const char *title, *nameColumn, *caption;
    } forms[] = {
        {PayableListing::Issued, "Contas a Pagar - Relatório de Titulos Emitidos", "FORNECEDOR", "DATA DA EMISSÃO"},
        {PayableListing::Settled, "Contas a Pagar - Relatório de Baixa", "FORNECEDOR", "DATA DA BAIXA"},
        {PayableListing::BySupplier, "Contas a Receber - Relatório por Clientes", "CLIENTE", "DATA DO VENCIMENTO"},
    };
    // For each of the other three listings, checks the page title, the third column title and the
    // caption of the first group.
    for (const auto &f : forms) {
        const report::Output o = PayableListingReport(mainDb(), company, choice(f.listing, SettlementStatus::All));
        EXPECT_EQ(o.report->pageHeader.at(0).texts.at(0), QString::fromUtf8(f.title));
        EXPECT_EQ(o.report->columnTitles.at(0).texts.at(2), QString::fromUtf8(f.nameColumn));
        EXPECT_EQ(o.report->groups.at(0).header.lines.last().texts.at(0), QString::fromUtf8(f.caption));
    }
}

TEST_F(PayableListings, AProgressBarFollowsTheRows)
{
    QList<int> seen;
    PayableTitles(mainDb(), choice(PayableListing::Issued), [&seen](int p) { seen << p; });
    // The issued choice lists six titles and reports from 0 to 100 in steps of 20.
    EXPECT_EQ(seen, (QList<int>{0, 20, 40, 60, 80, 100}));
    seen.clear();
    PayableTitles(mainDb(), choice(PayableListing::Due), [&seen](int p) { seen << p; });
    EXPECT_TRUE(seen.isEmpty()); // two rows: no bar
}

TEST_F(PayableListings, ChoicesAsTheScreensReadThem)
{
    // The first entry stands for every kind; then comes each TIPBAIXA row as a three-digit code
    // followed by its name.
    EXPECT_EQ(KindEntries(mainDb()), (QStringList{QStringLiteral("000 Todos"), QStringLiteral("001 DINHEIRO"),
                                                  QStringLiteral("002 CHEQUE"), QStringLiteral("003 BANCO")}));
    const struct {
        const char *text;
        bool chosen;
        std::optional<int> kind;
    } kinds[] = {{"000 Todos", true, std::nullopt}, {"002 CHEQUE", true, 2}, {"002", true, 2},
                 {"000", true, 0},                  {"Banco de Tipos", false, std::nullopt},
                 {"", false, std::nullopt},          {"CHEQUE", false, std::nullopt}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.text);
        const KindChoice c = ReadKindChoice(QString::fromUtf8(k.text));
        EXPECT_EQ(c.chosen, k.chosen);
        EXPECT_EQ(c.kind, k.kind);
    }
    // Spaces around the number are dropped; letters or an empty string give 0.
    EXPECT_EQ(SupplierCodeChoice(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(SupplierCodeChoice(QStringLiteral("abc")), 0);
    EXPECT_EQ(SupplierCodeChoice(QString()), 0);
}

TEST(TitleListing, ADateThatComesBackStartsAGroupOfItsOwn)
{
    // Titles in due-date order, grouped by emission: the 01/03 titles are not adjacent.
    const auto t = [](const char *n, QDate issued, qint64 cents) {
        ListedTitle l;
        l.number = QLatin1String(n);
        l.issued = issued;
        l.value = Money::FromCents(cents);
        // Interest is a tenth of the value with integer division: 333 gives 33 and 7 gives 0.
        l.interest = Money::FromCents(cents / 10);
        return l;
    };
    // Groups follow adjacent rows: A and B form one group (1010 + 2020 = 3030, interest 101 + 202
    // = 303), C forms the second, and D's date comes back after C, so D forms a third group of 7.
    // Totals are 3370 and 303 + 33 + 0 = 336.
    const TitleTotals totals = GroupTitles({t("A", d(1, 3), 1010), t("B", d(1, 3), 2020), t("C", d(5, 3), 333),
                                            t("D", d(1, 3), 7)},
                                           TitleDate::Issued);
    ASSERT_EQ(totals.groups.size(), 3);
    EXPECT_EQ(totals.groups.at(0).value, Money::FromCents(3030));
    EXPECT_EQ(totals.groups.at(0).interest, Money::FromCents(303));
    EXPECT_EQ(totals.groups.at(2).date, d(1, 3));
    EXPECT_EQ(totals.groups.at(2).value, Money::FromCents(7));
    EXPECT_EQ(totals.value, Money::FromCents(3370));
    EXPECT_EQ(totals.interest, Money::FromCents(336));

    // The emission of a receivable that has none prints as the listing says.
    TitleListingForm form;
    form.title = QStringLiteral("T");
    form.nameColumn = QStringLiteral("CLIENTE");
    form.groupedBy = TitleDate::Due;
    // This text is printed in the emission column for a title with an invalid issue date; the
    // title is grouped by its due date, which is why noIssue gets one.
    form.noIssueDate = QStringLiteral("  /  ");
    ListedTitle noIssue = t("E", QDate(), 100);
    noIssue.due = d(2, 3);
    const report::Output out = TitleListing(form, CompanyValues{}, {noIssue});
    EXPECT_EQ(out.report->groups.at(0).details.at(0).lines.at(0).texts.at(3), QStringLiteral("  /  "));
    EXPECT_EQ(out.report->columnTitles.at(0).texts.at(2), QStringLiteral("CLIENTE"));
}

TEST(PayableListingsAdmin, TheFourListingsFromTheCommandLine)
{
    AdminInstallation dir;
    ASSERT_TRUE(dir.made());
    // The titles are stored with explicit IDs 1, 2, 3 and so on, and the database is closed before
    // the command runs, so only the command's process holds it.
    StoreTitles(dir.open(), true);
    dir.close();
    const QString csv = dir.filePath(QStringLiteral("l.csv"));
    const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
    const auto run = [&](QStringList args) {
        // The CSV is removed before every run, so a file found afterwards can only come from that
        // run; the wrong-argument checks below depend on this.
        QFile::remove(csv);
        return RunAdmin(QStringList{QStringLiteral("report")} + args +
                        QStringList{QStringLiteral("--folder"), dir.folder(), QStringLiteral("--csv"), csv});
    };
    const auto csvLines = [&csv] {
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The CSV uses CRLF line ends; trimming drops the final one, so no empty last line is
        // left.
        return QString::fromUtf8(f.readAll()).trimmed().split(QStringLiteral("\r\n"));
    };
    const QStringList march{QStringLiteral("--from"), QStringLiteral("01/03/26"), QStringLiteral("--to"),
                            QStringLiteral("31/03/26")};

    AdminRun r = run(QStringList{QStringLiteral("payables-due")} + march +
                     QStringList{QStringLiteral("--all"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = csvLines();
    EXPECT_EQ(lines.first(), QStringLiteral("DATA DO VENCIMENTO;TITULO;CODIGO;FORNECEDOR;EMISSÃO;VENCIMENTO;BAIXA;VALOR;JUROS;TIPO"));
    EXPECT_EQ(lines.at(1), QStringLiteral("10/03/26;10001-A;4;DISTRIBUIDORA BELA;01/03/26;10/03/26;12/03/26;100,00;2,50;2"));
    EXPECT_EQ(lines.at(3), QStringLiteral("10/03/26;TOTAL DO DIA;;;;;;350,35;2,50;"));
    EXPECT_EQ(lines.last(), QStringLiteral(";TOTAL GERAL;;;;;;540,45;4,10;"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo")));
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/26 A 31/03/26")));
    // One day total for each of the three due days.
    EXPECT_EQ(text.count(QStringLiteral("TOTAL DO DIA")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL GERAL")));

    r = run(QStringList{QStringLiteral("payables-settled"), QStringLiteral("--kind"), QStringLiteral("2")} + march);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Matches the settled, kind-2 case above: 100,00 + 40,00 + 10,00.
    EXPECT_EQ(csvLines().last(), QStringLiteral(";TOTAL GERAL;;;;;;150,00;2,90;"));

    r = run(QStringList{QStringLiteral("payables-issued"), QStringLiteral("--supplier"), QStringLiteral("4")} + march);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Supplier 4's titles issued in the period: 10001-A, 10001-B and 20002, for 240,00 and 2,50.
    EXPECT_EQ(csvLines().last(), QStringLiteral(";TOTAL GERAL;;;;;;240,00;2,50;"));

    r = run(QStringList{QStringLiteral("payables-by-supplier"), QStringLiteral("--supplier"), QStringLiteral("7")} + march);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = csvLines();
    // Header, 0007-X, its day total and the grand total; SEMVENC, supplier 7's other title, has no
    // due date and is not listed.
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first().section(QLatin1Char(';'), 3, 3), QStringLiteral("CLIENTE"));
    EXPECT_EQ(lines.last(), QStringLiteral(";TOTAL GERAL;;;;;;80,10;1,20;"));

    const struct {
        const char *what;
        QStringList args;
    } wrong[] = {
        {"no period", {QStringLiteral("payables-due")}},
        {"a date that is none", {QStringLiteral("payables-due"), QStringLiteral("--from"), QStringLiteral("32/03/26"),
                                 QStringLiteral("--to"), QStringLiteral("31/03/26")}},
        {"two of open, settled, all", QStringList{QStringLiteral("payables-due"), QStringLiteral("--open"),
                                                  QStringLiteral("--all")} + march},
        {"letters as supplier", QStringList{QStringLiteral("payables-issued"), QStringLiteral("--supplier"),
                                            QStringLiteral("abc")} + march},
        {"supplier in the settled listing", QStringList{QStringLiteral("payables-settled"), QStringLiteral("--supplier"),
                                                        QStringLiteral("4")} + march},
        {"letters as kind", QStringList{QStringLiteral("payables-settled"), QStringLiteral("--kind"),
                                        QStringLiteral("x")} + march},
        {"kind in the due listing", QStringList{QStringLiteral("payables-due"), QStringLiteral("--kind"),
                                                QStringLiteral("2")} + march},
        {"by supplier without one", QStringList{QStringLiteral("payables-by-supplier")} + march},
        {"issued has no open choice", QStringList{QStringLiteral("payables-issued"), QStringLiteral("--settled")} + march},
    };
    for (const auto &w : wrong) {
        SCOPED_TRACE(w.what);
        r = run(w.args);
        // Each wrong combination must exit with code 1 and must not write the CSV.
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(csv));
    }
}
