#pragma once
// What the label sheets of this folder share about the printed page.
#include "report/labels.h"

#include <cmath>

namespace orlena {

// The sheets keep the margin the page reports have: the positions the workstations adjust are
// counted from it, so that a position of a few pixels never falls where a printer cannot print.
inline double SheetMarginPixels()
{
    return report::PageMarginMm / 25.4 * report::PixelsPerInch;
}

// The pixels from one line of label text to the next at a font size, with room between them.
inline double LineStep(double fontPt)
{
    return std::ceil(fontPt * report::PixelsPerInch / 72.0 * 1.25);
}

} // namespace orlena
