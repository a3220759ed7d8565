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
    // The white a scanner needs on each side of the symbol, in modules: ten for Code 39, eleven
    // and seven for EAN-13.
    int quietLeft = 0;
    int quietRight = 0;
    bool isEmpty() const { return runs.isEmpty(); }
};
Bars EncodeBars(Symbology symbology, const QString &text);

// The code's bars: EAN-13 where it can be, else Code 39 (also when the EAN-13 cannot be drawn).
Bars EncodeProductCode(const QString &code);

// Draws the symbol inside `area` (device units of the painter), its quiet zones included, centred.
// Each module is a whole number of dots of the printer's grid (300 dots per inch on printers of
// 300, 600 or 1200 dpi and on the PDF, the device's own dots otherwise), as wide as fits up to a
// pixel of the label (1/96 inch), and the symbol starts on a dot: every bar of a width prints
// with that width, and a scanner reads the symbol where it stands on the sheet. A symbol too long
// for its area even at one dot a module is drawn at one dot and runs over its quiet zones.
void DrawBars(QPainter &painter, const Bars &bars, const QRectF &area);

} // namespace orlena::report
