#pragma once
#include <QList>

class QTableView;

namespace orlena {

// Sets each column to the width of its title plus one letter "A", then hands the grid's
// remaining inner width out to the columns in proportion to their field sizes (a column
// without a size counts as 1). One pixel per column is kept back when grid lines show, and
// 11 when the row indicator (vertical header) shows.
void FitGridColumns(QTableView *grid, const QList<int> &fieldSizes);

} // namespace orlena
