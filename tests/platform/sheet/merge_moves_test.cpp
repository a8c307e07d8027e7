/*
 * Checks that merged areas follow the inserts and deletes around them, first one area against
 * changes above, across, inside and beside it, then several areas through a chain of changes.
 * Merges reads the result back by asking the cells for their area, so the tests compare what a
 * lookup finds. Expected areas are 1-based top, left, bottom, right, and must be listed by top
 * row, then by left column.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/sheet/workbook.h"

using sheet::CellRect;
using sheet::Worksheet;

namespace {

// The merged areas of the sheet's top-left 20 x 12 cells by their top-left corners, after
// checking that every cell of an area finds that area.
std::vector<CellRect> Merges(const Worksheet& ws) {
    std::vector<CellRect> found;
    // Rows outside and columns inside give the order the vector comparisons rely on: {4, 2, 4, 4}
    // comes before {4, 5, 4, 6}. An area whose corner lies beyond row 20 or column 12 goes
    // unreported, so a case that reaches further needs larger bounds.
    for (int r = 1; r <= 20; ++r) {
        for (int c = 1; c <= 12; ++c) {
            const CellRect area = ws.Cells(r, c).MergeArea().rect();
            // A cell outside the merges answers with itself alone, and so does one whose area
            // shrank to a single cell.
            if (area.isSingleCell()) {
                continue;
            }
            // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(area.contains(r, c)) << r << "," << c;
            // B3:D5 is met from nine cells but added once, at its corner.
            if (area.top == r && area.left == c) {
                found.push_back(area);
            }
        }
    }
    return found;
}

struct MoveCase {
    const char* what;
    // Returns whether the sheet accepted the change.
    std::function<bool(Worksheet&)> change;
    std::vector<CellRect> after;  // of the area B3:D5
};

TEST(MergeMovesTest, AnAreaMovesGrowsShrinksOrGoesWithTheRowsAndColumnsAroundIt) {
    // New rows go in before the first row named. At row 3, the area's top, they push all of it
    // down to 4..6; at row 5, its last row, they land inside and stretch it to 3..6. Deleting rows
    // 2..3 takes one row of the area, and the two left move up to 2..3.
    const std::vector<MoveCase> cases = {
        {"rows inserted above",
         [](Worksheet& ws) { return ws.Rows(2, 3).Insert(); },
         {{5, 2, 7, 4}}},
        {"rows inserted at its top",
         [](Worksheet& ws) { return ws.Rows(3).Insert(); },
         {{4, 2, 6, 4}}},
        {"rows inserted inside",
         [](Worksheet& ws) { return ws.Rows(4, 5).Insert(); },
         {{3, 2, 7, 4}}},
        {"rows inserted at its bottom",
         [](Worksheet& ws) { return ws.Rows(5).Insert(); },
         {{3, 2, 6, 4}}},
        {"rows inserted below", [](Worksheet& ws) { return ws.Rows(6).Insert(); }, {{3, 2, 5, 4}}},
        {"rows deleted above",
         [](Worksheet& ws) { return ws.Rows(1, 2).Delete(); },
         {{1, 2, 3, 4}}},
        {"rows deleted across its top",
         [](Worksheet& ws) { return ws.Rows(2, 3).Delete(); },
         {{2, 2, 3, 4}}},
        {"a row deleted inside", [](Worksheet& ws) { return ws.Rows(4).Delete(); }, {{3, 2, 4, 4}}},
        {"rows deleted across its bottom",
         [](Worksheet& ws) { return ws.Rows(5, 7).Delete(); },
         {{3, 2, 4, 4}}},
        {"all its rows deleted", [](Worksheet& ws) { return ws.Rows(3, 5).Delete(); }, {}},
        {"rows deleted over it", [](Worksheet& ws) { return ws.Rows(2, 6).Delete(); }, {}},
        {"rows deleted below",
         [](Worksheet& ws) { return ws.Rows(6, 9).Delete(); },
         {{3, 2, 5, 4}}},
        {"a column inserted on its left",
         [](Worksheet& ws) { return ws.Columns(1).Insert(); },
         {{3, 3, 5, 5}}},
        {"columns inserted inside",
         [](Worksheet& ws) { return ws.Columns(3, 4).Insert(); },
         {{3, 2, 5, 6}}},
        {"a column inserted on its right",
         [](Worksheet& ws) { return ws.Columns(5).Insert(); },
         {{3, 2, 5, 4}}},
        {"a column deleted on its left",
         [](Worksheet& ws) { return ws.Columns(1).Delete(); },
         {{3, 1, 5, 3}}},
        {"columns deleted across its left",
         [](Worksheet& ws) { return ws.Columns(1, 2).Delete(); },
         {{3, 1, 5, 2}}},
        {"columns deleted across its right",
         [](Worksheet& ws) { return ws.Columns(4, 6).Delete(); },
         {{3, 2, 5, 3}}},
        {"all but one column deleted",
         [](Worksheet& ws) { return ws.Columns(3, 4).Delete(); },
         {{3, 2, 5, 2}}},
        {"all its columns deleted", [](Worksheet& ws) { return ws.Columns(2, 4).Delete(); }, {}},
        {"cells inserted left of it in its rows",
         [](Worksheet& ws) { return ws.Range(3, 1, 5, 1).Insert(); },
         {{3, 3, 5, 5}}},
        {"cells inserted in other rows",
         [](Worksheet& ws) { return ws.Range(7, 1, 8, 1).Insert(); },
         {{3, 2, 5, 4}}},
    };
    for (const MoveCase& c : cases) {
        // A new book for each case, so that every change starts from B3:D5 alone.
        sheet::Workbook book;
        Worksheet ws = book.ActiveSheet();
        ASSERT_TRUE(ws.Range(3, 2, 5, 4).Merge());
        ASSERT_TRUE(c.change(ws)) << c.what;
        EXPECT_EQ(Merges(ws), c.after) << c.what;
    }
}

// Several areas as a printout leaves them: one-row areas under each other and a taller one
// beside them. The order the sheet keeps them in must survive every change, so that each
// cell still finds its area; an area shrunk to one cell is no longer merged.
TEST(MergeMovesTest, AreasStayFoundAfterChangesAmongThem) {
    sheet::Workbook book;
    Worksheet ws = book.ActiveSheet();
    for (int r = 3; r <= 6; ++r) {
        ASSERT_TRUE(ws.Range(r, 2, r, 4).Merge());
        ASSERT_TRUE(ws.Range(r, 5, r, 6).Merge());
    }
    ASSERT_TRUE(ws.Range(4, 8, 5, 9).Merge());

    ASSERT_TRUE(ws.Rows(5, 7).Insert());  // through the tall area, between the rows
    // Rows 3 and 4 lie above the insert and stay, while 5 and 6 become 8 and 9. The tall area's
    // last row moves from 5 to 8, so it now spans the new rows.
    EXPECT_EQ(Merges(ws), (std::vector<CellRect>{{3, 2, 3, 4},
                                                 {3, 5, 3, 6},
                                                 {4, 2, 4, 4},
                                                 {4, 5, 4, 6},
                                                 {4, 8, 8, 9},
                                                 {8, 2, 8, 4},
                                                 {8, 5, 8, 6},
                                                 {9, 2, 9, 4},
                                                 {9, 5, 9, 6}}));

    ASSERT_TRUE(ws.Rows(4, 7).Delete());  // leaves the tall area one row, the row 4 areas go
    ASSERT_TRUE(ws.Columns(6).Delete());  // shrinks E:F to one cell
    // Old rows 8 and 9 are now 4 and 5, and of the tall area only old row 8 is left. Its columns
    // 8..9 became 7..8, while E:F lost F and is no longer listed.
    EXPECT_EQ(Merges(ws),
              (std::vector<CellRect>{{3, 2, 3, 4}, {4, 2, 4, 4}, {4, 7, 4, 8}, {5, 2, 5, 4}}));

    ASSERT_TRUE(ws.Rows(4).Delete());
    ASSERT_TRUE(ws.Columns(1).Insert());
    // Row 4 took the last of the tall area with it, old row 5 moved up, and columns 2..4 became
    // 3..5.
    EXPECT_EQ(Merges(ws), (std::vector<CellRect>{{3, 3, 3, 5}, {4, 3, 4, 5}}));
}

}  // namespace
