#pragma once
// Narrow text outputs (the receipt, the 40-column daily closing): lines of text printed in a
// monospace font, one printed line per text line, as one job.
#include "report/report.h"

#include <QFont>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace orlena::report {

struct TextDocument {
    QString name;
    QStringList lines;
    double fontPt = 7;
    Paper paper = Paper::A4;
};

// "Lucida Console" where it is installed, else the system's monospace font, at `pt` points.
QFont ReceiptFont(double pt);

int PaintText(const TextDocument &doc, QPainter &painter, QPagedPaintDevice &device);

} // namespace orlena::report
