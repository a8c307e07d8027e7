#include <gtest/gtest.h>

#include "platform/paper/page_fit.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

// A text wraps across the columns of its area as they print: two columns together hold what one
// of their widths holds, and a hidden column among them adds no room.
TEST(WrappedLinesTest, ATextWrapsAcrossTheColumnsThatPrint) {
    const QString text = QStringLiteral("Крупа гречневая ядрица");
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    const std::optional<double> whole = sheet::ColumnWidthForText(text, ws.Cells(1, 1).style());
    ASSERT_TRUE(whole);
    const double half = *whole / 2.0;
    struct Case {
        const char* name;
        int right;  // the area's last column
        double first, second;
        bool secondHidden = false;
    };
    const Case cases[] = {
        {"one column as wide as the text", 1, *whole, 0},
        {"one column half as wide", 1, half, 0},
        {"two columns of a half and a bit", 2, half, half + 1},
        {"the second of them hidden", 2, half, half + 1, true},
    };
    std::vector<int> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.Columns(1).setColumnWidth(c.first);
        if (c.second > 0) {
            ws.Columns(2).setColumnWidth(c.second);
        }
        ws.Columns(2).setHidden(c.secondHidden);
        ws.Cells(1, 1).setValue(text);
        const std::optional<int> count = paper::WrappedLines(ws.Range(1, 1, 1, c.right));
        ASSERT_TRUE(count);
        lines.push_back(*count);
    }
    EXPECT_EQ(lines[0], 1);
    EXPECT_GT(lines[1], 1);
    EXPECT_EQ(lines[2], 1);
    EXPECT_EQ(lines[3], lines[1]);
}

// A name turned upright that is longer than the tallest row wraps, its column widened until its
// lines side by side fit that row, so that it prints whole; one that fits, or that is not
// upright, keeps its look.
TEST(WrappedLinesTest, AnUprightTextLongerThanTheTallestRowWrapsToFitIt) {
    const QString name = QStringLiteral("Пюре картофельное со сливочным маслом и молоком");
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    constexpr double kNarrow = 6.0;
    ws.Columns(1, 3).setColumnWidth(kNarrow);
    sheet::Range row = ws.Range(1, 1, 1, 3);
    row.font().setSize(25);
    row.font().setBold(true);
    ws.Range(1, 1, 1, 2).setOrientation(90);
    ws.Cells(1, 1).setValue(name);
    ws.Cells(1, 2).setValue(QStringLiteral("Яйцо вареное"));
    ws.Cells(1, 3).setValue(name);
    const std::optional<double> before = ws.TextHeight({1, 1, 1, 1});
    ASSERT_TRUE(before);
    ASSERT_GT(*before, sheet::kMaxRowHeight);

    paper::FitUprightTextsToTallestRow(ws, 1, 1, 3);
    EXPECT_TRUE(ws.Cells(1, 1).style().wrapText);
    EXPECT_GT(ws.Columns(1).columnWidth(), kNarrow);
    const std::optional<double> after = ws.TextHeight({1, 1, 1, 1});
    ASSERT_TRUE(after);
    EXPECT_LE(*after, sheet::kMaxRowHeight);
    for (const int c : {2, 3}) {
        EXPECT_FALSE(ws.Cells(1, c).style().wrapText) << c;
        EXPECT_EQ(ws.Columns(c).columnWidth(), kNarrow) << c;
    }
    ASSERT_TRUE(ws.FitRowsToText());
    EXPECT_GE(ws.Rows(1).rowHeight(), *after);
}

}  // namespace
