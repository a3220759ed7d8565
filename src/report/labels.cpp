/*
 * Paints a label sheet on a paged device. Item positions in label pixels become device units by
 * way of millimetres. Each row sits one pitch below the last, starting under the top margin, and a
 * new page begins once a page holds as many rows as fit. Barcodes go to DrawBars in their own
 * rectangle, while texts with a width limit are shrunk and then cut to stay inside it.
 */
#include "report/labels.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orlena::report {

double PixelsToMm(double pixels)
{
    return pixels * 25.4 / PixelsPerInch;
}

int PaintLabels(const LabelSheet &sheet, QPainter &painter, QPagedPaintDevice &device)
{
    const double unit = device.logicalDpiX() / 25.4; // device units per millimetre
    const double px = PixelsToMm(1) * unit;          // device units per label pixel
    const double top = sheet.topMarginMm * unit;
    const double pitch = sheet.rowPitch * px;
    // Counts the rows that fit between the top margin and the page's foot, at least one so that a
    // tall row still prints. With a pitch of 0 or less, every row gets a page of its own at the
    // top margin.
    const int perPage = pitch > 0 ? qMax(1, int((device.height() - top) / pitch)) : 1;
    int pages = 1;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        if (r > 0 && r % perPage == 0) {
            device.newPage();
            ++pages;
        }
        const double rowTop = top + (r % perPage) * pitch;
        for (const LabelItem &item : sheet.rows.at(r).items) {
            if (item.bars) {
                DrawBars(painter, *item.bars,
                         QRectF(item.x * px, rowTop + item.y * px, item.width * px, item.height * px));
                continue;
            }
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(item.fontPt);
            f.setBold(item.bold);
            painter.setFont(f);
            painter.setPen(Qt::black);
            QString text = item.text;
            if (item.width > 0) {
                // Labels sit side by side: a long name must not run into the next label. A
                // smaller font keeps every letter (an address must reach its street).
                const double room = item.width * px;
                const double wide = QFontMetricsF(f, &device).horizontalAdvance(text);
                if (wide > room) {
                    // The font scales by room over width, less 2%, but not below half its size or
                    // 4 points. For example, 7 pt at a ratio of 0.6 gives 4.116 pt. At a ratio of
                    // 0.3 it would give 2.06, so 4 is used and the elision below cuts what still
                    // overflows.
                    f.setPointSizeF(qMax(qMax(4.0, item.fontPt * 0.5), item.fontPt * room / wide * 0.98));
                    painter.setFont(f);
                    text = QFontMetricsF(f, &device).elidedText(text, Qt::ElideRight, room);
                }
            }
            const QFontMetricsF fm(f, &device);
            painter.drawText(QPointF(item.x * px, rowTop + item.y * px + fm.ascent()), text);
        }
    }
    return pages;
}

} // namespace orlena::report
