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
        return view.horizontalHeader()->fontMetrics().horizontalAdvance(Titles.at(column) + QLatin1Char('A'));
    }
    int titlesWidth() const { return titleWidth(0) + titleWidth(1) + titleWidth(2); }
    int columnWidth(int column) const { return view.horizontalHeader()->sectionSize(column); }
};

TEST(FitGrid, SplitsSpareWidthInProportionToFieldSizes)
{
    struct Case {
        const char *name;
        QList<int> sizes;
        bool showGrid;
        bool rowIndicator;
        QList<qint64> weights; // how each column should count
    };
    const Case cases[] = {
        {"sizes 10/30/0, grid and indicator", {10, 30, 0}, true, true, {10, 30, 1}},
        {"sizes 10/30/0, plain", {10, 30, 0}, false, false, {10, 30, 1}},
        {"grid lines only", {10, 30, 0}, true, false, {10, 30, 1}},
        {"indicator only", {10, 30, 0}, false, true, {10, 30, 1}},
        {"no sizes at all", {}, true, true, {1, 1, 1}},
        {"missing and negative sizes", {-4, 7}, true, true, {1, 7, 1}},
        {"extra sizes ignored", {2, 2, 4, 99}, false, true, {2, 2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(600);
        grid.view.setShowGrid(c.showGrid);
        grid.view.verticalHeader()->setVisible(c.rowIndicator);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));

        FitGridColumns(&grid.view, c.sizes);

        const int inner =
            grid.view.viewport()->width() - (c.showGrid ? 3 : 0) - (c.rowIndicator ? 11 : 0);
        const int spare = inner - grid.titlesWidth();
        ASSERT_GT(spare, 0);
        const qint64 total = c.weights[0] + c.weights[1] + c.weights[2];
        const int extra0 = int(spare * c.weights[0] / total);
        const int extra1 = int(spare * c.weights[1] / total);
        const int extra2 = spare - extra0 - extra1;

        EXPECT_EQ(grid.columnWidth(0), grid.titleWidth(0) + extra0);
        EXPECT_EQ(grid.columnWidth(1), grid.titleWidth(1) + extra1);
        EXPECT_EQ(grid.columnWidth(2), grid.titleWidth(2) + extra2);
        // The columns fill the inner width to the pixel.
        EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), inner);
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
    EXPECT_LE(std::abs(extra1 - 3 * extra0), 3);
    // The column without a size still gets about a tenth of the first one's share.
    EXPECT_GE(extra2, extra0 / 10);
    EXPECT_LE(extra2, extra0 / 10 + 3);
}

TEST(FitGrid, NoSpareWidthLeavesTitleWidths)
{
    Grid grid(90);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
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

    FitGridColumns(&grid.view, {10, 30, 30});

    // Two visible columns: two grid lines and the indicator come off the inner width.
    const int inner = grid.view.viewport()->width() - 2 - 11;
    const int spare = inner - grid.titleWidth(0) - grid.titleWidth(2);
    const int extra0 = spare * 10 / 40;
    EXPECT_EQ(grid.columnWidth(0), grid.titleWidth(0) + extra0);
    EXPECT_EQ(grid.columnWidth(2), grid.titleWidth(2) + spare - extra0);
    EXPECT_TRUE(grid.view.isColumnHidden(1));
}

} // namespace
