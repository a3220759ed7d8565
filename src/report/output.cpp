#include "report/output.h"

#include "report/render.h"

namespace orlena::report {

void PreviewOutput(const Output &output, QWidget *parent)
{
    if (output.report)
        ShowPreview(PagesOf(*output.report), parent);
    else if (output.labels)
        ShowPreview(PagesOf(*output.labels), parent);
}

} // namespace orlena::report
