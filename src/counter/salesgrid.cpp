/*
 * A QTableView that keeps the SaleRow of every row in m_sales beside its RowsModel, and turns each
 * sale into cells with the function it was given. reload reads the newest batch. It hands the
 * model a source that fetches older sales on demand and puts them in front of m_sales, so row n of
 * the grid stays m_sales[n]; current relies on this.
 */
#include "counter/salesgrid.h"

#include "ui/failure.h"
#include "ui/form.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace orlena {

SalesGrid::SalesGrid(QList<RowsModel::Column> columns, Cells cells, QWidget *parent)
    : QTableView(parent), m_model(new RowsModel(std::move(columns), this)), m_cells(std::move(cells))
{
    setModel(m_model);
    MakeReadOnlyGrid(this);
    horizontalHeader()->setStretchLastSection(true);
    FetchOlderAtTop(this, m_model);
    connect(this, &QTableView::doubleClicked, this, [this] { Q_EMIT chosen(); });
}

QList<QStringList> SalesGrid::cellsOf(const QList<SaleRow> &sales) const
{
    QList<QStringList> cells;
    cells.reserve(sales.size());
    for (const SaleRow &s : sales)
        cells << m_cells(s);
    return cells;
}

void SalesGrid::reload(const QSqlDatabase &main)
{
    QList<SaleRow> newest;
    try {
        // On a read failure the message is shown and the grid is left empty, with no source for
        // older rows.
        newest = SalesBefore(main, nullptr, RowsModel::Batch);
    } catch (const std::exception &e) {
        ShowFailure(e, window());
    }
    m_sales = newest;
    RowsModel::Source older;
    // Fewer sales than a full batch means none are older, so no source is given and scrolling back
    // fetches nothing.
    if (newest.size() == RowsModel::Batch)
        older = [this, main](int max) -> QList<QStringList> {
            QList<SaleRow> more;
            try {
                more = SalesBefore(main, &m_sales.first(), max);
            } catch (const std::exception &e) {
                // The grid keeps what it has; the operator can open the screen again.
                ShowFailure(e, window());
                return {};
            }
            // Older sales go in front, keeping m_sales in the grid's row order as the fetched rows
            // are added above the ones shown.
            m_sales = more + m_sales;
            return cellsOf(more);
        };
    m_model->setRowsFromEnd(cellsOf(newest), older);
    if (!m_sales.isEmpty()) {
        const QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
        setCurrentIndex(last);
        scrollTo(last, QAbstractItemView::PositionAtBottom);
    }
}

void SalesGrid::setColumnChars(int column, int chars)
{
    const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The extra "AA" leaves about two letters of room around the title.
    const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title + QStringLiteral("AA"));
    horizontalHeader()->resizeSection(column, qMax(WidthForChars(this, chars), titleWidth));
}

std::optional<SaleRow> SalesGrid::current() const
{
    const QModelIndex index = currentIndex();
    // A row beyond m_sales gives nothing rather than reading out of range.
    if (!index.isValid() || index.row() >= m_sales.size())
        return std::nullopt;
    return m_sales.at(index.row());
}

void SalesGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Only a grid with its size knows where its bottom is.
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
}

void SalesGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter with no current row falls through to the default handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT chosen();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace orlena
