#pragma once
// Label sheets as a scanner and a reader meet them: the PDF rendered at 300 dots per inch, a
// label cut out and its barcode decoded, a strip checked for ink, the text read back.
#include "pdftext.h"
#include "report/output.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <ZXing/BarcodeFormat.h>
#include <optional>

namespace orlena::test {

inline constexpr double Dpi = 300;

// Writes the sheet to `dir`/name.pdf and renders its pages (grey, 300 dpi).
QList<QImage> RenderSheet(const report::LabelSheet &sheet, const QString &dir, const QString &name = QStringLiteral("e"));
QList<QImage> RenderPdf(const QString &pdf);

// A rectangle of the page given in label pixels (1/96 inch from the page's top left corner).
QRect Dots(const QRectF &pixels);

// The text of the barcode in that part of the page, when one of `formats` is read there.
struct Decoded {
    QString text;
    ZXing::BarcodeFormat format;
};
std::optional<Decoded> DecodeAt(const QImage &page, const QRectF &pixels, ZXing::BarcodeFormats formats);

// Every barcode a reader finds on the whole page as it is printed, with where it stands (its
// middle, in label pixels from the page's top left corner) and the white on each side of its
// bars on the page as printed, up to the next ink, in narrow modules (a scanner needs ten for
// Code 39, eleven and seven for EAN-13). The whole page is read; each symbol found is then
// covered on a copy and the page read again, until nothing more is found (zxing 1.4 reads one
// linear symbol a call: its ReadBarcodes stops at an assertion on several of them).
struct Found {
    QString text;
    ZXing::BarcodeFormat format;
    QPointF at;
    double quietLeft = 0;
    double quietRight = 0;
};
QList<Found> DecodePage(const QImage &page, ZXing::BarcodeFormats formats);

// What zbarimg (another reader) finds on a page picture: "CODE-39:000045", "EAN-13:...", one a
// symbol. std::nullopt when zbarimg is not installed.
std::optional<QStringList> ZbarPage(const QString &png);
// The page pictures RenderSheet left in `dir`, in page order.
QStringList PagePictures(const QString &dir, const QString &name = QStringLiteral("e"));

// Whether that part of the page holds no ink.
bool Blank(const QImage &page, const QRectF &pixels);

// The top of label row `row` in pixels of the page.
double RowTop(const report::LabelSheet &sheet, int row);

} // namespace orlena::test
