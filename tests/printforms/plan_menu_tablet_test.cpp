#include <gtest/gtest.h>

#include "printforms/plan_menu_tablet.h"
#include "tests/printforms/plan_menu_fixture.h"

namespace {

using sheet::CellEdge;
using sheet::CellRect;
using sheet::CellValue;

// Day 1 holds Пюре at breakfast, Пюре and Суп at lunch; day 2 Пюре at breakfast. Each dish row
// of the tablet is followed by a hidden one, each day by a hidden separator column.
TEST_F(PlanMenuFormsTest, TabletPrintsTheWindowsCellsWithoutItsHiddenRowsAndColumns) {
    Run({"delete from sobblud", "delete from rasps_call",
         "update card_recipes set [number]='7' where id=10",
         "update card_recipes set [number]='5', numRec='101' where id=13",
         "insert into sobblud (id_type_eating, id_eating, objemMin, objemMax, status) values "
         "(1, 1, 200, 0, 0)"});
    sheet::Workbook book = PrintAndReadBack(
        kPlanMenuTablet, [](sheet::Workbook& b) { return FillPlanMenuTablet(db(), b, 1, 1); });
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.Cells(3, 1).text(),
              QStringLiteral("План-меню «Основное», возрастная категория: Ясли"));
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("Понедельник"));
    EXPECT_EQ(ws.Cells(4, 2).MergeArea().rect(), (CellRect{4, 2, 4, 3}));
    EXPECT_EQ(ws.Cells(4, 4).text(), QStringLiteral("Вторник"));
    EXPECT_EQ(ws.Cells(4, 4).MergeArea().rect(), (CellRect{4, 4, 4, 5}));
    EXPECT_TRUE(ws.Cells(5, 2).style().bold);
    EXPECT_EQ(Texts(ws, 5, 6), QStringList({"", "Завтрак", "", "Завтрак", "", ""}));
    EXPECT_EQ(Texts(ws, 6, 6), QStringList({"1", "Пюре - 7", "150", "Пюре - 7", "150", ""}));
    EXPECT_EQ(ws.Cells(6, 1).value(), CellValue::Number(1));
    EXPECT_EQ(ws.Cells(6, 3).value(), CellValue::Number(150));
    EXPECT_DOUBLE_EQ(ws.Rows(6).rowHeight(), 24);
    // The breakfast's volume line comes right under its only dish; 150 g is below its 200 g.
    EXPECT_EQ(Texts(ws, 7, 3), QStringList({"", "Суммарный объем (200г)", "150"}));
    EXPECT_EQ(ws.Cells(7, 3).style().fontColor, 0xFF0000);
    EXPECT_EQ(ws.Cells(4, 2).style().fontColor, 0xFF0000);
    EXPECT_EQ(ws.Cells(6, 3).style().fontColor, sheet::kAutomaticFontColor);
    EXPECT_EQ(ws.Cells(9, 2).text(), QStringLiteral("Обед"));
    EXPECT_EQ(Texts(ws, 10, 5), QStringList({"1", "Пюре - 7", "150", "", ""}));
    EXPECT_EQ(Texts(ws, 11, 5), QStringList({"2", "Суп - 5 (101)", "250", "", ""}));
    EXPECT_EQ(Texts(ws, 12, 3), QStringList({"", "Суммарный объем (0г)", "400"}));
    EXPECT_TRUE(ws.Cells(13, 2).text().startsWith(QStringLiteral("Калорийность")));
    EXPECT_EQ(ws.Cells(14, 2).text(), QString());
    EXPECT_EQ(Edge(ws, 13, 5, CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 13, 5, CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 5}));
    // Each day's columns look like the template's first pair.
    EXPECT_TRUE(ws.Cells(6, 4).style().wrapText);
    EXPECT_DOUBLE_EQ(ws.Columns(4).columnWidth(), ws.Columns(2).columnWidth());

    EXPECT_TRUE(ws.pageSetup().landscape);

    // The garden's tablet shows the garden's outputs; a second file beside the first.
    sheet::Workbook garden = PrintAndReadBack(
        kPlanMenuTablet, [](sheet::Workbook& b) { return FillPlanMenuTablet(db(), b, 1, 2); });
    EXPECT_EQ(Texts(garden.Worksheets(1), 6, 3), QStringList({"1", "Пюре - 7", "200"}));
    EXPECT_EQ(SavedFiles(), QStringList({"План-меню (планшет) Основное (1).xlsx",
                                         "План-меню (планшет) Основное.xlsx"}));
}

// Ten days are too wide for a page at a readable size: the tablet prints in strips of whole
// days, each beginning with the places' numbers, at three quarters of its size or more, and its
// head stands once, whole, over the first strip right of those numbers.
TEST_F(PlanMenuFormsTest, ATabletOfManyDaysPrintsInStripsOfWholeDays) {
    for (int day = 3; day <= 10; ++day) {
        Run({QStringLiteral("insert into days (id, dname, id_type_menu) values (%1, 'День %1', 1)")
                 .arg(day),
             QStringLiteral("insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
                            "values (%1, %1, 1, 10)")
                 .arg(day + 10)});
    }
    sheet::Workbook book = PrintAndReadBack(
        kPlanMenuTablet, [](sheet::Workbook& b) { return FillPlanMenuTablet(db(), b, 1, 1); });
    const sheet::Worksheet ws = book.Worksheets(1);
    const sheet::PageSetup page = ws.pageSetup();
    ASSERT_EQ(ws.Cells(4, 20).text(), QStringLiteral("День 10"));
    ASSERT_FALSE(page.columnBreaks.empty());
    for (const int column : page.columnBreaks) {
        EXPECT_EQ(column % 2, 0) << column;  // a day's caption column, its output beside it
    }
    EXPECT_EQ(page.repeatColumns, (CellRect{1, 1, sheet::kMaxRows, 1}));
    EXPECT_GE(page.scale, 75);
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("План-меню (планшет)"));
    EXPECT_EQ(ws.Cells(1, 1).text(), QString());
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(ws.Cells(row, 2).MergeArea().rect(),
                  (CellRect{row, 2, row, page.columnBreaks.front() - 1}));
    }
    EXPECT_EQ(ws.Cells(2, 2).text(), InstitutionName(db()));
}

}  // namespace
