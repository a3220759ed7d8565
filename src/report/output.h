#pragma once
// What a report builder gives back: the pages (a page report, a label sheet or the lines of a
// narrow print), the rows for a spreadsheet, or a text (the e-mail lists), so that the screens,
// the print preview and `orlena-admin report` all show the same thing.
#include "report/labels.h"
#include "report/report.h"
#include "report/textdocument.h"

#include <optional>

namespace orlena::report {

struct Output {
    std::optional<Report> report;
    std::optional<LabelSheet> labels;
    std::optional<TextDocument> narrow; // a print of 40 columns in the monospace font
    DataTable table;
    QString text; // the whole output of a text-only list
    QString notice; // said to the operator before the pages (a warning about what they hold)
};

} // namespace orlena::report

class QWidget;

namespace orlena::report {

// Shows the pages of an output in the print preview (a page report, a label sheet or a narrow
// print).
void PreviewOutput(const Output &output, QWidget *parent);
// Prints the pages of an output on the default printer at once; false with the reason in *error.
bool PrintOutput(const Output &output, QString *error);

} // namespace orlena::report
