#include "planmenu/plan_menu_list.h"

#include <gtest/gtest.h>

#include "planmenu/frm_pm_routing.h"
#include "planmenu/plan_menu_print.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

// Day 11 of menu type 2 (by meal) and day 21 of menu type 1 (by dish category): Каша (card 30,
// number 1, recipe 12) and Чай (32) at breakfast, Суп (31) at lunch; cards in categories
// 2 "Вторые" (Каша), 1 "Супы" (Суп) and 3 "Напитки" (Чай).
class PlanMenuListTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        Run({"delete from type_meal",
             "insert into type_meal (id, tname) values (1, 'Супы')",
             "insert into type_meal (id, tname) values (2, 'Вторые')",
             "insert into type_meal (id, tname) values (3, 'Напитки')",
             "update card_recipes set id_type_meal=2 where id=30",
             "update card_recipes set id_type_meal=1 where id=31",
             "update card_recipes set id_type_meal=3 where id=32"});
        AddDay(11, "День 1");
        AddDay(12, "День 2");
        AddDay(21, "День 1", 1);
        for (int day : {11, 21}) {
            Plan(day * 10 + 1, day, 1, 32);
            Plan(day * 10 + 2, day, 2, 31);
            Plan(day * 10 + 3, day, 1, 30);
        }
    }

    static QStringList Dishes(const std::vector<DayDishRow>& rows) {
        QStringList names;
        for (const DayDishRow& row : rows) {
            names << row.groupName + QLatin1Char('/') + row.dishName + QLatin1Char('/') + row.number;
        }
        return names;
    }
};

TEST_F(PlanMenuListTest, DishesComeByMealOrByDishCategoryWithTheirGroupIds) {
    const std::vector<DayDishRow> byMeal = ReadDayDishes(db(), 11, 2);
    EXPECT_EQ(Dishes(byMeal), (QStringList{"Завтрак/Чай/3", "Завтрак/Каша/1 (12)", "Обед/Суп/2"}));
    EXPECT_EQ(byMeal[0].groupId, 1);
    EXPECT_EQ(byMeal[0].planMenuId, 111);
    EXPECT_EQ(byMeal[0].cardId, 32);
    EXPECT_EQ(byMeal[2].groupId, 2);

    const std::vector<DayDishRow> byCategory = ReadDayDishes(db(), 21, 1);
    EXPECT_EQ(Dishes(byCategory),
              (QStringList{"Супы/Суп/2", "Вторые/Каша/1 (12)", "Напитки/Чай/3"}));
    EXPECT_EQ(byCategory[1].groupId, 2);
    // Any status other than 1 groups by meal.
    EXPECT_EQ(Dishes(ReadDayDishes(db(), 11, 0)), Dishes(byMeal));
    EXPECT_TRUE(ReadDayDishes(db(), 0, 2).empty());
}

TEST_F(PlanMenuListTest, ListLayoutsFollowTheGrouping) {
    EXPECT_EQ(DayDishListLayout(1)[1].caption, "Категория блюда");
    EXPECT_EQ(DayDishListLayout(1)[1].field, "tname");
    EXPECT_EQ(DayDishListLayout(2)[1].caption, "Прием пищи");
    EXPECT_EQ(DayDishListLayout(3)[1].field, "ename");
    EXPECT_EQ(DayDishListLayout(2).back().field, "p.id");
    ASSERT_EQ(PlanDayListLayout().size(), 3u);
    EXPECT_EQ(PlanDayListLayout()[1].caption, "День");

    const std::vector<PlanDayRow> days = ReadPlanDays(db(), 2);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].id, 12);
    EXPECT_EQ(days[1].name, "День 2");
    EXPECT_TRUE(ReadPlanDays(db(), 99).empty());
}

TEST_F(PlanMenuListTest, OutputsListHasOneColumnPerTypeOfEatersInUse) {
    Run({"update type_eating set status=0 where id=4"});
    const DishOutputsList list = BuildDishOutputsList(db(), 2, 2, 11);
    ASSERT_EQ(list.layout.size(), 7u);
    EXPECT_EQ(list.layout[4].caption, "1_5-3");
    EXPECT_EQ(list.layout[4].field, "out");
    EXPECT_EQ(list.layout[4].divisor, 14);
    EXPECT_EQ(list.layout[4].minTwips, 1000);
    EXPECT_EQ(list.layout[2].divisor, 4);
    EXPECT_EQ(list.layout.back().caption, "p.id");
    EXPECT_TRUE(list.outputsTemplate.contains("id_type_menu=2 group by"));

    // Without a type of eaters in use only the fixed and the key columns stay.
    Run({"update type_eating set status=0"});
    EXPECT_EQ(BuildDishOutputsList(db(), 2, 2, 11).layout.size(), 6u);
}

class CardPrintExpansionTest : public CalcTest {};

TEST_F(CardPrintExpansionTest, NestedCardsFollowDepthFirstAtTheirGramsAndACycleEnds) {
    AddRecipes();
    const QString sql = CardProductsForPrintSql(db(), 10, 12.5F);
    const QStringList parts = sql.split(QStringLiteral("union all "), Qt::SkipEmptyParts);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[0].contains("netto*12.5/100/koef") && parts[0].contains("id_card_recipes=10 "));
    // Соус at 50 g of 12.5, then its Основа at 40 g of that.
    EXPECT_TRUE(parts[1].contains("netto*6.25/100") && parts[1].contains("id_card_recipes=11 "));
    EXPECT_TRUE(parts[2].contains("netto*2.5/100") && parts[2].contains("id_card_recipes=12 "));
    EXPECT_TRUE(parts[2].endsWith(";"));

    // Two cards holding each other: each once.
    EXPECT_EQ(CardProductsForPrintSql(db(), 20, 100).count("union all "), 2);
}

TEST(PlanMenuListLine, StatusLineNamesTheSelectionOnlyForMultipleSelection) {
    EXPECT_EQ(ListRowStatusLine(3, 7, 1, false), "Строка: 3. Всего строк: 7. ");
    EXPECT_EQ(ListRowStatusLine(2, 5, 2, true), "Строка: 2. Всего строк: 5. Выделено строк: 2.");
}

TEST(PlanMenuPrintRouting, PrintQuestionAndMenuItemsChooseThePrintout) {
    struct Case {
        int status;
        int newSanpin;
        PrintBy by;
        PlanMenuPrintout expected;
    };
    const Case cases[] = {
        {1, 3, PrintBy::Dishes, {"План-меню по категориям блюд", 0}},
        {1, 0, PrintBy::Products, {"План-меню по категориям блюд", plan_print::kByProducts}},
        {2, 4, PrintBy::Dishes, {"План-меню по блюдам (по СанПиН)", 0}},
        {2, 0, PrintBy::Dishes, {"План-меню по блюдам", 0}},
        {2, 5, PrintBy::Dishes, {"План-меню по блюдам", 0}},
        {2, 1, PrintBy::Products, {"План-меню по продуктам (по СанПиН)", 0}},
        {2, 0, PrintBy::Products, {"План-меню по продуктам", 0}},
        // Any status but 1 prints by meals.
        {3, 0, PrintBy::Products, {"План-меню по продуктам", 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanMenuPrintoutFor(c.status, c.newSanpin, c.by), c.expected)
            << c.status << " " << c.newSanpin;
    }

    struct Item {
        const char* key;
        int newSanpin;
        PlanMenuPrintout expected;
    };
    const Item items[] = {
        {"keyPlan", 3, {"План-меню по блюдам (по СанПиН)", 0}},
        // Edition 4 prints the dishes in the older form, the products in the newer.
        {"keyPlan", 4, {"План-меню по блюдам", 0}},
        {"keypl", 4, {"План-меню по продуктам (по СанПиН)", 0}},
        {"keypl", 0, {"План-меню по продуктам", 0}},
        {"keyPlanCalcS", 0, {"План-меню по блюдам (по СанПиН)", plan_print::kWithCalculation}},
        {"keyplCalcS", 0, {"План-меню по продуктам (по СанПиН)", plan_print::kWithCalculation}},
        {"keyPlanCalc", 2, {"План-меню по блюдам (с калькуляцией)", 0}},
        {"keyplCalc", 2, {"План-меню по продуктам (с калькуляцией)", 0}},
        {"keyPrintPMP", 0, {"План-меню (планшет)", 0}},
        {"keyCard", 2, {"Технологические карты", 0}},
        {"keyCard", 4, {"Технологические карты", 1}},
        {"keyCard", 7, {"Технологические карты", 2}},
    };
    for (const Item& item : items) {
        EXPECT_EQ(PrintMenuItemPrintout(item.key, item.newSanpin), item.expected) << item.key;
    }
    EXPECT_FALSE(PrintMenuItemPrintout("keyCalc", 0).has_value());
    EXPECT_EQ(CalculationCardPrintout(false).argument, plan_print::kByEaterOutputs);
}

TEST(PlanMenuCommandRouting, KeysStartTheCommandOfTheView) {
    using C = PlanMenuCommand;
    struct Case {
        const char* key;
        C list;
        C tablet;
    };
    const Case cases[] = {
        {"keyEdit", C::ChangeRow, C::ChangeCell}, {"keyCopy", C::CopyRow, C::CopyCell},
        {"keyDel", C::DeleteRows, C::DeleteCell}, {"keyAdd", C::AddDish, C::AddDish},
        {"keyPaste", C::Paste, C::Paste},         {"keyFind", C::OpenTechCard, C::OpenTechCard},
        {"keyCopy1", C::CopyDay, C::CopyDay},     {"keyDelAll", C::DeleteWholeMenu, C::DeleteWholeMenu},
        {"keyTable", C::ShowList, C::ShowList},   {"keyMap", C::ShowTablet, C::ShowTablet},
        {"PrintV", C::Print, C::Print},           {"keyAnn", C::None, C::None},
        {"keydel", C::None, C::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanMenuButtonCommand(c.key, false), c.list) << c.key;
        EXPECT_EQ(PlanMenuButtonCommand(c.key, true), c.tablet) << c.key;
    }
    EXPECT_EQ(PlanMenuMenuItemCommand("keyAnn"), C::AnalyseNorms);
    EXPECT_EQ(PlanMenuMenuItemCommand("keyAnProd"), C::AnalyseProducts);
    EXPECT_EQ(PlanMenuMenuItemCommand("keyFind1"), C::FindDish);
    EXPECT_EQ(PlanMenuMenuItemCommand("keyCalc"), C::PrintItem);
    EXPECT_EQ(PlanMenuMenuItemCommand("HimSostav"), C::None);
    EXPECT_TRUE(ChangesPlanMenu(C::Paste));
    EXPECT_TRUE(ChangesPlanMenu(C::DeleteWholeMenu));
    EXPECT_FALSE(ChangesPlanMenu(C::Print));
    EXPECT_FALSE(ChangesPlanMenu(C::ShowTablet));
}

}  // namespace
