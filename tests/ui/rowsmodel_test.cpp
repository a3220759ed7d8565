// A grid over a long list opened at its end: the last rows at once, the older ones as the grid
// is scrolled back, with the rows in view staying in view.
#include "ui/rowsmodel.h"
#include "qtprint.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using orlena::RowsModel;

namespace {

// "R0" ... "R<count-1>", handed out from the end as a list read backwards would.
struct BackwardsList {
    explicit BackwardsList(int count) : firstGiven(count) {}
    int firstGiven;
    int calls = 0;
    QList<QStringList> rows(int from, int to) const
    {
        QList<QStringList> list;
        for (int i = from; i < to; ++i)
            list << QStringList{QStringLiteral("R%1").arg(i)};
        return list;
    }
    QList<QStringList> last(int max)
    {
        const int from = qMax(0, firstGiven - max);
        QList<QStringList> list = rows(from, firstGiven);
        firstGiven = from;
        return list;
    }
    RowsModel::Source older()
    {
        return [this](int max) {
            ++calls;
            return last(max);
        };
    }
};

} // namespace

TEST(RowsModel, OpenedAtItsEndReadsOlderRowsOnlyAsTheGridScrollsToTheTop)
{
    BackwardsList source(1000);
    RowsModel model({{QStringLiteral("NOTA")}});
    model.setRowsFromEnd(source.last(RowsModel::Batch), source.older());
    QTableView grid;
    grid.setModel(&model);
    orlena::FetchOlderAtTop(&grid, &model);
    grid.resize(200, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(model.index(model.rowCount() - 1, 0));
    grid.scrollToBottom();

    // Opened: the last 200 rows, nothing more read.
    EXPECT_EQ(model.rowCount(), 200);
    EXPECT_EQ(model.cell(0, 0), QStringLiteral("R800"));
    EXPECT_EQ(source.calls, 0);
    EXPECT_TRUE(model.canFetchOlder());
    QScrollBar *bar = grid.verticalScrollBar();
    bar->setValue(bar->minimum() + 5);
    EXPECT_EQ(source.calls, 0);

    // At the top the next 200 older rows come in front, and the row that was at the top stays
    // at the top; the cursor stays on its row.
    for (int round = 1; round <= 4; ++round) {
        const QString top = model.cell(0, 0); // the first row read so far
        bar->setValue(bar->minimum());
        EXPECT_EQ(model.rowCount(), 200 * (round + 1));
        EXPECT_EQ(model.cell(grid.rowAt(0), 0), top) << round;
        EXPECT_EQ(model.cell(grid.currentIndex().row(), 0), QStringLiteral("R999"));
    }
    EXPECT_EQ(model.cell(0, 0), QStringLiteral("R0"));

    // The list ran out exactly at a batch: one more read finds nothing, and then no more reads.
    bar->setValue(bar->minimum());
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_FALSE(model.canFetchOlder());
    const int calls = source.calls;
    bar->setValue(bar->minimum() + 3);
    bar->setValue(bar->minimum());
    EXPECT_EQ(source.calls, calls);

    // New rows replace the old ones and the older reading with them.
    model.setRows({{QStringLiteral("X")}});
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.canFetchOlder());
    EXPECT_EQ(model.fetchOlder(), 0);
}
