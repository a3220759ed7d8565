/*
 * Sends an output's pages to the preview or to the default printer, taking the first one present
 * of the page report, the label sheet and the narrow print. An output holding none of them shows
 * nothing, and printing it counts as success.
 */
#include "report/output.h"

#include "report/render.h"

namespace orlena::report {

void PreviewOutput(const Output &output, QWidget *parent)
{
    if (output.report)
        ShowPreview(PagesOf(*output.report), parent);
    else if (output.labels)
        ShowPreview(PagesOf(*output.labels), parent);
    else if (output.narrow)
        ShowPreview(PagesOf(*output.narrow), parent);
}

bool PrintOutput(const Output &output, QString *error)
{
    if (output.report)
        return PrintDirect(PagesOf(*output.report), QString(), error);
    if (output.labels)
        return PrintDirect(PagesOf(*output.labels), QString(), error);
    if (output.narrow)
        return PrintDirect(PagesOf(*output.narrow), QString(), error);
    return true;
}

} // namespace orlena::report
