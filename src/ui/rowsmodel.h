#pragma once
// A read-only grid's rows as plain texts, with the rows that do not fit the first screenful
// fetched only as the grid scrolls to them: a search over a large table shows its first rows at
// once and keeps the rest reachable.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

class QTableView;

namespace orlena {

class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Gives at most `max` further rows; fewer means there are no more.
    using Source = std::function<QList<QStringList>(int max)>;

    explicit RowsModel(QList<Column> columns, QObject *parent = nullptr);

    // Replaces the rows with `first`, and with what `more` gives as the grid needs it.
    void setRows(QList<QStringList> first, Source more = {});
    // A list opened at its end, with the cursor meant for its last row: `last` are the last
    // rows, and `older` gives, as the operator scrolls back, the rows that come right before the
    // first ones, in list order.
    void setRowsFromEnd(QList<QStringList> last, Source older);
    bool canFetchOlder() const { return bool(m_older); }
    // Puts up to Batch older rows in front of the first ones; how many came.
    int fetchOlder();
    QString cell(int row, int column) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static constexpr int Batch = 200;

private:
    QList<Column> m_columns;
    QList<QStringList> m_rows;
    Source m_more;
    Source m_older;
};

// Lets a grid over a list opened at its end (setRowsFromEnd) read the older rows as it is
// scrolled to its top, keeping the rows the operator was looking at where they were.
void FetchOlderAtTop(QTableView *grid, RowsModel *rows);

// The grid every list of the system shows its rows in: read only, one whole row chosen at a time,
// no row numbers, rows of one height.
QTableView *ReadOnlyGrid(QAbstractItemModel *model, const char *objectName, QWidget *parent);
// The same for a grid made otherwise (a grid class of its own).
void MakeReadOnlyGrid(QTableView *grid);

} // namespace orlena
