#pragma once
// A read-only grid over the sales (FATURA) in closing-number order, opened on the newest with
// the cursor on the last; older sales are read only as the operator scrolls back, so the grid
// opens at once however many years of sales the salon has.
#include "counter/counterreports.h"
#include "ui/rowsmodel.h"

#include <QTableView>
#include <functional>
#include <optional>

namespace orlena {

class SalesGrid : public QTableView {
    Q_OBJECT
public:
    using Cells = std::function<QStringList(const SaleRow &)>;
    SalesGrid(QList<RowsModel::Column> columns, Cells cells, QWidget *parent = nullptr);

    // Reads the newest sales again and puts the cursor on the last one.
    void reload(const QSqlDatabase &main);
    // The sale under the cursor.
    std::optional<SaleRow> current() const;
    RowsModel *rows() const { return m_model; }
    // Gives the column room for `chars` characters, and never less than its whole title.
    void setColumnChars(int column, int chars);

Q_SIGNALS:
    // Enter or a double click on a row.
    void chosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QStringList> cellsOf(const QList<SaleRow> &sales) const;
    RowsModel *m_model;
    Cells m_cells;
    QList<SaleRow> m_sales; // in the grid's order, row for row
};

} // namespace orlena
