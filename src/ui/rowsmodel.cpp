/*
 * Holds a grid's rows as lists of strings and can grow them in either direction on demand. setRows
 * loads the first rows with a source that appends later ones when the view asks through
 * canFetchMore and fetchMore. setRowsFromEnd loads the last rows with a source that fetchOlder
 * puts in front. Each source is dropped once it returns fewer than Batch rows, which is how either
 * end is known. FetchOlderAtTop connects a view's scroll bar to fetchOlder.
 */
#include "ui/rowsmodel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace orlena {

RowsModel::RowsModel(QList<Column> columns, QObject *parent) : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

void RowsModel::setRows(QList<QStringList> first, Source more)
{
    beginResetModel();
    m_rows = std::move(first);
    m_more = std::move(more);
    // Each mode has a single source: a list opened at its start never grows at its front.
    m_older = {};
    endResetModel();
}

void RowsModel::setRowsFromEnd(QList<QStringList> last, Source older)
{
    beginResetModel();
    m_rows = std::move(last);
    m_more = {};
    m_older = std::move(older);
    endResetModel();
}

int RowsModel::fetchOlder()
{
    if (!m_older)
        return 0;
    QList<QStringList> older = m_older(Batch);
    // Fewer than Batch rows means the source is used up; it is dropped before the empty check, so
    // an empty answer also ends it.
    if (older.size() < Batch)
        m_older = {};
    if (older.isEmpty())
        return 0;
    const int n = int(older.size());
    beginInsertRows({}, 0, n - 1);
    // The older rows come first in list order, so the current rows are appended to them and the
    // combined list becomes the model's. Example: 57 rows come back; they become rows 0 to 56, and
    // the old row 0 is now row 57.
    older.append(std::move(m_rows));
    m_rows = std::move(older);
    endInsertRows();
    return n;
}

QString RowsModel::cell(int row, int column) const
{
    // Out-of-range rows or columns, or short rows, read as an empty string.
    if (row < 0 || row >= m_rows.size())
        return {};
    const QStringList &r = m_rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: children of any valid index have no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.value(index.column()).alignment);
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RowsModel::canFetchMore(const QModelIndex &parent) const
{
    // The view calls this as it scrolls near the end; after setRowsFromEnd it is always false.
    return !parent.isValid() && bool(m_more);
}

void RowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<QStringList> more = m_more(Batch);
    // Example with 450 further rows: fetches give 200, 200, then 50, and the 50 ends the source.
    if (more.size() < Batch)
        m_more = {};
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(std::move(more));
    endInsertRows();
}

void FetchOlderAtTop(QTableView *grid, RowsModel *rows)
{
    QScrollBar *bar = grid->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, grid, [grid, rows, bar](int value) {
        // Fires only when the bar reaches its top and an older source is still there.
        if (value != bar->minimum() || !rows->canFetchOlder())
            return;
        // Remembers the row at the top so the same row can be kept in view after rows are put in
        // front of it.
        const int top = grid->rowAt(0);
        const int came = rows->fetchOlder();
        if (came <= 0 || top < 0)
            return;
        grid->doItemsLayout(); // the scroll range must take in the new rows first
        // The row that was at the top has moved down by the number that came. Example: top 0 with
        // 200 prepended scrolls so that row 200 is at the top.
        grid->scrollTo(rows->index(top + came, 0), QAbstractItemView::PositionAtTop);
    });
}

QTableView *ReadOnlyGrid(QAbstractItemModel *model, const char *objectName, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(objectName));
    grid->setModel(model);
    MakeReadOnlyGrid(grid);
    return grid;
}

void MakeReadOnlyGrid(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // A fixed default height gives every row the same height.
    grid->verticalHeader()->setDefaultSectionSize(22);
}

} // namespace orlena
