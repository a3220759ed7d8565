/*
 * Turns label sheets into page pictures and reads them back the way a scanner would. RenderSheet
 * writes the PDF through the report writer, and RenderPdf has pdftoppm turn it into grey PNG pages
 * at Dpi, which are loaded as one byte per dot. Callers give regions in label pixels (1/96 inch),
 * and Dots scales them to page dots. DecodeAt reads one region. DecodePage reads the whole page
 * again and again, whitening each symbol on a copy and measuring its quiet zones on the untouched
 * page. ZbarPage runs a second reader on the saved PNGs, Blank looks for ink, and RowTop finds
 * where a label row starts.
 */
#include "labelpdf.h"

#include "report/render.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

namespace orlena::test {

QList<QImage> RenderSheet(const report::LabelSheet &sheet, const QString &dir, const QString &name)
{
    const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    // A failed write gives an empty list, so the caller sees zero pages instead of pictures from
    // an earlier run.
    if (!report::WritePdf(report::PagesOf(sheet), pdf))
        return {};
    return RenderPdf(pdf);
}

QList<QImage> RenderPdf(const QString &pdf)
{
    // pdftoppm adds a page number to this prefix for each PNG it writes. The name filter below and
    // PagePictures both match that pattern.
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, prefix});
    // The result is judged only by the PNG files found afterwards, whatever the process's exit
    // status.
    p.waitForFinished(120000);
    QList<QImage> pages;
    const QFileInfo info(pdf);
    // pdftoppm pads page numbers to a common width, so sorting by name gives page order.
    QStringList files = info.dir().entryList({info.fileName() + QStringLiteral("-page*.png")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        pages << QImage(info.dir().filePath(f)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

QRect Dots(const QRectF &pixels)
{
    // With Dpi 300, k = 300/96 = 3.125, so a 64-pixel row spans 200 dots. toAlignedRect rounds
    // outward, so the region never comes out smaller than asked.
    const double k = Dpi / 96.0;
    return QRectF(pixels.x() * k, pixels.y() * k, pixels.width() * k, pixels.height() * k).toAlignedRect();
}

std::optional<Decoded> DecodeAt(const QImage &page, const QRectF &pixels, ZXing::BarcodeFormats formats)
{
    const QImage part = page.copy(Dots(pixels));
    // The stride is bytesPerLine rather than the width, because Qt pads scan lines. TryHarder
    // trades speed for fewer missed symbols.
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum, int(part.bytesPerLine())),
        ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
    if (!r.isValid())
        return std::nullopt;
    return Decoded{QString::fromStdString(r.text()), r.format()};
}

namespace {
// Along row y of the page: the white dots before the first bar at x0 and after the last at x1,
// and the narrowest bar between them.
struct QuietZones {
    int left = 0;
    int right = 0;
    int module = 0;
};
// Shrinks x0 and x1 inward to the first and last ink. It then counts white dots outward to the
// next ink or the page edge, and takes the shortest dark run between them as the module. Example:
// bars from 100 to 300 whose narrowest bar is 3 dots wide, with white from 40 to 99, give left 60
// and module 3.
QuietZones Measure(const QImage &page, int y, int x0, int x1)
{
    // The row is clamped, so a middle row computed from reported corners can never fall off the
    // page.
    const uchar *line = page.constScanLine(qBound(0, y, page.height() - 1));
    // Any dot darker than mid-grey (below 128) counts as ink.
    const auto ink = [line](int x) { return line[x] < 128; };
    QuietZones q;
    while (x0 < x1 && !ink(x0))
        ++x0; // the reported edge may fall a dot outside the bar
    while (x1 > x0 && !ink(x1))
        --x1;
    // Counting stops at the page edge, so a symbol that touches the edge reports only the white up
    // to it.
    for (int x = x0 - 1; x >= 0 && !ink(x); --x)
        ++q.left;
    for (int x = x1 + 1; x < page.width() && !ink(x); ++x)
        ++q.right;
    // The whole span starts as the upper bound, so any bar found can replace it. With no ink at
    // all the span collapses and the module stays 1.
    q.module = x1 - x0 + 1;
    for (int x = x0; x <= x1;) {
        int run = 0;
        for (; x <= x1 && ink(x); ++x)
            ++run;
        if (run > 0)
            q.module = qMin(q.module, run);
        // Spaces are skipped, so only bars set the module.
        for (; x <= x1 && !ink(x); ++x) {
        }
    }
    return q;
}
} // namespace

QList<Found> DecodePage(const QImage &page, ZXing::BarcodeFormats formats)
{
    // The copy is what gets whitened. Measure still reads the original page, so a neighbour's ink
    // still ends a quiet zone.
    QImage work = page.copy();
    QList<Found> found;
    // Converts dots back to label pixels: 96/300 = 0.32.
    const double k = 96.0 / Dpi;
    // The guard ends the loop after 1000 reads even if some symbol kept being found.
    for (int guard = 0; guard < 1000; ++guard) {
        const ZXing::Result r = ZXing::ReadBarcode(
            ZXing::ImageView(work.constBits(), work.width(), work.height(), ZXing::ImageFormat::Lum, int(work.bytesPerLine())),
            ZXing::DecodeHints().setFormats(formats).setTryHarder(true).setTryRotate(false));
        if (!r.isValid())
            break;
        const auto &p = r.position();
        // The box around the four reported corners. It is used both for the middle point and for
        // the cover.
        const int left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        const int right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        const int top = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        const int bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        // Measured on the middle row of the box.
        const QuietZones q = Measure(page, (top + bottom) / 2, left, right);
        // The module is floored at 1 to avoid dividing by zero. Example: 60 white dots with a
        // 3-dot module give a quiet zone of 20 modules.
        found << Found{QString::fromStdString(r.text()), r.format(), QPointF((left + right) / 2.0, (top + bottom) / 2.0) * k,
                       double(q.left) / qMax(1, q.module), double(q.right) / qMax(1, q.module)};
        // Covered from well above to well below, so that no part of its bars is read again.
        QPainter cover(&work);
        // The box is widened by two dots at the sides and 80 dots above and below. The painter is
        // destroyed at the end of each pass, which finishes its painting before the next read of
        // work.
        cover.fillRect(QRect(QPoint(left - 2, top - 80), QPoint(right + 2, bottom + 80)), Qt::white);
    }
    return found;
}

std::optional<QStringList> ZbarPage(const QString &png)
{
    // Searches PATH. A missing reader gives nullopt, so tests can skip instead of failing.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return std::nullopt;
    QProcess p;
    // --quiet leaves only the symbol lines in the output.
    p.start(zbar, {QStringLiteral("--quiet"), png});
    p.waitForFinished(120000);
    // A reader that runs but finds nothing, or times out, gives an empty list rather than nullopt.
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

QStringList PagePictures(const QString &dir, const QString &name)
{
    QStringList files;
    // Same file pattern and name order as RenderPdf, so the list is in page order.
    for (const QString &f : QDir(dir).entryList({name + QStringLiteral(".pdf-page*.png")}, QDir::Files, QDir::Name))
        files << QDir(dir).filePath(f);
    return files;
}

bool Blank(const QImage &page, const QRectF &pixels)
{
    // The region is clipped to the page, so any part off the page counts as blank, and a region
    // wholly off the page is blank.
    const QRect r = Dots(pixels).intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < 160)
                return false;
    }
    return true;
}


double RowTop(const report::LabelSheet &sheet, int row)
{
    // Millimetres to inches to label pixels. Example: a 10 mm margin gives 10/25.4×96 ≈ 37.8, so
    // with a rowPitch of 100, row 1 starts at about 137.8.
    return sheet.topMarginMm / 25.4 * 96.0 + row * sheet.rowPitch;
}

} // namespace orlena::test
