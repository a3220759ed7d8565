#pragma once
// What a report builder gives back: the pages (a page report or a label sheet), the rows for a
// spreadsheet, or a text (the e-mail lists), so that the screens, the print preview and
// `orlena-admin report` all show the same thing.
#include "report/labels.h"
#include "report/report.h"

#include <optional>

namespace orlena::report {

struct Output {
    std::optional<Report> report;
    std::optional<LabelSheet> labels;
    DataTable table;
    QString text; // the whole output of a text-only list
    QString notice; // said to the operator before the pages (a warning about what they hold)
};

} // namespace orlena::report

class QWidget;

namespace orlena::report {

// Shows the pages of an output in the print preview (a page report or a label sheet).
void PreviewOutput(const Output &output, QWidget *parent);

} // namespace orlena::report
