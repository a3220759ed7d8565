#pragma once
// A page report as data: what the logic of each report builds (plain values, testable without a
// window) and the renderer lays out on pages. A report is a page header and column titles that
// repeat on every page, groups with their header and footer, blocks of detail lines, and a
// summary. Each line places its texts in the slots of one layout: a row of positions across the
// page, in millimetres from the left margin.
#include "data/session.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orlena::report {

// The white border of every printed page, in millimetres on each side.
inline constexpr double PageMarginMm = 10.0;

enum class Paper { Letter, A4 };

struct Slot {
    double x = 0;     // millimetres from the left margin
    double width = 0; // millimetres; the text is cut to fit (an ellipsis shows it was)
    Qt::Alignment align = Qt::AlignLeft;
};
using Layout = QList<Slot>;

struct Line {
    int layout = 0;    // index into Report::layouts
    QStringList texts; // one per slot of the layout (fewer: the rest stay empty)
    bool bold = false;
    double scale = 1.0; // font size relative to the report's
    bool rule = false;  // a horizontal rule across the page instead of texts
    static Line ruled() { Line l; l.rule = true; return l; }
    // Texts in the slots of a layout.
    static Line of(int layout, QStringList texts, bool bold = false)
    {
        Line l;
        l.layout = layout;
        l.texts = std::move(texts);
        l.bold = bold;
        return l;
    }
};

// Lines that stay on one page together.
struct Block {
    QList<Line> lines;
    bool isEmpty() const { return lines.isEmpty(); }
};

struct Group {
    Block header;          // never left alone at the foot of a page
    QList<Block> details;
    Block footer;
};

struct Report {
    QString name;          // the document's name (print jobs, PDF title)
    Paper paper = Paper::Letter;
    bool landscape = false; // the paper turned: a report of many columns
    double fontPt = 8.5;
    QList<Layout> layouts; // layout 0 is a single full-width slot, as Report() makes it
    QList<Line> pageHeader;   // title, company block, date: repeated on every page
    QList<Line> columnTitles; // repeated under the page header
    QList<Group> groups;
    Block summary;

    Report();
    // Adds a layout and returns its index.
    int addLayout(Layout layout);
    // A text across the whole width (layout 0).
    static Line text(const QString &text, bool bold = false, double scale = 1.0);
    // The width between the margins, in millimetres.
    double usableWidth() const;
    // Every detail line in order (for tests and exports).
    QList<QStringList> detailTexts() const;
};

// The company block most reports print under their title: "EMPRESA", "ENDEREÇO", "CIDADE",
// "ESTADO", "CNPJ" with the company's values.
QList<Line> CompanyBlock(Report &report, const CompanyValues &company);
// The header of the lists that print no address: the title, then "EMPRESA" and "DATA" on one
// line, and a rule.
QList<Line> ShortHeader(Report &report, const QString &title, const CompanyValues &company);

// A plain table of a report's rows for a spreadsheet: one header line, then one line per row.
struct DataTable {
    QStringList headers;
    QList<QStringList> rows;
};

// The date and time a report prints ("DATA" lines), as the program shows them.
QString ReportDateTime();
QString ReportDate();

} // namespace orlena::report
