#include <gtest/gtest.h>

#include "printforms/plan_menu_dishes.h"
#include "tests/printforms/plan_menu_fixture.h"

namespace {

using sheet::CellValue;

TEST_F(PlanMenuFormsTest, ExampleMenuTotalsDaysAndComparesTheMeanDayWithTheNorms) {
    Run({"update card_recipes set protein=2, fat=4, carbohyd=10, calories=80, c=1 where id=10",
         "update card_recipes set protein=1, fat=0.5, carbohyd=5, calories=30, c=2, "
         "numRec='101' where id=13",
         "insert into FNORMS (id_type_eating, nprotein, nfat, ncarbohyd, ncalories, nC) values "
         "(1, 10, 20, 50, 400, 5)",
         "insert into rasps_call (id_eating, status, proz1, proz2) values (1, 0, 25, 0)",
         "insert into rasps_call (id_eating, status, proz1, proz2) values (2, -1, 35, 40)"});
    sheet::Workbook book = Template(kPlanMenuDishes);
    const FormFill fill = FillPlanMenuDishes(db(), book, 1, true);
    EXPECT_EQ(fill.baseName, QStringLiteral("План-меню по блюдам (по СанПиН) Основное"));
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.name(), QStringLiteral("Ясли"));
    EXPECT_EQ(ws.Cells(5, 1).text(), QStringLiteral("День 1"));
    EXPECT_EQ(Texts(ws, 6, 10), QStringList({"Завтрак", "Пюре", "150,0", "3,00", "6,00", "15,00",
                                             "120,00", "1,50", "", "11,40"}));
    EXPECT_EQ(Texts(ws, 9, 10), QStringList({"", "Суп", "250,0", "2,50", "1,25", "12,50", "75,00",
                                             "5,00", "101", "22,50"}));
    EXPECT_EQ(Texts(ws, 11, 10).mid(1), QStringList({"Итого за день", "", "8,50", "13,25", "42,50",
                                                     "315,00", "8,00", "", "45,30"}));
    EXPECT_EQ(ws.Cells(12, 1).text(), QStringLiteral("День 2"));
    EXPECT_EQ(ws.Cells(16, 2).text(), QStringLiteral("Итого за период"));
    EXPECT_EQ(ws.Cells(16, 7).value(), CellValue::Number(435));
    // The mean day, half to even: 9.625 g of fat.
    EXPECT_EQ(ws.Cells(17, 5).value(), CellValue::Number(9.62));
    EXPECT_EQ(ws.Cells(18, 7).value(), CellValue::Number(400));
    EXPECT_EQ(ws.Cells(19, 5).value(), CellValue::Number(-51.9));
    EXPECT_EQ(ws.Cells(19, 8).value(), CellValue::Number(-5));
    EXPECT_EQ(ws.Cells(20, 2).text(),
              QStringLiteral("Доля энергии за прием, %: Завтрак (норма 25)"));
    EXPECT_EQ(ws.Cells(20, 7).value(), CellValue::Number(55.2));
    EXPECT_EQ(ws.Cells(21, 2).text(),
              QStringLiteral("Доля энергии за прием, %: Обед (норма 35 - 40)"));
    EXPECT_EQ(Edge(ws, 21, 10, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(ws.Cells(22, 2).text(), QString());
    // The garden has no norms and no soup output.
    const sheet::Worksheet garden = book.Worksheets(2);
    EXPECT_EQ(Texts(garden, 9, 4), QStringList({"", "Суп", "", ""}));
    EXPECT_EQ(garden.Cells(18, 4).text(), QString());
}

TEST_F(PlanMenuFormsTest, ExampleMenuWithoutCalculationHasNoCostColumn) {
    sheet::Workbook book = Template(kPlanMenuDishes);
    FillPlanMenuDishes(db(), book, 1, false);
    const sheet::Worksheet ws = book.Worksheets(2);
    EXPECT_EQ(ws.Cells(4, 10).text(), QString());
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (sheet::CellRect{1, 1, 1, 9}));
    EXPECT_EQ(Edge(ws, 21, 9, sheet::CellEdge::Right), sheet::BorderLine::Medium);
}

}  // namespace
