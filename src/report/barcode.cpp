#include "report/barcode.h"

#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <stdexcept>

namespace orlena::report {

Symbology SymbologyFor(const QString &code)
{
    const QString c = code.trimmed();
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
        int start = -1;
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
        return {}; // the text has characters this symbology cannot carry
    }
    return bars;
}

Bars EncodeProductCode(const QString &code)
{
    const QString c = code.trimmed();
    if (SymbologyFor(c) == Symbology::Ean13) {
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
    const double module = area.width() / bars.modules;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const auto &[first, width] : bars.runs)
        painter.drawRect(QRectF(area.left() + first * module, area.top(), width * module, area.height()));
    painter.restore();
}

} // namespace orlena::report
