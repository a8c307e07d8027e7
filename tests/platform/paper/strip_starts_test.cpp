#include <gtest/gtest.h>

#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"

namespace {

// A sheet of 8-point text on an upright A4 page, strips repeating its columns 1-2: blocks of two
// columns from column 3 to 20, then the totals from 21 to 30, which may part at 24 and 27; a
// head's table (two columns of captions, four blocks of two) moves onto the first strip right of
// the repeated columns. A strip begins with a block, never within the head's table where the first
// strip holds it whole at three quarters (else after as many of its blocks as it holds so), and
// within the totals only where they are wider than a strip holds at a readable scale.
TEST(StripStartsTest, StripsBeginWithTheDeclaredBlocksAroundTheHeadsTable) {
    struct Case {
        const char* name;
        double columnWidth;  // the repeated columns' and the blocks'
        double totalsWidth;  // each column of the totals'
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"the head's table whole on the first strip, the totals whole",
         6,
         4,
         {3, 13, 15, 17, 19, 21}},
        {"the first strip holds the captions and three of its blocks",
         8,
         4,
         {3, 11, 13, 15, 17, 19, 21}},
        {"totals wider than a strip part within", 6, 12, {3, 13, 15, 17, 19, 21, 24, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 20).setColumnWidth(c.columnWidth);
        ws.Columns(21, 30).setColumnWidth(c.totalsWidth);
        for (int column = 1; column <= 30; ++column) {
            ws.Cells(1, column).setValue(QStringLiteral("Текст"));
        }
        ws.Range(1, 1, 1, 30).font().setSize(8);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
        ws.setPageSetup(page);
        paper::StripParts parts;
        for (int start = 3; start <= 21; start += 2) {
            parts.starts.push_back(start);
        }
        parts.withinLast = {24, 27};
        parts.head = {10, 2, 2};
        EXPECT_EQ(paper::StripStarts(ws, 30, parts, 0.0), c.starts);
    }
}

// A block standing alone on the first strip right of the repeated columns (the signatures, six
// columns from column 3): no strip begins within it, the blocks past it as declared.
TEST(StripStartsTest, NoStripBeginsWithinTheFirstStripsWholeColumns) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 20).setColumnWidth(6);
    sheet::PageSetup page;
    page.paperSize = 9;
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
    ws.setPageSetup(page);
    paper::StripParts parts;
    parts.starts = {3, 5, 7, 9, 11, 13};
    EXPECT_EQ(paper::StripStarts(ws, 20, parts, 0.0), parts.starts);
    parts.firstWhole = 6;
    EXPECT_EQ(paper::StripStarts(ws, 20, parts, 0.0), (std::vector<int>{3, 9, 11, 13}));
}

}  // namespace
