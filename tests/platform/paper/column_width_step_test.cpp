#include <gtest/gtest.h>

#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"

namespace {

// A width steps a quarter character at a time while asked, from where it is: never past the
// widest column, never down to nothing, and not at all where nothing is asked.
TEST(ColumnWidthStepTest, AWidthStepsAQuarterCharacterWithinAColumnsLimits) {
    struct Case {
        const char* what;
        double from;
        bool wider;
        double until;  // the step goes on while the width is short of it (wider) or past it
        double reached;
    };
    const Case cases[] = {
        {"wider to the first quarter that reaches", 10.0, true, 12.3, 12.5},
        {"wider from an odd width", 8.43, true, 9.0, 9.18},
        {"already wide enough", 10.0, true, 9.0, 10.0},
        {"wider no further than the widest column", 254.6, true, 1000.0, 254.85},
        {"narrower to the first quarter within", 10.0, false, 9.1, 9.0},
        {"narrower never to nothing", 1.1, false, -1.0, 0.1},
        {"already narrow enough", 5.0, false, 6.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double width = paper::StepColumnWidth(c.from, c.wider, [&c](double characters) {
            return c.wider ? characters < c.until : characters > c.until;
        });
        EXPECT_NEAR(width, c.reached, 1e-9);
    }
}

// Columns drawn for 8-point text narrow in proportion for a smaller chosen size, each from its
// own width; never further than for 6-point text, and not at all for the drawn size, a larger
// one or none.
TEST(ColumnWidthStepTest, ColumnsNarrowInProportionForSmallerText) {
    struct Case {
        const char* what;
        double chosen;
        double first;
        double second;
    };
    const Case cases[] = {
        {"six points", 6.0, 7.5, 4.875},
        {"seven points", 7.0, 8.75, 5.6875},
        {"below the readable size as at it", 3.0, 7.5, 4.875},
        {"the drawn size", 8.0, 10.0, 6.5},
        {"a larger size", 14.0, 10.0, 6.5},
        {"no size chosen", 0.0, 10.0, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(2).setColumnWidth(10.0);
        ws.Columns(3).setColumnWidth(6.5);
        ws.Columns(4).setColumnWidth(9.0);
        paper::NarrowForSmallerText(ws.Columns(2, 3), c.chosen, 8.0);
        EXPECT_DOUBLE_EQ(ws.Columns(2).columnWidth(), c.first);
        EXPECT_DOUBLE_EQ(ws.Columns(3).columnWidth(), c.second);
        EXPECT_DOUBLE_EQ(ws.Columns(4).columnWidth(), 9.0);
    }
}

}  // namespace
