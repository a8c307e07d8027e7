#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/paper/block_mover.h"
#include "platform/sheet/workbook.h"

namespace {

// A head's side in columns 8 to 14: a date after "на", then an institution and a subdivision,
// each a label and an underlined value, one row empty among them; a text right of the side stays.
// Lined up from row 10, column 2, the labels two columns wide, the values to column 6 at most: one
// a row, in their order, each row as tall as its line's own, the values in columns 4 to 6, the
// date without a line under it.
TEST(HeadLinesTest, TheSideLinesUpOneARowAndKeepsItsLinesToWriteOn) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 16).setColumnWidth(12);
    const auto line = [&](int row, int left, int labelRight, int valueRight, const char* label,
                          const char* value, bool underlined) {
        ws.Range(row, left, row, labelRight).Merge();
        ws.Cells(row, left).setValue(QString::fromUtf8(label));
        sheet::Range area = ws.Range(row, labelRight + 1, row, valueRight);
        area.Merge();
        ws.Cells(row, labelRight + 1).setValue(QString::fromUtf8(value));
        if (underlined) {
            area.Borders(sheet::BorderIndex::EdgeBottom).setLineStyle(sheet::LineStyle::Continuous);
        }
    };
    line(2, 9, 9, 12, "на", "02.12.2024", false);
    line(3, 8, 10, 14, "Учреждение", "Детский сад № 5", true);
    line(5, 8, 11, 14, "Структурное подразделение", "Пищеблок", true);
    ws.Cells(6, 16).setValue(QStringLiteral("Итог"));
    ws.Rows(3).setRowHeight(30);

    const std::vector<paper::LabelledLine> lines = paper::LabelledLinesOf(ws, {2, 8, 6, 15});
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].label, (sheet::CellRect{3, 8, 3, 10}));
    EXPECT_EQ(lines[1].value, (sheet::CellRect{3, 11, 3, 14}));
    paper::LineUpLabelledLines(ws, lines, 10, 2, 2, 6);

    const char* labels[] = {"на", "Учреждение", "Структурное подразделение"};
    const char* values[] = {"02.12.2024", "Детский сад № 5", "Пищеблок"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int row = 10 + k;
        EXPECT_EQ(ws.Cells(row, 2).MergeArea().rect(), (sheet::CellRect{row, 2, row, 3}));
        EXPECT_EQ(ws.Cells(row, 2).text(), QString::fromUtf8(labels[k]));
        EXPECT_EQ(ws.Cells(row, 4).MergeArea().rect(), (sheet::CellRect{row, 4, row, 6}));
        EXPECT_EQ(ws.Cells(row, 4).text(), QString::fromUtf8(values[k]));
        EXPECT_EQ(ws.Cells(row, 6).style().border(sheet::CellEdge::Bottom) !=
                      sheet::BorderLine::None,
                  k > 0);
        EXPECT_EQ(ws.Cells(2 + k, 8).text(), QString());
        EXPECT_EQ(ws.Cells(2 + k, 9).text(), QString());
    }
    EXPECT_EQ(ws.Rows(11).rowHeight(), 30.0);
    EXPECT_EQ(ws.Cells(6, 16).text(), QStringLiteral("Итог"));
}

}  // namespace
