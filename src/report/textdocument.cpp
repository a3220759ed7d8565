/*
 * Paints a narrow text document one line after another in a monospace font, starting 8 mm inside
 * the top and left edges. A new page starts whenever the next line would cross the bottom margin.
 */
#include "report/textdocument.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orlena::report {

QFont ReceiptFont(double pt)
{
    QFont f = QFontDatabase::families().contains(QStringLiteral("Lucida Console"))
        ? QFont(QStringLiteral("Lucida Console"))
        : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    // A size of 0 or less falls back to 7 points.
    f.setPointSizeF(pt > 0 ? pt : 7);
    return f;
}

int PaintText(const TextDocument &doc, QPainter &painter, QPagedPaintDevice &device)
{
    const double unit = device.logicalDpiX() / 25.4;
    const double margin = 8 * unit;
    const QFont font = ReceiptFont(doc.fontPt);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, &device);
    const double step = fm.lineSpacing();
    double y = margin;
    int pages = 1;
    for (const QString &line : doc.lines) {
        // The test runs before drawing, so each line moves whole to the next page; pages counts
        // each newPage call.
        if (y + step > device.height() - margin) {
            device.newPage();
            ++pages;
            y = margin;
        }
        painter.drawText(QPointF(margin, y + fm.ascent()), line);
        y += step;
    }
    return pages;
}

} // namespace orlena::report
