// Barcode labels: the label rows of both prints, the workstation's geometry file, and sheets
// whose barcodes a scanner reads and whose texts stay on their own label.
#include "labels/barcodelabels.h"
#include "labels/labelpage.h"
#include "labelpdf.h"
#include "labelsfixture.h"

#include <QMap>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

class BarcodeLabels : public LabelsTest {};

// Builds n labels with codes zero-padded to six digits, for example i = 5 gives "000005", each
// priced "1,00".
QList<ProductLabel> Products(int n)
{
    QList<ProductLabel> p;
    for (int i = 1; i <= n; ++i)
        p << ProductLabel{QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i),
                          QStringLiteral("1,00")};
    return p;
}

// A row as the codes of its four columns ("" for an empty column).
QStringList Codes(const ProductLabelRow &row)
{
    // One code per label of the row, with an empty code where a column holds no label.
    QStringList c;
    for (const ProductLabel &l : row)
        c << l.code;
    return c;
}

// The left edge, in pixels of the page, where the range print's bars of column c stand.
double BarsLeft(int c)
{
    // For example, c = 2 gives margin + 8 + 352 = margin + 360, which is the third of the default
    // lefts 8, 184, 360, 536, spaced 176 apart.
    return SheetMarginPixels() + 8 + 176 * c;
}

} // namespace

TEST(BarcodeLabelRows, CopiesAndLabelsPerRow)
{
    const QString p1 = QStringLiteral("000001"), p2 = QStringLiteral("000002"), p3 = QStringLiteral("000003"),
                  p4 = QStringLiteral("000004"), p5 = QStringLiteral("000005"), none;
    // Each case gives the product count, labels per row and copies choice. It lists only the
    // leading rows to check, plus the total row count.
    struct Case {
        int products;
        int perRow;
        int copies;
        QList<QStringList> rows; // the first rows expected
        int count;
    };
    // When the products do not fill the last row, the last product repeats in its empty columns.
    // For example, 5 products two a row give 3 rows, the third being p5, p5.
    const Case cases[] = {
        // One of each, four a row: the fifth product fills the second row.
        {5, 4, 0, {{p1, p2, p3, p4}, {p5, p5, p5, p5}}, 2},
        // One a row: five rows, the other columns empty.
        {5, 1, 0, {{p1, none, none, none}, {p2, none, none, none}}, 5},
        {5, 2, 0, {{p1, p2, none, none}, {p3, p4, none, none}, {p5, p5, none, none}}, 3},
        {3, 3, 0, {{p1, p2, p3, none}}, 1},
        // "04 de cada": two rows of four per product, 8 labels each; "60 de cada": 16 rows.
        {2, 4, 1, {{p1, p1, p1, p1}, {p1, p1, p1, p1}, {p2, p2, p2, p2}, {p2, p2, p2, p2}}, 4},
        {1, 4, 15, {{p1, p1, p1, p1}}, 16},
        {2, 1, 15, {}, 32},
        {0, 4, 0, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.products << " produtos, " << c.perRow << " por linha, cópias " << c.copies);
        // Copies 1 gives two rows of four per product, and copies 15 gives sixteen rows per
        // product whatever the labels per row, so 2 products one a row give 32.
        const QList<ProductLabelRow> rows = RangeLabelRows(Products(c.products), c.perRow, c.copies);
        ASSERT_EQ(rows.size(), c.count);
        for (int r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Codes(rows.at(r)), c.rows.at(r)) << "linha " << r + 1;
    }
    // Sixteen copies choices, from "01 de cada" through "04 de cada" to "60 de cada".
    EXPECT_EQ(CopiesChoices().size(), 16);
    EXPECT_EQ(CopiesChoices().first(), QStringLiteral("01 de cada"));
    EXPECT_EQ(CopiesChoices().at(1), QStringLiteral("04 de cada"));
    EXPECT_EQ(CopiesChoices().last(), QStringLiteral("60 de cada"));
}

TEST(BarcodeLabelRows, OneLabelPerRowStillPrintsTheCompanyOnAllFour)
{
    RangeChoice choice;
    // The sheet prints only the company's first 20 characters, which is the text the items are
    // compared with below.
    choice.company = QStringLiteral("STUDIO BELLA CABELEIREIROS E ESTETICA"); // 20 characters printed
    choice.perRow = 1;
    const report::LabelSheet sheet = RangeLabelSheet(RangeLabelRows(Products(5), 1, 0), choice, LabelGeometry{});
    ASSERT_EQ(sheet.rows.size(), 5);
    for (const report::LabelRow &row : sheet.rows) {
        int company = 0, bars = 0, other = 0;
        for (const report::LabelItem &item : row.items) {
            // Each item is counted as bars, as the cut company text, or as anything else.
            if (item.bars)
                ++bars;
            else if (item.text == QStringLiteral("STUDIO BELLA CABELEI"))
                ++company;
            else
                ++other;
        }
        // Even with one label a row, every row carries the company four times but only one
        // barcode.
        EXPECT_EQ(company, 4);
        EXPECT_EQ(bars, 1);
        EXPECT_EQ(other, 2); // name, and code with price, of the one label
    }
}

TEST(BarcodeLabelRows, CodeFieldsWriteWholeNumbersWithSixDigits)
{
    const struct {
        const char *typed;
        // A whole number is padded to six digits with its sign kept in front ("-5" becomes
        // "-000005"). Surrounding spaces are dropped, longer numbers stay whole, and non-numbers
        // come back trimmed.
        const char *left;
    } cases[] = {{"45", "000045"},           {" 123 ", "000123"},          {"0", "000000"},
                 {"1234567", "1234567"},     {"abc ", "abc"},              {"12A", "12A"},
                 {"", ""},                   {"99999999999", "99999999999"}, {"7891234567895", "7891234567895"},
                 {"-5", "-000005"}};
    for (const auto &c : cases)
        EXPECT_EQ(ProductCodeText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.left)) << c.typed;
}

TEST(BarcodeLabelRows, ThirteenDigitsPrintAsEan13AndEverythingElseAsCode39)
{
    const struct {
        const char *code;
        const char *symbology;
    } cases[] = {{"7891234567895", "EAN-13"},  {" 7891234567895 ", "EAN-13"},
                 {"7891234567890", "Code 39"}, // a wrong check digit cannot be an EAN-13
                 {"789123456789A", "Code 39"}, {"123", "Code 39"}, {"000045", "Code 39"},
                 {"78912345678951", "Code 39"}, {"AÇÃO", ""}}; // no bars carry these letters
    for (const auto &c : cases)
        EXPECT_EQ(SymbologyName(QString::fromUtf8(c.code)), QString::fromUtf8(c.symbology)) << c.code;
}

TEST_F(BarcodeLabels, GeometryFileMissingOrWithGarbageLines)
{
    // No file: the same values for both prints; the adjustment screen offers the range print's.
    for (LabelPrint print : {LabelPrint::Range, LabelPrint::Page}) {
        // Without the file, both prints read the same geometry: pitch 71, lefts 8, 184, 360, 536,
        // a 7 mm top margin and 7 pt type.
        const LabelGeometry g = ReadLabelGeometry(print);
        EXPECT_EQ(g.rowPitch, 71);
        EXPECT_EQ(g.lefts, (std::array<int, 4>{8, 184, 360, 536}));
        EXPECT_EQ(g.topMarginMm, 7);
        EXPECT_EQ(g.fontPt, 7);
    }
    // With no file, the adjustment screen's six texts are these defaults: pitch, the four lefts
    // and the top margin.
    EXPECT_EQ(LabelAdjustmentTexts(), DefaultLabelAdjustment());
    EXPECT_EQ(DefaultLabelAdjustment(), (QStringList{QStringLiteral("64"), QStringLiteral("30"), QStringLiteral("213"),
                                                     QStringLiteral("385"), QStringLiteral("565"), QStringLiteral("11")}));

    // A bad line takes the default of the print that reads it; good lines are kept.
    writeFile(QStringLiteral("etiqueta1.INI"), {QStringLiteral("setenta"), QString(), QStringLiteral(" 190 "),
                                               QStringLiteral("1e3"), QStringLiteral("12,5"), QStringLiteral("9x"),
                                               QStringLiteral("lixo"), QStringLiteral("0")});
    const LabelGeometry range = ReadLabelGeometry(LabelPrint::Range);
    EXPECT_EQ(range.rowPitch, 64);
    EXPECT_EQ(range.lefts, (std::array<int, 4>{30, 190, 385, 565}));
    EXPECT_EQ(range.topMarginMm, 11);
    EXPECT_EQ(range.fontPt, 6); // a size of 0 prints nothing: the default
    // The page print takes its own defaults for the same bad lines, so "1e3" yields 360 here
    // against 385 for the range.
    const LabelGeometry page = ReadLabelGeometry(LabelPrint::Page);
    EXPECT_EQ(page.rowPitch, 71);
    EXPECT_EQ(page.lefts, (std::array<int, 4>{8, 190, 360, 536}));
    EXPECT_EQ(page.topMarginMm, 7);

    // A short file: the missing lines take the defaults.
    writeFile(QStringLiteral("etiqueta1.INI"), {QStringLiteral("80")});
    EXPECT_EQ(ReadLabelGeometry(LabelPrint::Range).rowPitch, 80);
    EXPECT_EQ(ReadLabelGeometry(LabelPrint::Range).lefts[3], 565);
    EXPECT_EQ(ReadLabelGeometry(LabelPrint::Page).lefts[3], 536);
}

TEST_F(BarcodeLabels, TheAdjustmentWritesSixLinesAndKeepsTheFontSize)
{
    writeFile(QStringLiteral("etiqueta1.INI"),
              {QStringLiteral("70"), QStringLiteral("10"), QStringLiteral("190"), QStringLiteral("370"),
               QStringLiteral("550"), QStringLiteral("9"), QString(), QStringLiteral("8")});
    // Only the first six lines are the adjustment's; the blank seventh and the "8" on the eighth
    // are not among them.
    EXPECT_EQ(LabelAdjustmentTexts(), (QStringList{QStringLiteral("70"), QStringLiteral("10"), QStringLiteral("190"),
                                                   QStringLiteral("370"), QStringLiteral("550"), QStringLiteral("9")}));
    ASSERT_TRUE(WriteLabelAdjustment({QStringLiteral(" 66 "), QStringLiteral("12"), QStringLiteral("200"),
                                      QStringLiteral("380"), QStringLiteral("560"), QStringLiteral("10")}));
    EXPECT_EQ(fileLines(QStringLiteral("etiqueta1.INI")),
              (QStringList{QStringLiteral("66"), QStringLiteral("12"), QStringLiteral("200"), QStringLiteral("380"),
                           QStringLiteral("560"), QStringLiteral("10"), QString(), QStringLiteral("8")}));
    EXPECT_EQ(ReadLabelGeometry(LabelPrint::Range).fontPt, 8);
    EXPECT_EQ(ReadLabelGeometry(LabelPrint::Range).rowPitch, 66);
}

TEST_F(BarcodeLabels, ProductsOfARangeInCodeOrderWithTheirPrices)
{
    addProduct(QStringLiteral("000003"), QStringLiteral("ESMALTE \"PINK\"; 10ML D'ÁVILA CORES"), 12.5);
    // A product with no price prints "0,00", while 1234.567 rounds to "1234,57".
    addProduct(QStringLiteral("000001"), QStringLiteral("SHAMPOO"), QVariant());
    addProduct(QStringLiteral("000002"), QStringLiteral("CONDICIONADOR"), 1234.567);
    addProduct(QStringLiteral("000010"), QStringLiteral("FORA DA FAIXA"), 1.0);
    addProduct(QStringLiteral("ABC"), QStringLiteral("LETRAS"), 2.0);

    // Bounds follow text order, so "ABC" comes after every digit code.
    const auto bounds = ProductCodeBounds(mainDb());
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first, QStringLiteral("000001"));
    EXPECT_EQ(bounds->second, QStringLiteral("ABC"));

    // "000010" is not in the range because as text it follows "000003".
    const QList<ProductLabel> p = ProductsInRange(mainDb(), QStringLiteral("000001"), QStringLiteral("000003"), false);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p.at(0), (ProductLabel{QStringLiteral("000001"), QStringLiteral("SHAMPOO"), QStringLiteral("0,00")}));
    EXPECT_EQ(p.at(1).price, QStringLiteral("1234,57"));
    EXPECT_EQ(p.at(2).name, QStringLiteral("ESMALTE \"PINK\"; 10ML D'ÁV")); // its first 25 characters
    EXPECT_EQ(p.at(2).price, QStringLiteral("12,50"));
    // With the last argument true, no label carries a price.
    for (const ProductLabel &l : ProductsInRange(mainDb(), QStringLiteral("000001"), QStringLiteral("000003"), true))
        EXPECT_TRUE(l.price.isEmpty());
    // Bounds are compared as texts, whatever their length; a range backwards holds nothing.
    EXPECT_EQ(ProductsInRange(mainDb(), QStringLiteral("0"), QString(1000, QLatin1Char('Z')), false).size(), 5);
    EXPECT_TRUE(ProductsInRange(mainDb(), QStringLiteral("000003"), QStringLiteral("000001"), false).isEmpty());
    // Bounds holding quotes are still compared as plain text; "' OR 1=1 --" follows "'", so the
    // range runs backwards and holds nothing.
    EXPECT_TRUE(ProductsInRange(mainDb(), QStringLiteral("' OR 1=1 --"), QStringLiteral("'"), false).isEmpty());
}

TEST_F(BarcodeLabels, RangePrintBarcodesScanAndTextsStayOnTheirLabel)
{
    // EAN-13 for 13 digits; a 13-character code with a letter, three digits and six digits print
    // as Code 39.
    addProduct(QStringLiteral("7891234567895"), QString(40, QLatin1Char('W')), 9.9);
    addProduct(QStringLiteral("789123456789A"), QStringLiteral("BASE FORTALECEDORA"), 15.0);
    addProduct(QStringLiteral("123"), QStringLiteral("ACETONA"), 4.5);
    addProduct(QStringLiteral("000045"), QStringLiteral("ALGODÃO"), 2.25);
    // The range geometry now comes from the default adjustment: pitch 64, lefts 30, 213, 385, 565.
    writeFile(QStringLiteral("etiqueta1.INI"), DefaultLabelAdjustment());
    RangeChoice choice;
    choice.first = QStringLiteral("0");
    choice.last = QStringLiteral("ZZZ");
    choice.company = QString(40, QLatin1Char('M'));
    const LabelGeometry g = ReadLabelGeometry(LabelPrint::Range);
    const report::Output out = RangeLabels(mainDb(), choice, g);
    ASSERT_TRUE(out.labels);
    // Four products fill exactly one row of four.
    ASSERT_EQ(out.labels->rows.size(), 1);

    QTemporaryDir dir;
    const QList<QImage> pages = RenderSheet(*out.labels, dir.path());
    ASSERT_EQ(pages.size(), 1);
    // The expected order is text order: "000045" < "123" < "7891234567895" < "789123456789A",
    // since '5' sorts before 'A'.
    const struct {
        const char *code;
        ZXing::BarcodeFormat format;
    } expected[] = {{"000045", ZXing::BarcodeFormat::Code39},
                    {"123", ZXing::BarcodeFormat::Code39},
                    {"7891234567895", ZXing::BarcodeFormat::EAN13},
                    {"789123456789A", ZXing::BarcodeFormat::Code39}};
    const double top = RowTop(*out.labels, 0);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(expected[c].code);
        // The reader looks only inside one 176-pixel column and accepts either format, so each
        // label's code and symbology are checked in place.
        const auto read = DecodeAt(pages.first(), QRectF(BarsLeft(c) - 8, top, 176, g.rowPitch),
                                   ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::Code39);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, QLatin1String(expected[c].code));
        EXPECT_EQ(read->format, expected[c].format);
        // Between this label and the next nothing is printed, however long the name.
        EXPECT_TRUE(Blank(pages.first(), QRectF(BarsLeft(c) + 167, top, 8, g.rowPitch)));
    }
    EXPECT_EQ(out.table.headers, (QStringList{QStringLiteral("LINHA"), QStringLiteral("ETIQUETA"), QStringLiteral("CODIGO"),
                                              QStringLiteral("NOME"), QStringLiteral("PRECO"),
                                              QStringLiteral("CODIGO DE BARRAS")}));
    ASSERT_EQ(out.table.rows.size(), 4);
    // The table row gives row 1, label 3, the name cut to 25 characters, the price "9,90" and the
    // symbology name.
    EXPECT_EQ(out.table.rows.at(2), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("7891234567895"),
                                                 QString(25, QLatin1Char('W')), QStringLiteral("9,90"),
                                                 QStringLiteral("EAN-13")}));
    EXPECT_EQ(out.table.rows.at(3).last(), QStringLiteral("Code 39"));

    const QString text = PdfPages(QDir(dir.path()).filePath(QStringLiteral("e.pdf"))).value(0);
    // A code prints followed by its price, as in "000045 2,25".
    for (const char *t : {"BASE FORTALECEDORA", "000045 2,25", "123 4,50", "ALGODÃO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

TEST_F(BarcodeLabels, PagePrintRowsAndCode39OnEveryLabel)
{
    addProduct(QStringLiteral("000045"), QStringLiteral("ESCOVA"), 12.5);
    addProduct(QStringLiteral("AB-12"), QStringLiteral("PENTE"), 3.0);
    addProduct(QStringLiteral("000007"), QStringLiteral("SEM PRECO"), QVariant());
    // Each line of the page holds one typed code; lines left empty stay empty rows.
    QStringList lines(PageLines);
    // " 45 " finds 000045. "999" is not on file and the 1000-digit paste matches nothing, so both
    // rows stay empty.
    lines[0] = QStringLiteral(" 45 ");
    lines[2] = QStringLiteral("AB-12");
    lines[3] = QStringLiteral("999");             // not on file
    lines[4] = QString(1000, QLatin1Char('9'));   // a paste no code can be
    lines[5] = QStringLiteral("7");
    const QList<ProductLabelRow> rows = PageLabelRows(mainDb(), lines);
    ASSERT_EQ(rows.size(), PageLines);
    // The row holds the price as "12,5", while the printed sheet shows "12,50".
    const ProductLabel escova{QStringLiteral("000045"), QStringLiteral("ESCOVA"), QStringLiteral("12,5")};
    EXPECT_EQ(rows.at(0), (ProductLabelRow{escova, escova, escova, escova}));
    EXPECT_EQ(rows.at(1), ProductLabelRow{}); // the empty line leaves an empty row between the two
    EXPECT_EQ(rows.at(2).at(3).code, QStringLiteral("AB-12"));
    EXPECT_EQ(rows.at(3), ProductLabelRow{});
    EXPECT_EQ(rows.at(4), ProductLabelRow{});
    // "7" finds 000007, which has no price, so its label price is empty here although the PDF
    // shows "0,00".
    EXPECT_EQ(rows.at(5).at(0).price, QString());
    for (int r = 6; r < PageLines; ++r)
        EXPECT_EQ(rows.at(r), ProductLabelRow{});

    const LabelGeometry g = ReadLabelGeometry(LabelPrint::Page);
    const report::LabelSheet sheet = PageLabelSheet(rows, QStringLiteral("STUDIO BELLA CABELEIREIROS LTDA"), g);
    EXPECT_EQ(sheet.paper, report::Paper::A4);
    // An empty row carries no items, and the full-width strip below is checked blank.
    EXPECT_TRUE(sheet.rows.at(1).items.isEmpty());
    QTemporaryDir dir;
    const QList<QImage> pages = RenderSheet(sheet, dir.path());
    ASSERT_EQ(pages.size(), 1); // fifteen rows on one A4 page
    for (int r : {0, 2, 5}) {
        const double top = RowTop(sheet, r);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "linha " << r + 1 << " coluna " << c + 1);
            // Columns are placed from the geometry's lefts plus the sheet margin, not from the
            // range print's fixed spacing.
            const auto read = DecodeAt(pages.first(), QRectF(SheetMarginPixels() + g.lefts[c] - 8, top, 176, g.rowPitch),
                                       ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::EAN13);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->text, rows.at(r).at(c).code);
            // The page print always draws Code 39.
            EXPECT_EQ(read->format, ZXing::BarcodeFormat::Code39);
        }
    }
    EXPECT_TRUE(Blank(pages.first(), QRectF(0, RowTop(sheet, 1), 816, g.rowPitch)));
    const QString text = PdfPages(QDir(dir.path()).filePath(QStringLiteral("e.pdf"))).value(0);
    for (const char *t : {"STUDIO BELLA CABELEIREIRO", "Cod:000045", "R$:", "12,50", "Cod:AB-12", "3,00", "0,00", "PENTE"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    // The company is cut to 25 characters, so the 26-character form must not appear.
    EXPECT_FALSE(text.contains(QStringLiteral("STUDIO BELLA CABELEIREIROS"))); // 25 characters of the name
}

// A range sheet as it comes out of the printer: every label's barcode is read from the whole page,
// where it stands, by two readers; codes Code 39 cannot carry are named.
TEST_F(BarcodeLabels, EveryLabelOfARangeSheetScansFromTheWholePage)
{
    // 19 one- and two-digit codes, 8 codes from 000101 to 000108, and 6 more make 33 products.
    QStringList codes;
    for (int i = 1; i <= 19; ++i)
        codes << QString::number(i); // codes as "Novo" makes them, one and two digits
    for (int i = 101; i <= 108; ++i)
        codes << QStringLiteral("000%1").arg(i);
    codes << QStringLiteral("000045") << QStringLiteral("7891234567895") << QStringLiteral("ABCDEFGHIJ1234")
          << QStringLiteral("AB-12") << QStringLiteral("ESCOVAÇÃO") << QStringLiteral("X");
    for (int i = 0; i < codes.size(); ++i)
        addProduct(codes.at(i), QStringLiteral("PRODUTO %1").arg(i + 1), 10.0 + i);
    RangeChoice choice;
    choice.first = QStringLiteral("0");
    choice.last = QStringLiteral("ZZZ");
    choice.company = QStringLiteral("STUDIO BELLA");
    const LabelGeometry g = ReadLabelGeometry(LabelPrint::Range);
    const report::Output out = RangeLabels(mainDb(), choice, g);
    ASSERT_TRUE(out.labels);
    // The one code without bars is named to the operator.
    EXPECT_TRUE(out.notice.contains(QStringLiteral("ESCOVAÇÃO"))) << out.notice.toStdString();
    EXPECT_FALSE(out.notice.contains(QStringLiteral("AB-12")));

    QTemporaryDir dir;
    const QList<QImage> pages = RenderSheet(*out.labels, dir.path());
    ASSERT_EQ(pages.size(), 1);
    // Every symbol on the whole page is decoded, not column by column.
    const QList<Found> found = DecodePage(pages.first(), ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::Code39);
    const QList<ProductLabelRow> rows = RangeLabelRows(ProductsInRange(mainDb(), choice.first, choice.last, false), 4, 0);
    // 33 products four a row give 9 rows and 36 label places, with the last product filling the
    // last row.
    ASSERT_EQ(rows.size(), 9);
    int labels = 0;
    QMap<QString, int> expected; // code -> labels on the sheet
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) {
            const QString code = rows.at(r).at(c).code;
            if (code == QStringLiteral("ESCOVAÇÃO"))
                continue;
            ++labels;
            ++expected[code];
            // A label counts as read if a decoded symbol with its text sits inside this label's
            // 172-pixel area.
            const QRectF label(BarsLeft(c) - 4, RowTop(*out.labels, r), 172, g.rowPitch);
            const bool read = std::any_of(found.begin(), found.end(), [&](const Found &f) {
                return f.text == code && label.contains(f.at);
            });
            EXPECT_TRUE(read) << "linha " << r + 1 << " coluna " << c + 1 << ": " << code.toStdString();
        }
    // 36 places minus the one label without bars gives 35.
    EXPECT_EQ(labels, 35);
    // Matching counts mean no symbol was read twice or misread into an extra code.
    EXPECT_EQ(found.size(), labels); // nothing read twice, nothing misread
    // Each symbol has its quiet zones on the sheet as printed: nothing else inked beside it.
    for (const Found &f : found) {
        // The left and right quiet zones must be at least 11 and 7 for EAN-13, and at least 10 on
        // each side for Code 39.
        const bool ean = f.format == ZXing::BarcodeFormat::EAN13;
        EXPECT_GE(f.quietLeft, ean ? 11 : 10) << f.text.toStdString();
        EXPECT_GE(f.quietRight, ean ? 7 : 10) << f.text.toStdString();
    }

    const QStringList pictures = PagePictures(dir.path());
    ASSERT_EQ(pictures.size(), 1);
    // A missing zbarimg leaves only the zxing check and prints a note instead of failing.
    if (const std::optional<QStringList> zbar = ZbarPage(pictures.first())) {
        // zbarimg names each code once however many labels carry it: every code is there.
        QStringList read;
        // Each output line is split at its first colon, and the part after it is the code.
        for (const QString &line : *zbar)
            read << line.section(QLatin1Char(':'), 1);
        // Sorted and deduplicated, the codes compare with the map's keys, which QMap already keeps
        // sorted.
        read.sort();
        read.removeDuplicates();
        EXPECT_EQ(read, QStringList(expected.keys())) << zbar->join(QLatin1Char(' ')).toStdString();
    } else {
        std::printf("zbarimg não instalado: só o zxing leu a folha\n");
    }
}

TEST_F(BarcodeLabels, ARangeWithoutProductsIsRefusedNotPrintedBlank)
{
    addProduct(QStringLiteral("1"), QStringLiteral("CORTE"), 50.0);
    addProduct(QStringLiteral("20"), QStringLiteral("ESCOVA"), 40.0);
    RangeChoice choice;
    // As the screen leaves them: 1 and 20 become 000001 and 000020, which "1" and "20" lie beyond.
    choice.first = ProductCodeText(QStringLiteral("1"));
    choice.last = ProductCodeText(QStringLiteral("20"));
    EXPECT_THROW(RangeLabels(mainDb(), choice, ReadLabelGeometry(LabelPrint::Range)), EmptyLabelRange);
    // Unpadded bounds hold both products. That is one row of four labels, the last three repeating
    // "20", so 4 table rows.
    choice.first = QStringLiteral("1");
    choice.last = QStringLiteral("20");
    EXPECT_EQ(RangeLabels(mainDb(), choice, ReadLabelGeometry(LabelPrint::Range)).table.rows.size(), 4);
}
