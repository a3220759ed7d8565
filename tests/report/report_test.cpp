// The report engine: pages, headers that repeat, groups kept with their lines, labels whose
// barcodes scan, and the rows a spreadsheet reads.
#include "pdftext.h"
#include "report/render.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>

using namespace orlena::test;
using namespace orlena;
using namespace orlena::report;

namespace {


// Builds groups groups, each with linesPerGroup one-line details in a three-column layout. A
// detail's code is g*1000+i, so g=2, i=5 gives 2005 and "ITEM 2-5". The page header, column titles
// and summary are fixed, so zero groups leaves only those.
Report GroupedReport(int groups, int linesPerGroup)
{
    Report r;
    r.name = QStringLiteral("Teste");
    r.paper = Paper::A4;
    // addLayout returns an index, and lines pick their columns by storing it in layout.
    const int cols = r.addLayout({Slot{0, 30, Qt::AlignRight}, Slot{35, 100}, Slot{140, 40, Qt::AlignRight}});
    r.pageHeader = {Report::text(QStringLiteral("RELATÓRIO DE TESTE"), true, 1.4), Line::ruled()};
    Line titles;
    titles.layout = cols;
    titles.texts = {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("VALOR")};
    r.columnTitles = {titles, Line::ruled()};
    for (int g = 1; g <= groups; ++g) {
        Group group;
        group.header.lines = {Report::text(QStringLiteral("GRUPO %1").arg(g), true)};
        for (int i = 1; i <= linesPerGroup; ++i) {
            Line l;
            l.layout = cols;
            l.texts = {QString::number(g * 1000 + i), QStringLiteral("ITEM %1-%2").arg(g).arg(i), QStringLiteral("1,00")};
            group.details.push_back({{l}});
        }
        group.footer.lines = {Report::text(QStringLiteral("TOTAL GRUPO %1").arg(g))};
        r.groups.push_back(group);
    }
    r.summary.lines = {Line::ruled(), Report::text(QStringLiteral("TOTAL GERAL"))};
    return r;
}

} // namespace

TEST(ReportEngine, LongReportsBreakPagesCleanly)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const Report r = GroupedReport(9, 23);
    ASSERT_TRUE(WritePdf(PagesOf(r), pdf));
    const QStringList pages = PdfPages(pdf);
    // 9 groups of 23 give 207 detail lines, enough for at least three A4 pages.
    ASSERT_GE(pages.size(), 3);
    int details = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString &page = pages.at(p);
        // The page header and the column titles on every page, the page number at its foot.
        EXPECT_TRUE(page.contains(QStringLiteral("RELATÓRIO DE TESTE")));
        EXPECT_TRUE(page.contains(QStringLiteral("CODIGO")));
        EXPECT_TRUE(page.contains(QStringLiteral("Página %1").arg(p + 1)));
        details += page.count(QStringLiteral("ITEM "));
        // A group header is never the last thing on a page: its first line follows it.
        const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList body;
        for (const QString &l : lines)
            if (!l.contains(QStringLiteral("Página")) && !l.trimmed().isEmpty())
                body << l.trimmed();
        ASSERT_FALSE(body.isEmpty());
        EXPECT_FALSE(body.last().startsWith(QStringLiteral("GRUPO"))) << body.last().toStdString();
    }
    // Each of the 207 details must appear exactly once across all pages.
    EXPECT_EQ(details, 9 * 23); // nothing lost or repeated at the page breaks
    EXPECT_TRUE(pages.last().contains(QStringLiteral("TOTAL GERAL")));
}

TEST(ReportEngine, AnEmptyReportStillPrintsItsHeaders)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vazio.pdf"));
    // With zero groups the report must still be one page, carrying the page header and the
    // summary.
    Report r = GroupedReport(0, 0);
    ASSERT_TRUE(WritePdf(PagesOf(r), pdf));
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("RELATÓRIO DE TESTE")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("TOTAL GERAL")));
}

TEST(ReportEngine, TooLongTextsAreCutToTheirColumn)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("longo.pdf"));
    Report r = GroupedReport(1, 1);
    // 1000 W characters push "FIM" far past the product column's width, so it must be cut away.
    // The value column must still print.
    r.groups[0].details[0].lines[0].texts[1] = QString(1000, QLatin1Char('W')) + QStringLiteral("FIM");
    ASSERT_TRUE(WritePdf(PagesOf(r), pdf));
    const QString page = PdfPages(pdf).value(0);
    EXPECT_FALSE(page.contains(QStringLiteral("FIM")));
    EXPECT_TRUE(page.contains(QStringLiteral("1,00"))); // the next column is still there
}

TEST(ReportEngine, CsvIsWhatASpreadsheetReads)
{
    DataTable t;
    t.headers = {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")};
    t.rows = {{QStringLiteral("1"), QStringLiteral("ESMALTE \"PINK\"; 10ML"), QStringLiteral("12,50")},
              {QStringLiteral("2"), QStringLiteral("ÓLEO"), QStringLiteral("3,00")}};
    // Fields are separated by semicolons and rows end with CR LF. A field containing a quote or a
    // semicolon is wrapped in quotes, with inner quotes doubled. Other fields are written as they
    // are.
    EXPECT_EQ(QString::fromUtf8(CsvBytes(t)),
              QStringLiteral("CODIGO;NOME;VALOR\r\n1;\"ESMALTE \"\"PINK\"\"; 10ML\";12,50\r\n2;ÓLEO;3,00\r\n"));
}

TEST(ReportEngine, LabelBarcodesScan)
{
    struct Case {
        const char *code;
        ZXing::BarcodeFormat expected;
    };
    // The 13-digit code must scan as EAN-13. The six-digit code and the code with a letter must
    // scan as Code 39.
    const Case cases[] = {{"7891234567895", ZXing::BarcodeFormat::EAN13},
                          {"000123", ZXing::BarcodeFormat::Code39},
                          {"789123456789A", ZXing::BarcodeFormat::Code39}};
    LabelSheet sheet;
    sheet.name = QStringLiteral("etiquetas");
    sheet.rowPitch = 71;
    sheet.topMarginMm = 7;
    for (const Case &c : cases) {
        LabelRow row;
        LabelItem bars;
        bars.x = 30;
        bars.y = 10;
        bars.width = 161;
        bars.height = 40;
        bars.bars = EncodeProductCode(QLatin1String(c.code));
        ASSERT_FALSE(bars.bars->isEmpty()) << c.code;
        row.items << bars;
        sheet.rows << row;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("e.pdf"));
    ASSERT_TRUE(WritePdf(PagesOf(sheet), pdf));
    QProcess p;
    // Renders the PDF at 300 dpi in grey to a single e.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                         dir.filePath(QStringLiteral("e"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage page = QImage(dir.filePath(QStringLiteral("e.png"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    // Each row of labels cut out and read as a scanner would.
    const double dotsPerPixel = 300.0 / 96.0;
    for (int r = 0; r < int(std::size(cases)); ++r) {
        SCOPED_TRACE(cases[r].code);
        const int top = int(7 / 25.4 * 300 + (r * 71) * dotsPerPixel);
        const QImage band = page.copy(0, top, page.width(), int(71 * dotsPerPixel));
        // Reads the band as 8-bit luminance, using the image's own row stride. Only the expected
        // format is tried, with the harder search on.
        const ZXing::Result result = ZXing::ReadBarcode(
            ZXing::ImageView(band.constBits(), band.width(), band.height(), ZXing::ImageFormat::Lum, int(band.bytesPerLine())),
            ZXing::DecodeHints().setFormats(cases[r].expected).setTryHarder(true));
        ASSERT_TRUE(result.isValid());
        EXPECT_EQ(QString::fromStdString(result.text()), QLatin1String(cases[r].code));
    }
}

TEST(ReportEngine, LabelTextsStayWithinTheirWidth)
{
    LabelSheet sheet;
    sheet.name = QStringLiteral("larguras");
    sheet.rowPitch = 100;
    sheet.topMarginMm = 10;
    const auto text = [](double x, double y, const QString &t, double width) {
        LabelItem item;
        item.x = x;
        item.y = y;
        item.text = t;
        item.fontPt = 9;
        item.width = width;
        return item;
    };
    LabelRow row;
    // A little too wide: printed whole in a smaller font. Far too wide: cut at the edge.
    row.items << text(40, 8, QStringLiteral("MARIA APARECIDA DOS SANTOS"), 150)
              << text(40, 30, QString(1000, QLatin1Char('W')) + QStringLiteral("FIM"), 150)
              << text(250, 8, QStringLiteral("VIZINHA"), 150);
    sheet.rows << row;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
    ASSERT_TRUE(WritePdf(PagesOf(sheet), pdf));
    const QString page = PdfPages(pdf).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("MARIA APARECIDA DOS SANTOS"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("VIZINHA")));
    EXPECT_FALSE(page.contains(QStringLiteral("FIM")));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                         dir.filePath(QStringLiteral("l"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage image = QImage(dir.filePath(QStringLiteral("l.png"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(image.isNull());
    // Nothing between the end of the 150 pixels and the next text.
    const double k = 300.0 / 96.0;
    const int top = int(10 / 25.4 * 300), bottom = top + int(100 * k);
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = int((40 + 151) * k); x < int(249 * k); ++x)
            ink += image.pixelColor(x, y).value() < 160;
    EXPECT_EQ(ink, 0);
}

TEST(ReportEngine, APdfThatCannotBeWrittenWholeLeavesTheFileThatWasThereAndSaysSo)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fechamento.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("o fechamento de ontem");
    }
    // 40 groups of 40 lines make a PDF far larger than the 16 KB limit set below.
    const Report r = GroupedReport(40, 40);
    // A full disk, as the process sees it: no file may grow past 16 KB (and the signal that
    // would end the process for trying is ignored, as a full disk sends none).
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. The old handler and limit are restored right after WritePdf.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = WritePdf(PagesOf(r), pdf, &error);
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The failure must name the path, leave the old bytes intact, and leave no other file in the
    // folder.
    EXPECT_TRUE(error.contains(pdf)) << error.toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("o fechamento de ontem"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fechamento.pdf")}); // no leftovers

    // With room, the new file takes the old one's place.
    ASSERT_TRUE(WritePdf(PagesOf(r), pdf, &error)) << error.toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("TOTAL GERAL")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fechamento.pdf")});
}
