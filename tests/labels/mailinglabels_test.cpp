// Address labels: which clients each list picks, how the labels fill the rows, the label height
// both screens share, and the printed sheet.
#include "labels/labelpage.h"
#include "labels/mailinglabels.h"
#include "labelpdf.h"
#include "labelsfixture.h"

#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// Adds nothing to LabelsTest; gives these tests their own name.
class MailingLabels : public LabelsTest {};

// Names in list order, for compact comparisons.
QStringList Names(const QList<AddressLabel> &labels)
{
    QStringList n;
    for (const AddressLabel &l : labels)
        n << l.name;
    return n;
}

// "11000-00%1" gives "11000-001" for n = 1.
AddressLabel Client(int n)
{
    return {QStringLiteral("CLIENTE %1").arg(n), QStringLiteral("RUA %1").arg(n), QStringLiteral("SANTOS"), QStringLiteral("SP"),
            QStringLiteral("11000-00%1").arg(n)};
}

} // namespace

TEST_F(MailingLabels, TheMailingListFiltersAndPrintsInCapitals)
{
    // Lower case, accents, an apostrophe, a semicolon and an ampersand, to show they all come
    // through in capitals.
    addClient(7, QStringLiteral("Ana d'Ávila; & Cia"), QStringLiteral("rua das flores, 10"), QStringLiteral("são paulo"),
              QStringLiteral("sp"), QStringLiteral("01000-000"), QStringLiteral("03"));
    addClient(2, QStringLiteral("BEATRIZ"), QStringLiteral("AV. BRASIL"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
              QStringLiteral("11000-000"), QStringLiteral("12"));
    // Month stored as "3" and address parts left empty.
    addClient(5, QStringLiteral("CARLA"), QString(), QString(), QString(), QString(), QStringLiteral("3"));

    const QList<AddressLabel> march = MailingClients(mainDb(), MailingFilter::BirthdayMonth, 3);
    ASSERT_EQ(march.size(), 1); // "03", not the "3" typed some other way
    EXPECT_EQ(march.first(), (AddressLabel{QStringLiteral("ANA D'ÁVILA; & CIA"), QStringLiteral("RUA DAS FLORES, 10"),
                                           QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("01000-000")}));
    EXPECT_EQ(march.first().cityLine(), QStringLiteral("SÃO PAULO  SP"));
    EXPECT_EQ(Names(MailingClients(mainDb(), MailingFilter::BirthdayMonth, 12)), QStringList{QStringLiteral("BEATRIZ")});
    EXPECT_TRUE(MailingClients(mainDb(), MailingFilter::BirthdayMonth, 1).isEmpty());
    EXPECT_EQ(Names(MailingClients(mainDb(), MailingFilter::Client, 5)), QStringList{QStringLiteral("CARLA")});
    EXPECT_TRUE(MailingClients(mainDb(), MailingFilter::Client, 0).isEmpty());
    // The expected order matches client codes 2, 5 and 7, not insertion order and not alphabetical
    // order.
    EXPECT_EQ(Names(MailingClients(mainDb(), MailingFilter::All, 0)),
              (QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("CARLA"), QStringLiteral("ANA D'ÁVILA; & CIA")}));

    // Trimmed whole numbers are taken. Letters, empty text, a decimal comma, or a number too large
    // for int all give 1.
    for (const auto &[typed, value] : std::initializer_list<std::pair<const char *, int>>{
             {"3", 3}, {" 12 ", 12}, {"abc", 1}, {"", 1}, {"3,5", 1}, {"99999999999", 1}})
        EXPECT_EQ(MailingValue(QLatin1String(typed)), value) << typed;
}

TEST(AddressLabelRows, ThreeARowAndTheLastClientFillsTheLastRow)
{
    // Four clients make two rows of three, and the last row is filled out with client 4.
    const QList<AddressLabelRow> four = AddressLabelRows({Client(1), Client(2), Client(3), Client(4)});
    ASSERT_EQ(four.size(), 2);
    EXPECT_EQ(four.at(0), (AddressLabelRow{Client(1), Client(2), Client(3)}));
    EXPECT_EQ(four.at(1), (AddressLabelRow{Client(4), Client(4), Client(4)}));
    EXPECT_EQ(AddressLabelRows({Client(1), Client(2), Client(3)}).size(), 1);
    // No clients, no rows.
    EXPECT_TRUE(AddressLabelRows({}).isEmpty());
}

TEST_F(MailingLabels, TheReturnListHasOneLabelPerHistoryRowInThePeriod)
{
    addClient(1, QStringLiteral("Maria Souza"), QStringLiteral("Rua A, 1"), QStringLiteral("Campinas"), QStringLiteral("SP"),
              QStringLiteral("13000-000"));
    addClient(2, QStringLiteral("JOANA"), QStringLiteral("RUA B"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
              QStringLiteral("11000-000"));
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    addHistory(1, QDate(2024, 3, 1));  // both days of the period count
    addHistory(1, QDate(2024, 3, 31));
    addHistory(2, QDate(2024, 4, 1));  // outside
    addHistory(2, QDate(2024, 2, 29)); // outside
    addHistory(99, QDate(2024, 3, 15)); // a client deleted since
    // History rows come from one database and addresses from the other.
    const QList<AddressLabel> labels = ReturnClients(conns().db(Db::History), mainDb(), from, to);
    ASSERT_EQ(labels.size(), 3);
    // As stored, not in capitals; in the order the visits fall due.
    EXPECT_EQ(labels.at(0), (AddressLabel{QStringLiteral("Maria Souza"), QStringLiteral("Rua A, 1"), QStringLiteral("Campinas"),
                                          QStringLiteral("SP"), QStringLiteral("13000-000")}));
    // The row for client 99 becomes an empty label, so one history row still gives one label. The
    // order follows validity: 1 March, 15 March, 31 March.
    EXPECT_EQ(labels.at(1), AddressLabel{}); // an empty label, not another client's address
    EXPECT_EQ(labels.at(2), labels.at(0));
    // A period given backwards selects nothing.
    EXPECT_TRUE(ReturnClients(conns().db(Db::History), mainDb(), to, from).isEmpty());
}

TEST_F(MailingLabels, TheLabelHeightFile)
{
    // With no file, the height is 100.
    EXPECT_EQ(ReadLabelHeight(), 100); // no file
    // Positive whole numbers are kept trimmed. Zero, negatives, decimals and letters all become
    // 100.
    for (const auto &[typed, kept] : std::initializer_list<std::pair<const char *, const char *>>{
             {"120", "120"}, {" 90 ", "90"}, {"abc", "100"}, {"", "100"}, {"0", "100"}, {"-20", "100"}, {"12,5", "100"}})
        EXPECT_EQ(LabelHeightText(QLatin1String(typed)), QLatin1String(kept)) << typed;
    ASSERT_TRUE(WriteLabelHeight(QStringLiteral("120")));
    EXPECT_EQ(fileLines(QStringLiteral("EtiHist.INI")), QStringList{QStringLiteral("120")});
    EXPECT_EQ(ReadLabelHeight(), 120);
    // A file whose contents are not a positive number reads as 100.
    writeFile(QStringLiteral("EtiHist.INI"), {QStringLiteral("grande")});
    EXPECT_EQ(ReadLabelHeight(), 100);
    writeFile(QStringLiteral("EtiHist.INI"), {QStringLiteral("-5")});
    EXPECT_EQ(ReadLabelHeight(), 100);
}

TEST_F(MailingLabels, TheSheetPrintsFourLinesPerLabelEachOnItsOwnLabel)
{
    const AddressLabel longOne{QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FILHA"),
                               QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, 1500"),
                               QStringLiteral("SÃO JOSÉ DO RIO PRETO"), QStringLiteral("SP"), QStringLiteral("15000-000")};
    // The height argument of 100 becomes the row pitch checked below.
    const report::Output out = AddressLabels({Client(1), longOne, Client(3), Client(4)}, 100, QStringLiteral("Mala Direta"));
    ASSERT_TRUE(out.labels);
    const report::LabelSheet &sheet = *out.labels;
    EXPECT_EQ(sheet.paper, report::Paper::Letter);
    EXPECT_EQ(sheet.rowPitch, 100);
    ASSERT_EQ(sheet.rows.size(), 2);
    // Left edges 8, 248 and 488 pixels into the row, lines 16 pixels apart from 8 down.
    const report::LabelRow &row = sheet.rows.first();
    // Three labels of four lines each make 12 items.
    ASSERT_EQ(row.items.size(), 12);
    const double margin = SheetMarginPixels();
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(row.items.at(i).x, margin + 8 + 240 * (i / 4));
        EXPECT_DOUBLE_EQ(row.items.at(i).y, 8 + 16 * (i % 4));
    }
    EXPECT_EQ(row.items.at(6).text, QStringLiteral("SÃO JOSÉ DO RIO PRETO  SP"));
    // Two rows of three labels make 6 table rows. Row 5 is row 2, place 3, holding client 4
    // repeated.
    ASSERT_EQ(out.table.rows.size(), 6);
    EXPECT_EQ(out.table.rows.at(5), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("CLIENTE 4"),
                                                 QStringLiteral("RUA 4"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
                                                 QStringLiteral("11000-004")}));

    QTemporaryDir dir;
    const QList<QImage> pages = RenderSheet(sheet, dir.path());
    ASSERT_EQ(pages.size(), 1);
    // Each strip covers the first 1 to 7 pixels of labels 2 and 3, before their text starts at 8.
    // Ink there would mean a long line spilled over from the label to its left.
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < 3; ++c)
            EXPECT_TRUE(Blank(pages.first(), QRectF(margin + 240 * c + 1, RowTop(sheet, r), 6, 100))) << r << " " << c;
    // The text of the first page of the PDF RenderSheet wrote.
    const QString text = PdfPages(QDir(dir.path()).filePath(QStringLiteral("e.pdf"))).value(0);
    // The long address keeps every letter, in a smaller font.
    for (const char *t : {"MARIA APARECIDA DOS SANTOS OLIVEIRA FILHA", "KUBITSCHEK DE OLIVEIRA, 1500", "15000-000",
                          "CLIENTE 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}
