/*
 * Turns product codes into runs of bars and paints them aligned to the printer's dot grid.
 * SymbologyFor chooses EAN-13 or Code 39, and EncodeBars encodes the text with ZXing. EncodeBars
 * then collapses the single row of the bit matrix into (start, width) runs of black modules.
 * EncodeProductCode tries EAN-13 first and falls back to Code 39. DrawBars scales whole modules to
 * the painter's device and centres the symbol, quiet zones included.
 */
#include "report/barcode.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <stdexcept>

namespace orlena::report {

Symbology SymbologyFor(const QString &code)
{
    const QString c = code.trimmed();
    // For example, a 12-digit code or one containing a space in the middle goes to Code 39.
    if (c.size() != 13)
        return Symbology::Code39;
    for (QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return Symbology::Code39;
    return Symbology::Ean13;
}

Bars EncodeBars(Symbology symbology, const QString &text)
{
    Bars bars;
    try {
        ZXing::MultiFormatWriter writer(symbology == Symbology::Ean13 ? ZXing::BarcodeFormat::EAN13
                                                                            : ZXing::BarcodeFormat::Code39);
        // One pixel per module and no quiet zone: the label leaves its own margins.
        const ZXing::BitMatrix matrix = writer.setMargin(0).encode(text.toStdString(), 0, 1);
        bars.modules = matrix.width();
        bars.quietLeft = symbology == Symbology::Ean13 ? 11 : 10;
        bars.quietRight = symbology == Symbology::Ean13 ? 7 : 10;
        int start = -1;
        // Running x up to the width and treating that column as white closes a run that touches
        // the right edge. For example, the row 1101 gives the runs (0,2) and (3,1).
        for (int x = 0; x <= matrix.width(); ++x) {
            const bool black = x < matrix.width() && matrix.get(x, 0);
            if (black && start < 0)
                start = x;
            if (!black && start >= 0) {
                bars.runs.push_back({start, x - start});
                start = -1;
            }
        }
    } catch (const std::exception &) {
        // The empty Bars has modules 0, and DrawBars draws nothing for it.
        return {}; // the text has characters this symbology cannot carry
    }
    return bars;
}

Bars EncodeProductCode(const QString &code)
{
    const QString c = code.trimmed();
    if (SymbologyFor(c) == Symbology::Ean13) {
        // When EAN-13 encoding gives no bars, the same trimmed text is encoded in Code 39.
        const Bars ean = EncodeBars(Symbology::Ean13, c);
        if (!ean.isEmpty())
            return ean;
    }
    return EncodeBars(Symbology::Code39, c);
}

void DrawBars(QPainter &painter, const Bars &bars, const QRectF &area)
{
    if (bars.isEmpty() || bars.modules <= 0)
        return;
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    // At 600 dpi the grid is 300 and a dot is 2 device units; at 1200 dpi it is 4. At 96 or 360
    // dpi the device's own dots are the grid.
    const int gridDpi = dpi >= 300 && dpi % 300 == 0 ? 300 : qMax(1, dpi);
    const double dot = double(dpi) / gridDpi; // device units a dot of the grid
    const int span = bars.modules + bars.quietLeft + bars.quietRight;
    // At a 300 grid, 300/96 gives at most 3 dots a module, which is 1/100 inch and so no wider
    // than a 1/96-inch pixel.
    const int widest = qMax(1, gridDpi / 96);
    // For example, an EAN-13 spans 95+11+7 = 113 modules. In a 600-unit area at 600 dpi,
    // 600/(113×2) truncates to 2 dots, so a module is 4 units.
    const int dots = qBound(1, int(area.width() / (span * dot)), widest);
    const double module = dots * dot;
    // Continuing the example, (600−452)/2 + 11×4 = 118, measured from area.left(). Dividing by the
    // dot, rounding and multiplying back puts the first bar on a dot.
    const double left =
        std::round((area.left() + (area.width() - span * module) / 2 + bars.quietLeft * module) / dot) * dot;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // With antialiasing off, bar edges are not blended into grey that a scanner could misread.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto &[first, width] : bars.runs)
        painter.drawRect(QRectF(left + first * module, area.top(), width * module, area.height()));
    painter.restore();
}

} // namespace orlena::report
