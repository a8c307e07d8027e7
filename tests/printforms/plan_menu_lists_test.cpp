#include <gtest/gtest.h>

#include <functional>

#include "printforms/form_frame.h"
#include "printforms/plan_menu_dish_list.h"
#include "printforms/plan_menu_product_list.h"
#include "printforms/plan_menu_tablet.h"
#include "tests/printforms/plan_menu_fixture.h"

namespace {

using sheet::CellEdge;
using sheet::CellRect;
using sheet::CellValue;

// Пюре costs 11.40 for the nursery's 150 g (potato 5.40, butter 6.00, carrot unpriced) and 15.20
// for the garden's 200 g; Суп 22.50 for the nursery and has no garden output.
TEST_F(PlanMenuFormsTest, DishListWithCalculationCostsEachTypesPortionsAndTotalsTheDays) {
    Run({"update card_recipes set [number]='5', numRec='101' where id=13"});
    sheet::Workbook book = PrintAndReadBack(kPlanMenuDishListWithCost, [](sheet::Workbook& b) {
        return FillPlanMenuDishList(db(), b, 1, DishGrouping::ByMeal, true,
                                    kPlanMenuDishListWithCost);
    });
    EXPECT_EQ(SavedFiles(),
              QStringList({"План-меню по блюдам (с калькуляцией) Основное.xlsx"}));
    ASSERT_EQ(book.sheetCount(), 1);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("План-меню «Основное»"));
    EXPECT_EQ(Texts(ws, 4, 9), QStringList({"День", "Прием пищи", "Блюдо", "Номер рецептуры",
                                            "Выход, г", "", "Стоимость, руб.", "", ""}));
    // The inactive type has no column.
    EXPECT_EQ(Texts(ws, 5, 9).mid(4), QStringList({"Ясли", "Сад", "Ясли", "Сад", ""}));
    EXPECT_EQ(ws.Cells(4, 5).MergeArea().rect(), (CellRect{4, 5, 4, 6}));
    EXPECT_EQ(ws.Cells(4, 7).MergeArea().rect(), (CellRect{4, 7, 4, 8}));
    const std::vector<QStringList> rows = {
        {"Понедельник", "Завтрак", "Пюре", "", "150,0", "200,0", "11,40", "15,20"},
        {"", "Обед", "Пюре", "", "150,0", "200,0", "11,40", "15,20"},
        {"", "", "Суп", "5 (101)", "250,0", "", "22,50", ""},
        {"", "", "Итого за день", "", "", "", "45,30", "30,40"},
        {"Вторник", "Завтрак", "Пюре", "", "150,0", "200,0", "11,40", "15,20"},
        {"", "", "Итого за день", "", "", "", "11,40", "15,20"},
        {"", "", "Итого за период", "", "", "", "56,70", "45,60"},
        {"", "", "В среднем за день", "", "", "", "28,35", "22,80"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Texts(ws, 6 + static_cast<int>(i), 8), rows[i]) << i;
    }
    EXPECT_EQ(ws.Cells(6, 5).value(), CellValue::Number(150));
    EXPECT_EQ(ws.Cells(13, 7).value(), CellValue::Number(28.35));
    EXPECT_TRUE(ws.Cells(9, 3).style().bold);
    EXPECT_FALSE(ws.Cells(8, 3).style().bold);
    EXPECT_EQ(ws.Cells(14, 3).text(), QString());
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 8}));
    EXPECT_EQ(Edge(ws, 13, 8, CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 13, 8, CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 7, 5, CellEdge::Right), sheet::BorderLine::Thin);
    // Both heading rows repeat on every page.
    ASSERT_TRUE(ws.pageSetup().repeatRows.has_value());
    EXPECT_EQ(ws.pageSetup().repeatRows->top, 4);
    EXPECT_EQ(ws.pageSetup().repeatRows->bottom, 5);
}

TEST_F(PlanMenuFormsTest, DishListByCategoriesGroupsByCategoryAndShowsADayWithoutDishes) {
    Run({"delete from type_meal", "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_meal (id, tname) values (2, 'Гарниры')",
         "update card_recipes set id_type_meal=2 where id=10",
         "update card_recipes set id_type_meal=1 where id=13",
         "insert into days (id, dname, id_type_menu) values (3, 'Среда', 1)"});
    sheet::Workbook book = PrintAndReadBack(kPlanMenuByCategories, [](sheet::Workbook& b) {
        return FillPlanMenuDishList(db(), b, 1, DishGrouping::ByCategory, false,
                                    kPlanMenuByCategories);
    });
    EXPECT_EQ(SavedFiles(), QStringList({"План-меню по категориям блюд Основное.xlsx"}));
    // Of the template's two layouts only the dishes list's is left.
    ASSERT_EQ(book.sheetCount(), 1);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(Texts(ws, 4, 7), QStringList({"День", "Категория блюда", "Блюдо",
                                            "Номер рецептуры", "Выход, г", "", ""}));
    const std::vector<QStringList> rows = {
        {"Понедельник", "Супы", "Суп", "", "250,0", ""},
        {"", "Гарниры", "Пюре", "", "150,0", "200,0"},
        {"", "", "Пюре", "", "150,0", "200,0"},
        {"Вторник", "Гарниры", "Пюре", "", "150,0", "200,0"},
        {"Среда", "", "", "", "", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Texts(ws, 6 + static_cast<int>(i), 6), rows[i]) << i;
    }
    EXPECT_EQ(ws.Cells(11, 1).text(), QString());
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 6}));
    EXPECT_EQ(Edge(ws, 10, 6, CellEdge::Bottom), sheet::BorderLine::Medium);
}

// An egg in the soup: 20 g brutto per 100 g, a unit "шт" of 40 g at 10 roubles a piece.
TEST_F(PlanMenuFormsTest, ProductListGivesBruttoInEachUnitPerDayWithPlanPricesAndCosts) {
    Run({"insert into ed_izmer (id, ename, koef) values (2, 'шт', 40)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (4, 'Яйцо', 2, 10)"});
    AddLine(13, 4, 0, 20, 16);
    sheet::Workbook book =
        PrintAndReadBack(kPlanMenuProductListWithCost, [](sheet::Workbook& b) {
            return FillPlanMenuProductList(db(), b, 1, true, kPlanMenuProductListWithCost);
        });
    EXPECT_EQ(SavedFiles(),
              QStringList({"План-меню по продуктам (с калькуляцией) Основное.xlsx"}));
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet nursery = book.Worksheets(1);
    const sheet::Worksheet garden = book.Worksheets(2);
    EXPECT_EQ(nursery.name(), QStringLiteral("Ясли"));
    EXPECT_EQ(garden.name(), QStringLiteral("Сад"));
    EXPECT_EQ(nursery.Cells(3, 1).text(),
              QStringLiteral("План-меню «Основное», возрастная категория: Ясли"));
    EXPECT_EQ(Texts(nursery, 4, 9),
              QStringList({"№", "Продукт", "Ед. изм.", "Понедельник", "Вторник", "Итого",
                           "Цена, руб.", "Стоимость, руб.", ""}));
    // Пюре at two meals and Суп on Monday; nested cards taken apart; by name.
    const std::vector<QStringList> nurseryRows = {
        {"1", "Картофель", "кг", "0,370", "0,060", "0,430", "90,00", "38,70"},
        {"2", "Масло", "кг", "0,015", "0,008", "0,022", "800,00", "18,00"},
        {"3", "Морковь", "кг", "0,030", "0,015", "0,045", "", ""},
        {"4", "Яйцо", "шт", "1,250", "", "1,250", "10,00", "12,50"},
        {"", "Итого", "", "", "", "", "", "69,20"},
    };
    for (std::size_t i = 0; i < nurseryRows.size(); ++i) {
        EXPECT_EQ(Texts(nursery, 5 + static_cast<int>(i), 8), nurseryRows[i]) << i;
    }
    // Half to even: 7.5 g and 22.5 g of butter.
    EXPECT_EQ(nursery.Cells(6, 5).value(), CellValue::Number(0.008));
    EXPECT_EQ(nursery.Cells(6, 6).value(), CellValue::Number(0.022));
    EXPECT_TRUE(nursery.Cells(9, 2).style().bold);
    EXPECT_EQ(nursery.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 8}));
    EXPECT_EQ(Edge(nursery, 9, 8, CellEdge::Bottom), sheet::BorderLine::Medium);
    // No soup for the garden, so no egg; its total matches the dishes list's period cost.
    EXPECT_EQ(Texts(garden, 5, 8),
              QStringList({"1", "Картофель", "кг", "0,160", "0,080", "0,240", "90,00", "21,60"}));
    EXPECT_EQ(Texts(garden, 8, 8).mid(1, 1), QStringList({"Итого"}));
    EXPECT_EQ(garden.Cells(8, 8).value(), CellValue::Number(45.6));
}

TEST_F(PlanMenuFormsTest, ProductListByCategoriesKeepsTheTemplatesProductsSheet) {
    sheet::Workbook book = PrintAndReadBack(kPlanMenuByCategories, [](sheet::Workbook& b) {
        return FillPlanMenuProductList(db(), b, 1, false, kPlanMenuByCategories);
    });
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.name(), QStringLiteral("Ясли"));
    EXPECT_EQ(ws.Cells(1, 1).text(),
              QStringLiteral("План-меню по категориям блюд (по продуктам)"));
    EXPECT_EQ(Texts(ws, 4, 7), QStringList({"№", "Продукт", "Ед. изм.", "Понедельник", "Вторник",
                                            "Итого", ""}));
    EXPECT_EQ(Texts(ws, 7, 7),
              QStringList({"3", "Морковь", "кг", "0,030", "0,015", "0,045", ""}));
    EXPECT_EQ(ws.Cells(8, 2).text(), QString());
    EXPECT_EQ(Edge(ws, 7, 6, CellEdge::Right), sheet::BorderLine::Medium);
}

TEST_F(PlanMenuFormsTest, AnEmptyPlanPrintsNoListAndNoTablet) {
    Run({"insert into type_menu (id, tname, status) values (2, 'Пустое', 2)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(4, 'Сад', 'Сад', -1, 2)",
         "insert into days (id, dname, id_type_menu) values (5, 'Понедельник', 2)"});
    const std::vector<std::pair<QString, std::function<FormFill(sheet::Workbook&)>>> printouts = {
        {kPlanMenuDishList,
         [](sheet::Workbook& b) {
             return FillPlanMenuDishList(db(), b, 2, DishGrouping::ByMeal, false,
                                         kPlanMenuDishList);
         }},
        {kPlanMenuProductList,
         [](sheet::Workbook& b) {
             return FillPlanMenuProductList(db(), b, 2, false, kPlanMenuProductList);
         }},
        {kPlanMenuTablet,
         [](sheet::Workbook& b) { return FillPlanMenuTablet(db(), b, 2, 4); }},
    };
    for (const auto& [caption, fill] : printouts) {
        InstallTemplate(caption);
        EXPECT_FALSE(PrintForm(caption, fill)) << caption.toStdString();
    }
    EXPECT_EQ(messages(), QStringList({kNoDataToPrint, kNoDataToPrint, kNoDataToPrint}));
    EXPECT_EQ(SavedFiles(), QStringList());
}

}  // namespace
