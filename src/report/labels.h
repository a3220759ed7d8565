#pragma once
// Label sheets: rows of labels printed across the page, at positions given the way the salons
// adjust them on their workstations, in pixels of the printed page (1/96 inch) and millimetres
// for the top margin. The same conversion serves the preview, the printer and the PDF file.
#include "report/barcode.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace orlena::report {

inline constexpr double PixelsPerInch = 96.0;
double PixelsToMm(double pixels);

// One thing printed in a row of labels: a text or a barcode, at x pixels from the page's left
// edge and y pixels below the row's top.
struct LabelItem {
    double x = 0;
    double y = 0;
    QString text;
    double fontPt = 7;
    bool bold = false;
    std::optional<Bars> bars; // a barcode instead of a text
    double width = 0;         // for a barcode: its size in pixels; for a text: the widest it may
                              // print (0: no limit), see PaintLabels
    double height = 0;
};

struct LabelRow {
    QList<LabelItem> items;
};

struct LabelSheet {
    QString name;
    Paper paper = Paper::Letter;
    double rowPitch = 71;    // pixels from one row's top to the next
    double topMarginMm = 7;  // from the page's top to the first row
    QList<LabelRow> rows;
};

// Paints the rows, as many per page as fit below the top margin. Returns the number of pages.
// A text wider than its item's width is printed in a smaller font, down to half its size (never
// below 4 points); only what still does not fit then is cut, with an ellipsis.
int PaintLabels(const LabelSheet &sheet, QPainter &painter, QPagedPaintDevice &device);

} // namespace orlena::report
