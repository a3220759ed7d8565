/*
 * Tests FitGridColumns on a three-column QTableView. Each column should get its title's width plus
 * a share of the viewport width left over once the grid lines and the row indicator are held back,
 * in proportion to the field sizes passed. Grid builds the model and view and measures the titles.
 * Each test sizes the viewport to a known spare width, calls FitGridColumns once and compares
 * section sizes.
 */
#include "ui/fitgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

using orlena::FitGridColumns;

namespace {

const QStringList Titles = {QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Observações")};

struct Grid {
    QStandardItemModel model{4, 3};
    QTableView view;

    explicit Grid(int width)
    {
        model.setHorizontalHeaderLabels(Titles);
        view.setModel(&model);
        view.resize(width, 200);
        view.show();
    }

    int titleWidth(int column) const
    {
        // A title's width is measured as the title plus one 'A' in the header's font. This is the
        // room FitGridColumns is expected to give a column before any share.
        return view.horizontalHeader()->fontMetrics().horizontalAdvance(Titles.at(column) + QLatin1Char('A'));
    }
    int titlesWidth() const { return titleWidth(0) + titleWidth(1) + titleWidth(2); }
    int columnWidth(int column) const { return view.horizontalHeader()->sectionSize(column); }
};

TEST(FitGrid, SplitsSpareWidthInProportionToFieldSizes)
{
    // The grid is sized so that, after the titles and what the grid lines and the row indicator
    // keep back, exactly 400 pixels are left to hand out.
    constexpr int Spare = 400;
    struct Case {
        const char *name;
        QList<int> sizes;
        bool showGrid;
        bool rowIndicator;
        int keptBack;       // pixels the grid lines (1 per column) and the indicator (11) take
        int extra[3];       // what each column gets on top of its title
    };
    // The expected values fit these rules: a missing or non-positive size weighs 1, extra sizes
    // are dropped, each share is rounded down, and what rounding leaves goes to the last column.
    // For 10/30/0 this gives 400*10/41 = 97, 400*30/41 = 292 and 400/41 = 9, and the 2 left over
    // make 11.
    const Case cases[] = {
        {"sizes 10/30/0, grid and indicator", {10, 30, 0}, true, true, 14, {97, 292, 11}},
        {"sizes 10/30/0, plain", {10, 30, 0}, false, false, 0, {97, 292, 11}},
        {"grid lines only", {10, 30, 0}, true, false, 3, {97, 292, 11}},
        {"indicator only", {10, 30, 0}, false, true, 11, {97, 292, 11}},
        {"no sizes at all", {}, true, true, 14, {133, 133, 134}},
        {"missing and negative sizes", {-4, 7}, true, true, 14, {44, 311, 45}},
        {"extra sizes ignored", {2, 2, 4, 99}, false, true, 11, {100, 100, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(600);
        grid.view.setShowGrid(c.showGrid);
        grid.view.verticalHeader()->setVisible(c.rowIndicator);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
        // The viewport must include the kept-back pixels, so FitGridColumns has to subtract them
        // itself before splitting the 400.
        const int target = grid.titlesWidth() + c.keptBack + Spare;
        // Frame and scroll bar widths are not known in advance, so the view is grown or shrunk by
        // whatever the viewport still lacks.
        grid.view.resize(grid.view.width() + target - grid.view.viewport()->width(), 200);
        // Lets the resize be processed before the viewport width is checked.
        QTest::qWait(1);
        ASSERT_EQ(grid.view.viewport()->width(), target);

        FitGridColumns(&grid.view, c.sizes);

        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid.columnWidth(column), grid.titleWidth(column) + c.extra[column]) << column;
    }
}

TEST(FitGrid, ThreeTimesTheFieldSizeGetsThreeTimesTheSpareWidth)
{
    Grid grid(700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    FitGridColumns(&grid.view, {10, 30, 0});
    const int extra0 = grid.columnWidth(0) - grid.titleWidth(0);
    const int extra1 = grid.columnWidth(1) - grid.titleWidth(1);
    const int extra2 = grid.columnWidth(2) - grid.titleWidth(2);
    ASSERT_GT(extra0, 0);
    // A tolerance of 3 pixels allows for each share being rounded down.
    EXPECT_LE(std::abs(extra1 - 3 * extra0), 3);
    // The column without a size still gets about a tenth of the first one's share.
    EXPECT_GE(extra2, extra0 / 10);
    EXPECT_LE(extra2, extra0 / 10 + 3);
}

TEST(FitGrid, NoSpareWidthLeavesTitleWidths)
{
    Grid grid(90);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    // 90 pixels is too narrow even for the titles, so there is nothing to hand out and no column
    // may shrink below its title.
    ASSERT_LE(grid.view.viewport()->width(), grid.titlesWidth());
    FitGridColumns(&grid.view, {10, 30, 0});
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid.columnWidth(column), grid.titleWidth(column));
    }
}

TEST(FitGrid, HiddenColumnsTakeNoShare)
{
    Grid grid(600);
    grid.view.setColumnHidden(1, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    // Two visible columns: two grid lines and the indicator (13 pixels) come off, 400 are left.
    const int target = grid.titleWidth(0) + grid.titleWidth(2) + 13 + 400;
    grid.view.resize(grid.view.width() + target - grid.view.viewport()->width(), 200);
    QTest::qWait(1);
    ASSERT_EQ(grid.view.viewport()->width(), target);

    // The hidden column's size is ignored, so 400 split 10:30 gives 100 and 300.
    FitGridColumns(&grid.view, {10, 30, 30});

    EXPECT_EQ(grid.columnWidth(0), grid.titleWidth(0) + 100);
    EXPECT_EQ(grid.columnWidth(2), grid.titleWidth(2) + 300);
    EXPECT_TRUE(grid.view.isColumnHidden(1));
}

} // namespace
