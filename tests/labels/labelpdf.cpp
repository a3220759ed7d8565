#include "labelpdf.h"

#include "report/render.h"

#include <QDir>
#include <QProcess>
#include <ZXing/ReadBarcode.h>

namespace orlena::test {

QList<QImage> RenderSheet(const report::LabelSheet &sheet, const QString &dir, const QString &name)
{
    const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    if (!report::WritePdf(report::PagesOf(sheet), pdf))
        return {};
    return RenderPdf(pdf);
}

QList<QImage> RenderPdf(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(120000);
    QList<QImage> pages;
    const QFileInfo info(pdf);
    QStringList files = info.dir().entryList({info.fileName() + QStringLiteral("-page*.png")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        pages << QImage(info.dir().filePath(f)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

QRect Dots(const QRectF &pixels)
{
    const double k = Dpi / 96.0;
    return QRectF(pixels.x() * k, pixels.y() * k, pixels.width() * k, pixels.height() * k).toAlignedRect();
}

std::optional<Decoded> DecodeAt(const QImage &page, const QRectF &pixels, ZXing::BarcodeFormats formats)
{
    const QImage part = page.copy(Dots(pixels));
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum, int(part.bytesPerLine())),
        ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
    if (!r.isValid())
        return std::nullopt;
    return Decoded{QString::fromStdString(r.text()), r.format()};
}

bool Blank(const QImage &page, const QRectF &pixels)
{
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
    return sheet.topMarginMm / 25.4 * 96.0 + row * sheet.rowPitch;
}

} // namespace orlena::test
