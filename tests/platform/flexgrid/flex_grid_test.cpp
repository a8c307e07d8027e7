#include "platform/flexgrid/flex_grid.h"

#include <gtest/gtest.h>

namespace flexgrid {
namespace {

// Builds a grid from rows of texts, one fixed row and column.
FlexGrid Make(const std::vector<std::vector<QString>>& texts) {
    FlexGrid grid;
    grid.SetRows(static_cast<int>(texts.size()));
    grid.SetCols(static_cast<int>(texts.front().size()));
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.SetText(r, c, texts[r][c]);
        }
    }
    return grid;
}

TEST(FlexGridTest, ResizingKeepsCellsFormatsAndFlags) {
    FlexGrid grid;
    grid.SetRows(2);
    grid.SetCols(2);
    grid.SetText(1, 1, "x");
    grid.SetBold(1, 1, true);
    grid.SetFontSize(1, 1, 12);
    grid.SetAlignment(1, 1, CellAlignment::Center);
    grid.SetRowHeight(1, 500);
    grid.SetMergeCol(1, true);
    grid.SetRows(5);
    grid.SetCols(7);
    EXPECT_EQ(grid.Text(1, 1), "x");
    EXPECT_TRUE(grid.Bold(1, 1));
    EXPECT_EQ(grid.FontSize(1, 1), 12);
    EXPECT_EQ(grid.Alignment(1, 1), CellAlignment::Center);
    EXPECT_EQ(grid.RowHeight(1), 500);
    EXPECT_EQ(grid.RowHeight(4), FlexGrid::kDefaultSize);
    EXPECT_TRUE(grid.MergeCol(1));
    EXPECT_EQ(grid.Text(4, 6), "");

    grid.SetText(9, 9, "lost");  // outside: ignored, reads empty
    EXPECT_EQ(grid.Text(9, 9), "");
    grid.SetFixedRows(3);
    grid.SetRows(2);
    EXPECT_EQ(grid.FixedRows(), 2);

    grid.Clear();
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.FixedCols(), 0);
    grid.SetRows(2);
    grid.SetCols(2);
    EXPECT_EQ(grid.Text(1, 1), "");
    EXPECT_FALSE(grid.Bold(1, 1));
    EXPECT_FALSE(grid.MergeCol(1));
}

TEST(FlexGridTest, SpansJoinEqualNeighboursByFlags) {
    // A grid as the requirement's views lay it out: product names down column 0, group names
    // along row 1 over a hidden and a visible column, "Итого" down the last column.
    FlexGrid grid = Make({
        {"", "", "", "", "", ""},
        {" ", "Обед", "Обед", "Обед", "Обед", "Итого"},
        {" ", "", "Суп", "", "Щи", "Итого"},
        {"Мука", "", "5", "", "5", "10"},
        {"Мука", "", "5", "", "5", "10"},
        {"Итого", "0", "5", "0", "5", "10"},
        {"Итого", "0", "5", "0", "5", "10"},
    });
    for (int row : {0, 1, 2, 3, 4}) {
        grid.SetMergeRow(row, true);
    }
    grid.SetMergeCol(0, true);
    grid.SetMergeCol(5, true);
    const std::vector<CellSpan> expected = {
        {1, 1, 1, 4},  // the meal over its dishes
        {1, 5, 2, 1},  // "Итого" heading
        {1, 0, 2, 1},  // " " in the fixed column
        {3, 0, 2, 1},  // the product over its two rows
        {3, 5, 4, 1},  // equal totals down the last column, the totals rows' included
        {5, 0, 2, 1},  // "Итого" label; the totals rows themselves stay apart
    };
    std::vector<CellSpan> sorted = expected;
    std::sort(sorted.begin(), sorted.end(), [](const CellSpan& a, const CellSpan& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    EXPECT_EQ(grid.Spans(), sorted);
}

TEST(FlexGridTest, SpansNeverJoinEmptyCellsOrFixedWithScrolling) {
    struct Case {
        const char* name;
        std::vector<std::vector<QString>> texts;
        std::vector<CellSpan> spans;
    };
    const std::vector<Case> cases = {
        {"empty cells stay apart", {{"", "", ""}, {"", "", ""}}, {}},
        {"fixed column apart from its equal neighbour",
         {{"", "", ""}, {"a", "a", "a"}},
         {{1, 1, 1, 2}}},
        {"a row run keeps its cells from a column run",
         {{"", "", ""}, {"a", "b", "b"}, {"a", "b", "c"}},
         {{1, 0, 2, 1}, {1, 1, 1, 2}}},
    };
    for (const Case& test : cases) {
        FlexGrid grid = Make(test.texts);
        for (int r = 0; r < grid.Rows(); ++r) {
            grid.SetMergeRow(r, r == 1);
        }
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.SetMergeCol(c, true);
        }
        EXPECT_EQ(grid.Spans(), test.spans) << test.name;
    }
}

}  // namespace
}  // namespace flexgrid
