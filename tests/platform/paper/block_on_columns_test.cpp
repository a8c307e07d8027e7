#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

bool CanMeasureText() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// A signer's block in rows 10-12 over twelve narrow columns 2-13, as a form writes it: a caption
// over 2-4 (rows 10-11), a line to sign over 5-8, a name over 9-13, and under the lines
// "(подпись)" over 6-7 and "(расшифровка подписи)" in 10, running on over 11-13. Beside it,
// column 1 holds a sum of the name's cell. The wide columns 20-23 stand free for it.
void WriteSignerBlock(sheet::Worksheet ws) {
    ws.Columns(1, 19).setColumnWidth(3);
    ws.Columns(20, 23).setColumnWidth(22);
    const auto area = [&](int top, int left, int bottom, int right, const char* text) {
        sheet::Range range = ws.Range(top, left, bottom, right);
        range.Merge();
        range.setWrapText(true);
        if (text != nullptr) {
            ws.Cells(top, left).setValue(QString::fromUtf8(text));
        }
        return range;
    };
    area(10, 2, 11, 4, "Ответственный исполнитель");
    area(10, 5, 11, 8, nullptr)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);
    area(10, 9, 11, 13, nullptr)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);
    ws.Cells(10, 9).setValue(7.0);
    area(12, 6, 12, 7, "(подпись)");
    ws.Cells(12, 10).setValue(QStringLiteral("(расшифровка подписи)"));
    ws.Cells(1, 1).setFormulaLocal(QStringLiteral("=R10C9+1"));
}

// Laid onto three wide columns, the caption, the line and the name take one each, the captions
// under the lines go with them, the cells they left are empty and plain, and the sum beside the
// block still adds the name's cell.
TEST(BlockOnColumnsTest, TheBlockTakesAWideColumnForEachPartThatPrints) {
    if (!CanMeasureText()) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    sheet::Worksheet ws = book.ActiveSheet();
    WriteSignerBlock(ws);

    ASSERT_TRUE(paper::LayBlockOnColumns(ws, {10, 2, 12, 13}, 20, 23));

    EXPECT_EQ(ws.Cells(10, 20).MergeArea().address(), QStringLiteral("T10:T11"));
    EXPECT_EQ(ws.Cells(10, 20).text(), QStringLiteral("Ответственный исполнитель"));
    EXPECT_EQ(ws.Cells(10, 21).MergeArea().address(), QStringLiteral("U10:U11"));
    EXPECT_NE(ws.Cells(11, 21).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::None);
    EXPECT_EQ(ws.Cells(10, 22).MergeArea().address(), QStringLiteral("V10:V11"));
    EXPECT_NE(ws.Cells(11, 22).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::None);
    EXPECT_EQ(ws.Cells(12, 21).text(), QStringLiteral("(подпись)"));
    EXPECT_EQ(ws.Cells(12, 22).text(), QStringLiteral("(расшифровка подписи)"));
    EXPECT_EQ(ws.Cells(1, 1).formulaLocal(), QStringLiteral("=R10C22+1"));
    EXPECT_EQ(ws.Cells(1, 1).value().number(), 8.0);
    for (int r = 10; r <= 12; ++r) {
        for (int c = 2; c <= 13; ++c) {
            EXPECT_FALSE(paper::HoldsSomething(ws.Cells(r, c))) << r << ", " << c;
            EXPECT_EQ(ws.Cells(r, c).MergeArea().rect(), sheet::CellRect::Cell(r, c));
            EXPECT_EQ(ws.Cells(r, c).style().border(sheet::CellEdge::Bottom),
                      sheet::BorderLine::None);
        }
    }
    // The texts show whole where they now stand.
    const paper::PrintedColumns widths(ws, 23);
    const sheet::CellStyle style = ws.Cells(12, 22).style();
    EXPECT_LE(*sheet::TextPixels(QStringLiteral("(расшифровка подписи)"), style),
              sheet::TextRoom(widths.at(22)));
}

// Where the columns do not hold it, or a cell it would land on holds something, the block
// stays as it was; the last column widens for a text ending in it only by the pixels given.
TEST(BlockOnColumnsTest, TheBlockStaysWhereTheColumnsDoNotHoldIt) {
    if (!CanMeasureText()) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    struct Case {
        const char* name;
        int last;           // the last column it may take from column 20
        double narrowLast;  // column 22's width, 0 to leave it
        double spare;       // the pixels the last column may widen by
        bool occupied;      // a value in row 11 of column 21
        bool lays;
    } const cases[] = {
        {"two columns for three parts", 21, 0, 0, false, false},
        {"a value where the line would go", 23, 0, 0, true, false},
        {"the name's caption one column short", 22, 10, 0, false, false},
        {"the last column widens for it", 22, 10, 200, false, true},
        {"not by more than given", 22, 4, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        WriteSignerBlock(ws);
        if (c.narrowLast > 0) {
            ws.Columns(22).setColumnWidth(c.narrowLast);
        }
        if (c.occupied) {
            ws.Cells(11, 21).setValue(5);
        }
        const double width = ws.Columns(c.last).columnWidth();

        EXPECT_EQ(paper::LayBlockOnColumns(ws, {10, 2, 12, 13}, 20, c.last, c.spare), c.lays);

        if (c.lays) {
            EXPECT_GT(ws.Columns(c.last).columnWidth(), width);
            EXPECT_EQ(ws.Cells(12, 22).text(), QStringLiteral("(расшифровка подписи)"));
            continue;
        }
        EXPECT_EQ(ws.Columns(c.last).columnWidth(), width);
        EXPECT_EQ(ws.Cells(10, 2).MergeArea().address(), QStringLiteral("B10:D11"));
        EXPECT_EQ(ws.Cells(12, 10).text(), QStringLiteral("(расшифровка подписи)"));
        EXPECT_EQ(ws.Cells(1, 1).formulaLocal(), QStringLiteral("=R10C9+1"));
        EXPECT_FALSE(paper::HoldsSomething(ws.Cells(10, 20)));
    }
}

}  // namespace
