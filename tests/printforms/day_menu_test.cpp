/*
 * Fills the day menu form from a small database and reads the sheet back cell by cell. SetUp adds
 * one menu to the data of the base fixture, and the tests hand its id to FillDayMenu, which writes
 * into the workbook. The second test also goes through PrintForm, where the outcome shows as
 * messages and saved files. The expected cells depend on the rows inserted here and on the dish
 * outputs and costs already present, so a change to either moves the numbers.
 */
#include <gtest/gtest.h>

#include "printforms/day_menu_sheet.h"
#include "printforms/form_frame.h"
#include "tests/printforms/plan_menu_fixture.h"

namespace {

using sheet::CellValue;

// The day menu of 10.03.2026: Пюре at breakfast and lunch, Суп at lunch; 22 nursery children
// (the larger count of its dishes), 15 in the garden, none of the inactive type.
class DayMenuTest : public PlanMenuFormsTest {
protected:
    void SetUp() override {
        // The base must run first: the updates below change recipes 10 and 13, which have to exist
        // by then. Menu point 3, the lunch Пюре, gets no eater counts of its own, yet it is
        // expected in both blocks.
        PlanMenuFormsTest::SetUp();
        Run({"update card_recipes set protein=2, fat=4, carbohyd=10, calories=80 where id=10",
             "update card_recipes set protein=1, fat=0.5, carbohyd=5, calories=30, numRec='101' "
             "where id=13",
             "insert into day_menu (id, ddate, id_type_menu) values (1, #03/10/2026#, 1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (1, "
             "10, 1, 1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (2, "
             "13, 1, 2)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (3, "
             "10, 1, 2)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 1, 20)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(2, 1, 22)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 2, 15)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 3, 0)"});
    }
};

TEST_F(DayMenuTest, ABlockPerTypeWithEatersSumsMealsAndTheDayFromTheOutputs) {
    sheet::Workbook book = Template(kDayMenu);
    const FormFill fill = FillDayMenu(db(), book, 1, true);
    EXPECT_EQ(fill.baseName, QStringLiteral("Меню на 10.03.2026"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Меню на 10.03.2026"));
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("Основное"));
    EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("Ясли: 22 чел."));
    // Nutrients are stored per 100 g and scaled by the output: 150 g of Пюре with 2 protein and 80
    // calories per 100 g gives 3,00 and 120,00.
    EXPECT_EQ(Texts(ws, 6, 9), QStringList({"Завтрак", "Пюре", "150,0", "3,00", "6,00", "15,00",
                                            "120,00", "", "11,40"}));
    EXPECT_EQ(Texts(ws, 7, 9).mid(1),
              QStringList({"Итого за прием", "", "3,00", "6,00", "15,00", "120,00", "", "11,40"}));
    EXPECT_EQ(Texts(ws, 8, 9), QStringList({"Обед", "Суп", "250,0", "2,50", "1,25", "12,50",
                                            "75,00", "101", "22,50"}));
    // The meal name stands only in the first row of its meal, so the second lunch dish has an
    // empty first cell.
    EXPECT_EQ(ws.Cells(9, 1).text(), QString());
    // Lunch protein is 2.5 from Суп plus 3 from Пюре. Comparing the value and not the text proves
    // that the cell holds a number.
    EXPECT_EQ(ws.Cells(10, 4).value(), CellValue::Number(5.5));
    // The day adds up both meals: protein 3 + 5.5 = 8.5, calories 120 + 195 = 315, cost 11.40 +
    // 33.90 = 45.30.
    EXPECT_EQ(Texts(ws, 11, 9).mid(1),
              QStringList({"Итого за день", "", "8,50", "13,25", "42,50", "315,00", "", "45,30"}));
    EXPECT_TRUE(ws.Cells(11, 2).style().bold);
    // The garden: the soup has no output for it, so it prints empty and counts nowhere.
    EXPECT_EQ(ws.Cells(13, 1).text(), QStringLiteral("Сад: 15 чел."));
    EXPECT_EQ(ws.Cells(14, 3).text(), QStringLiteral("Выход, г"));
    // A missing output leaves the nutrients and the cost blank instead of zero, while the recipe
    // number is still printed.
    EXPECT_EQ(Texts(ws, 17, 9), QStringList({"Обед", "Суп", "", "", "", "", "", "101", ""}));
    // With the soup left out, lunch protein is that of Пюре alone. It is served at both meals, so
    // the 320 calories of the day below are twice 160.
    EXPECT_EQ(ws.Cells(19, 4).value(), CellValue::Number(4));
    EXPECT_EQ(ws.Cells(20, 7).value(), CellValue::Number(320));
    EXPECT_EQ(Edge(ws, 20, 9, sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_TRUE(ws.Cells(22, 1).text().startsWith(QStringLiteral("Повар ________ ")));
    EXPECT_TRUE(ws.Cells(24, 1).text().startsWith(QStringLiteral("Врач (диетсестра) ________ ")));
}

TEST_F(DayMenuTest, WithoutCostsTheColumnGoesAndAMenuWithoutEatersPrintsNothing) {
    sheet::Workbook book = Template(kDayMenu);
    FillDayMenu(db(), book, 1, false);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(5, 9).text(), QString());
    EXPECT_EQ(ws.Cells(5, 8).text(), QStringLiteral("№ рецептуры"));
    // The title merge and the outer border must follow the last remaining column, now 8 instead of
    // 9.
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (sheet::CellRect{1, 1, 1, 8}));
    EXPECT_EQ(Edge(ws, 11, 8, sheet::CellEdge::Right), sheet::BorderLine::Medium);

    Run({"update quantity_eating set quantity=0"});
    // PrintForm needs an installed template; without one it would stop with the template message
    // before it looked for data.
    InstallTemplate(kDayMenu);
    // Menu 1 exists but has only zero counts by now, and menu 7 does not exist. Both must end in
    // the same message and no file.
    for (int dayMenu : {1, 7}) {
        EXPECT_FALSE(PrintForm(
            kDayMenu, [&](sheet::Workbook& b) { return FillDayMenu(db(), b, dayMenu, true); }));
    }
    EXPECT_EQ(messages(), QStringList({kNoDataToPrint, kNoDataToPrint}));
    EXPECT_EQ(SavedFiles(), QStringList());
}

}  // namespace
