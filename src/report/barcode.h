#pragma once
// Barcodes drawn as vector bars, so that a printer of any resolution prints them sharp enough
// for a scanner.
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

class QPainter;

namespace orlena::report {

enum class Symbology { Ean13, Code39 };

// The symbology a product code prints in: EAN-13 for a code of exactly 13 digits (once trimmed),
// Code 39 otherwise.
Symbology SymbologyFor(const QString &code);

// The bars of a symbol as runs of modules: (first module, width in modules), and the number of
// modules across. Empty when the text cannot be encoded in that symbology (a letter in an EAN,
// a character Code 39 lacks).
struct Bars {
    QList<QPair<int, int>> runs;
    int modules = 0;
    bool isEmpty() const { return runs.isEmpty(); }
};
Bars EncodeBars(Symbology symbology, const QString &text);

// The code's bars: EAN-13 where it can be, else Code 39 (also when the EAN-13 cannot be drawn).
Bars EncodeProductCode(const QString &code);

// Draws the bars filling `area` (left to right, each module the same width).
void DrawBars(QPainter &painter, const Bars &bars, const QRectF &area);

} // namespace orlena::report
