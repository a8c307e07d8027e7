#include <gtest/gtest.h>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/paper_layout.h"

namespace {

// A block moved left takes its values, merges and borders along; the merged areas it lands on
// end before it, and the cells it left are empty and plain, even past a gap wider than it.
TEST(PaperLayoutTest, ABlockMovedLeftCutsTheAreasItLandsOn) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(1, 2, 1, 6).Merge();
    ws.Range(1, 2, 1, 6).setValue(QStringLiteral("Заголовок"));
    ws.Cells(1, 7).setValue(7);
    ws.Range(2, 1, 3, 5).Merge();
    ws.Cells(2, 1).setValue(QStringLiteral("Учреждение"));
    ws.Range(2, 6, 2, 7).Merge();
    ws.Cells(2, 6).setValue(QStringLiteral("Дата"));
    ws.Cells(2, 8).setValue(QStringLiteral("ОКУД"));
    ws.Cells(2, 8)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);

    MoveBlockLeft(ws, {1, 7, 1, 7}, 3);
    MoveBlockLeft(ws, {2, 6, 3, 8}, 2);

    EXPECT_EQ(ws.Cells(1, 2).MergeArea().address(), QStringLiteral("B1:C1"));
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Заголовок"));
    EXPECT_EQ(ws.Cells(1, 4).value().number(), 7.0);
    EXPECT_EQ(ws.Cells(2, 1).MergeArea().address(), QStringLiteral("A2:C3"));
    EXPECT_EQ(ws.Cells(2, 4).MergeArea().address(), QStringLiteral("D2:E2"));
    EXPECT_EQ(ws.Cells(2, 4).text(), QStringLiteral("Дата"));
    EXPECT_EQ(ws.Cells(2, 6).text(), QStringLiteral("ОКУД"));
    EXPECT_NE(ws.Cells(2, 6).style().border(sheet::CellEdge::Bottom), sheet::BorderLine{});
    for (const auto& [row, column] : {std::pair{1, 5}, {1, 6}, {1, 7}, {2, 7}, {2, 8}}) {
        SCOPED_TRACE(ws.Cells(row, column).address().toStdString());
        EXPECT_EQ(ws.Cells(row, column).text(), QString());
        EXPECT_EQ(ws.Cells(row, column).MergeArea().address(), ws.Cells(row, column).address());
        EXPECT_EQ(ws.Cells(row, column).style().border(sheet::CellEdge::Bottom),
                  sheet::BorderLine{});
    }
}

// A block moved down and across takes its values and merges along and leaves its cells empty
// and plain.
TEST(PaperLayoutTest, ABlockMovedElsewhereLeavesItsPlaceEmpty) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(1, 5, 2, 6).Merge();
    ws.Cells(1, 5).setValue(QStringLiteral("Повар"));
    ws.Cells(2, 7).setValue(QStringLiteral("(подпись)"));

    MoveBlockTo(ws, {1, 5, 2, 7}, 5, 2);

    EXPECT_EQ(ws.Cells(5, 2).MergeArea().address(), QStringLiteral("B5:C6"));
    EXPECT_EQ(ws.Cells(5, 2).text(), QStringLiteral("Повар"));
    EXPECT_EQ(ws.Cells(6, 4).text(), QStringLiteral("(подпись)"));
    EXPECT_EQ(ws.Cells(1, 5).MergeArea().address(), QStringLiteral("E1"));
    EXPECT_EQ(ws.Cells(1, 5).text(), QString());
    EXPECT_EQ(ws.Cells(2, 7).text(), QString());
}

}  // namespace
