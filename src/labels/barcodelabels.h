#pragma once
// Product labels with barcodes on "pimaco 6089" sheets, four labels across: for a range of
// product codes with a number of copies and labels per row, or for up to fifteen typed codes,
// four labels each. The label geometry is the workstation's, kept in etiqueta1.INI.
#include "report/output.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <stdexcept>

namespace orlena {

// etiqueta1.INI, one whole number a line: row pitch (pixels), the left edges of the four label
// columns (pixels from the sheet's margin), the top margin (millimetres), line 7 unused, and the
// size of the label texts of the range print (points).
QString LabelGeometryPath();

struct LabelGeometry {
    int rowPitch = 71;
    std::array<int, 4> lefts{8, 184, 360, 536};
    int topMarginMm = 7;
    int fontPt = 7;
};

// The two prints fall back to different values for a line that is missing or holds no whole
// number; a workstation without the file prints with the same values for both.
enum class LabelPrint { Range, Page };
LabelGeometry ReadLabelGeometry(LabelPrint print);

// What the adjustment screen edits: the texts of lines 1 to 6, as the file has them, or the
// range print's values when there is no file.
QStringList LabelAdjustmentTexts();
QStringList DefaultLabelAdjustment(); // "64", "30", "213", "385", "565", "11"
// Writes the six texts (trimmed) as lines 1 to 6. The other lines of the file (the font size
// of line 8) are kept as they were. False with the reason in *error.
bool WriteLabelAdjustment(const QStringList &six, QString *error = nullptr);

// A code as the code fields leave it: a whole number zero-filled to six digits (45 becomes
// 000045, longer numbers keep their digits), anything else trimmed.
QString ProductCodeText(const QString &typed);

// One label: code, name (its first 25 characters) and price text.
struct ProductLabel {
    QString code;
    QString name;
    QString price;
    bool isEmpty() const { return code.isEmpty(); }
    bool operator==(const ProductLabel &) const = default;
};
using ProductLabelRow = std::array<ProductLabel, 4>;

// "01 de cada", "04 de cada", "08 de cada" ... "60 de cada".
QStringList CopiesChoices();

// The first and the last product code in code order; std::nullopt when there are no products.
std::optional<std::pair<QString, QString>> ProductCodeBounds(const QSqlDatabase &main);

// The products whose codes lie between first and last (compared as texts), in code order, with
// the price as the range print shows it: "0.00" with the decimal comma, or nothing with noPrice.
QList<ProductLabel> ProductsInRange(const QSqlDatabase &main, const QString &first, const QString &last, bool noPrice);

// The label rows of the range print. Copies choice 0 ("01 de cada") fills the rows across, one
// label per product, `perRow` labels a row, the last product repeated to the end of the last
// row; choice i (1 to 15) gives each product i + 1 rows of four.
QList<ProductLabelRow> RangeLabelRows(const QList<ProductLabel> &products, int perRow, int copiesChoice);

struct RangeChoice {
    QString first;
    QString last;
    QString company; // the "| Empresa |" field; its first 20 characters are printed
    bool noPrice = false;
    int perRow = 4;        // 1 to 4
    int copiesChoice = 0;  // index into CopiesChoices()
    report::Paper paper = report::Paper::Letter;
};
report::LabelSheet RangeLabelSheet(const QList<ProductLabelRow> &rows, const RangeChoice &choice,
                                   const LabelGeometry &geometry);
// A range of codes that holds no product: a sheet of it would be blank. Codes are texts and the
// range fields zero-fill numbers, so 1 to 20 (000001 to 000020) does not reach codes stored as
// "1" ... "20".
class EmptyLabelRange : public std::runtime_error {
public:
    EmptyLabelRange() : std::runtime_error("nenhum produto nessa faixa de códigos") {}
};

// The whole range print: the sheet and, for a spreadsheet, one line per label printed. Its
// notice names the codes printed without bars (UnencodableText). Throws EmptyLabelRange when
// the range holds no product.
report::Output RangeLabels(const QSqlDatabase &main, const RangeChoice &choice, const LabelGeometry &geometry);

// The page print: up to fifteen typed codes, one per line. A code found gives a row of four
// labels with its price as plain text; an empty line or an unknown code an empty row.
inline constexpr int PageLines = 15;
QList<ProductLabelRow> PageLabelRows(const QSqlDatabase &main, const QStringList &lines);
report::LabelSheet PageLabelSheet(const QList<ProductLabelRow> &rows, const QString &companyName,
                                  const LabelGeometry &geometry);
report::Output PageLabels(const QSqlDatabase &main, const QStringList &lines, const QString &companyName,
                          const LabelGeometry &geometry);

// "EAN-13" or "Code 39": how a code's barcode is printed; empty when it cannot be printed.
QString SymbologyName(const QString &code);

// What the operator is told of labels printed without bars, naming each code once (in the order
// given); empty when there is none.
QString UnencodableText(const QStringList &codes);

} // namespace orlena
