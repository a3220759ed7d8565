#pragma once
// One renderer for every page report: the print preview (zoom, page through, print to any
// installed printer or to PDF), a printer directly, and a PDF file all paint the same pages.
// Pages are painted as they go, so a long report does not grow in memory.
#include "report/labels.h"
#include "report/report.h"
#include "report/textdocument.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace orlena::report {

// Paints every page of a report on a device already set to the report's paper (see
// SetUpPrinter); `painter` must be active on it. Returns the number of pages.
int Paint(const Report &report, QPainter &painter, QPagedPaintDevice &device);

// What the outputs need of a document, page report or label sheet alike: its name, its paper,
// and how to paint its pages. Made from a document that must outlive it.
struct Pages {
    QString name;
    Paper paper = Paper::Letter;
    std::function<int(QPainter &, QPagedPaintDevice &)> paint;
    // Printed on whatever paper the printer has (a receipt roll); PDF files still get `paper`.
    bool printerPaper = false;
    bool landscape = false;
};
Pages PagesOf(const Report &report);
Pages PagesOf(const LabelSheet &sheet);
Pages PagesOf(const TextDocument &text);

// Gives the printer the document's paper, the whole page to paint on, and its name.
void SetUpPrinter(const Pages &pages, QPrinter &printer);

// Writes the pages to a PDF file (text kept as text). False with the reason in *error.
bool WritePdf(const Pages &pages, const QString &path, QString *error = nullptr);

// The print preview, modal. From it the user zooms, pages through and prints.
void ShowPreview(const Pages &pages, QWidget *parent);

// Prints to the named printer, or to the default printer when that one is not installed (as the
// workstations expect); false with the reason in *error when there is no printer at all or the
// job cannot start.
bool PrintDirect(const Pages &pages, const QString &printerName, QString *error = nullptr);

// A spreadsheet's view of the rows: UTF-8, ";" between fields, one header line; fields holding
// ";", quotes or line breaks are quoted. False with the reason in *error.
bool WriteCsv(const DataTable &table, const QString &path, QString *error = nullptr);
QByteArray CsvBytes(const DataTable &table);

} // namespace orlena::report
