#pragma once
// Label sheets as a scanner and a reader meet them: the PDF rendered at 300 dots per inch, a
// label cut out and its barcode decoded, a strip checked for ink, the text read back.
#include "pdftext.h"
#include "report/output.h"

#include <QImage>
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

// Whether that part of the page holds no ink.
bool Blank(const QImage &page, const QRectF &pixels);

// The top of label row `row` in pixels of the page.
double RowTop(const report::LabelSheet &sheet, int row);

} // namespace orlena::test
