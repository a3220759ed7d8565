#include "ui/fitgrid.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVector>

namespace orlena {

namespace {

// The row indicator column of the grids this layout was designed around took this much of the
// inner width; keeping it back leaves the same breathing room next to the vertical header.
constexpr int RowIndicatorAllowance = 11;

} // namespace

void FitGridColumns(QTableView *grid, const QList<int> &fieldSizes)
{
    if (!grid || !grid->model())
        return;

    QHeaderView *header = grid->horizontalHeader();
    const QAbstractItemModel *model = grid->model();
    const int columnCount = header->count();
    if (columnCount == 0)
        return;

    // Hidden columns take no part: they neither get width nor cost a grid line.
    QVector<int> columns;
    columns.reserve(columnCount);
    for (int logical = 0; logical < columnCount; ++logical) {
        if (!grid->isColumnHidden(logical))
            columns.append(logical);
    }
    if (columns.isEmpty())
        return;

    // Every title stays fully readable: its own width plus one letter of slack.
    header->ensurePolished();
    const QFontMetrics metrics = header->fontMetrics();
    QVector<int> widths;
    widths.reserve(columns.size());
    int titlesWidth = 0;
    for (int logical : columns) {
        const QString title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const int width = metrics.horizontalAdvance(title + QLatin1Char('A'));
        widths.append(width);
        titlesWidth += width;
    }

    int inner = grid->viewport()->width();
    if (grid->showGrid())
        inner -= int(columns.size());
    if (!grid->verticalHeader()->isHidden())
        inner -= RowIndicatorAllowance;
    const int remaining = inner - titlesWidth;

    if (remaining > 0) {
        // Wide fields (a name) get more of the spare room than narrow ones (a code). A column
        // nobody gave a size still gets a share instead of being starved.
        QVector<qint64> weights;
        weights.reserve(columns.size());
        qint64 totalWeight = 0;
        for (int logical : columns) {
            const int size = logical < fieldSizes.size() ? fieldSizes.at(logical) : 0;
            const qint64 weight = size > 0 ? size : 1;
            weights.append(weight);
            totalWeight += weight;
        }
        int handedOut = 0;
        for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
            const int share = int(qint64(remaining) * weights.at(i) / totalWeight);
            widths[i] += share;
            handedOut += share;
        }
        // Rounding leftovers go to the last column so the columns fill the grid exactly.
        widths.last() += remaining - handedOut;
    }

    for (qsizetype i = 0; i < columns.size(); ++i)
        header->resizeSection(columns.at(i), widths.at(i));
}

} // namespace orlena
