#include "platform/paper/sheet_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/paper/page_fit.h"
#include "platform/paper/pages_down.h"

namespace {

// Upright A4 fitted to one page across and as many down as it takes.
sheet::PageSetup FittedPage() {
    sheet::PageSetup page;
    page.paperSize = 9;
    page.fitToPages = true;
    page.fitWidth = 1;
    page.fitHeight = 0;
    return page;
}

// Two columns naming the rows (20 characters), then `blocks` blocks of three columns of 10, each
// with 8-point text, on an upright A4 page fitted to one page across, as the templates have it.
int WriteBlocks(sheet::Worksheet ws, int blocks) {
    const int last = 2 + 3 * blocks;
    ws.Columns(1, 2).setColumnWidth(20);
    ws.Columns(3, last).setColumnWidth(10);
    for (int column = 1; column <= last; ++column) {
        ws.Cells(1, column).setValue(QStringLiteral("Текст"));
    }
    ws.Range(1, 1, 1, last).font().setSize(8);
    ws.setPageSetup(FittedPage());
    return last;
}

// The strips a sheet too wide for a page is laid in end between its blocks, each repeating the
// row names, and the head and the end are told where the first strip ends and the last begins;
// a sheet one page holds is told so.
TEST(SheetPlanTest, LayAcrossEndsStripsBetweenBlocksAndSaysWhereTheyAre) {
    struct Case {
        const char* name;
        int blocks;
        bool withStarts;
    };
    const Case cases[] = {
        {"twelve blocks, strips between them", 12, true},
        {"twelve blocks, strips where pages end", 12, false},
        {"one block, one page", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        const int last = WriteBlocks(ws, c.blocks);
        std::vector<int> starts;
        for (int column = 3; c.withStarts && column <= last; column += 3) {
            starts.push_back(column);
        }
        const paper::StripsLaid laid = paper::LayAcross(ws, {last, 2, starts});
        const sheet::PageSetup page = ws.pageSetup();
        EXPECT_EQ(page.repeatColumns, (sheet::CellRect{1, 1, sheet::kMaxRows, 2}));
        EXPECT_EQ(laid.inStrips, c.blocks > 1);
        if (!laid.inStrips) {
            EXPECT_EQ(laid.firstStripEnd, last);
            EXPECT_EQ(laid.lastStripStart, 1);
            continue;
        }
        EXPECT_EQ(laid.lastStripStart, paper::FirstColumnOfLastStrip(ws, last));
        EXPECT_GT(laid.lastStripStart, laid.firstStripEnd);
        EXPECT_GE(laid.firstStripEnd, 5);
        if (c.withStarts) {
            ASSERT_FALSE(page.columnBreaks.empty());
            for (const int first : page.columnBreaks) {
                EXPECT_EQ((first - 3) % 3, 0) << first;
            }
            EXPECT_EQ(laid.firstStripEnd, page.columnBreaks.front() - 1);
            EXPECT_EQ(laid.lastStripStart, page.columnBreaks.back());
        } else {
            EXPECT_GT(page.fitWidth, 1);
        }
    }
}

// Rows of 15 points on an upright A4 page with a block of rows and an end (the last product's
// rows with the signatures under them), or blocks of four rows one after another above the end:
// a sheet a little taller than a page prints on one where asked and it reads there; a longer one
// keeps each block and the end on a page.
TEST(SheetPlanTest, LayDownPrintsOnOnePageOrKeepsTheBlocksAndTheEndTogether) {
    struct Case {
        const char* name;
        int rows;
        bool onePage;
        int pages;  // pages down after (1: fitted to one page tall)
        bool fourRowBlocks = false;
    };
    const Case cases[] = {
        {"a little over a page, on one", 60, true, 1},
        {"a little over a page, not asked", 60, false, 2},
        {"three pages", 140, true, 3},
        {"three pages of four-row blocks", 140, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, c.rows).setRowHeight(15);
        for (int row = 1; row <= c.rows; ++row) {
            ws.Cells(row, 1).setValue(row);
        }
        ws.setPageSetup(FittedPage());
        paper::RowParts down;
        down.onePageWhereReadable = c.onePage;
        // A block that the plain pages of 15-point rows would part, and the last eight rows.
        const std::vector<int> plain = paper::PagesDown(ws).pageStarts(c.rows);
        ASSERT_GE(plain.size(), 2U);
        const int block = plain[1] - 3;
        if (c.fourRowBlocks) {
            for (int first = 1; first < c.rows - 7; first += 4) {
                down.blockStarts.push_back(first);
            }
            down.blocksLast = c.rows - 8;
        } else {
            down.keptTogether = {{block, block + 5}};
        }
        down.endFrom = {c.rows - 7};
        down.end = c.rows;
        paper::LayDown(ws, 1, down);
        EXPECT_EQ(ws.pageSetup().fitHeight == 1, c.pages == 1);
        if (c.pages == 1) {
            EXPECT_TRUE(ws.pageSetup().rowBreaks.empty());
            continue;
        }
        const std::vector<int> starts = paper::PagesDown(ws).pageStarts(c.rows);
        EXPECT_EQ(int(starts.size()), c.pages);
        const auto pageOf = [&](int row) {
            return std::upper_bound(starts.begin(), starts.end(), row) - starts.begin();
        };
        for (const int first : down.blockStarts) {
            EXPECT_EQ(pageOf(first), pageOf(first + 3)) << first;
        }
        if (!c.fourRowBlocks) {
            EXPECT_EQ(pageOf(block), pageOf(block + 5));
        }
        EXPECT_EQ(pageOf(c.rows - 7), pageOf(c.rows));
    }
}

}  // namespace
