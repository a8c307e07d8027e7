#include "analysis/product_dishes.h"

#include "analysis/plan_quantities.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

using ProductDishesTest = AnalysisTest;

TEST_F(ProductDishesTest, ListsProductsAndTheDishesTheyComeThrough) {
    AddMenuType(1);
    AddDays(1, 2, 100);
    AddProduct(1, QStringLiteral("Морковь"));
    AddProduct(2, QStringLiteral("Морковь"));  // the same name under another id
    AddCard(10, QStringLiteral("Суп"), 5, QStringLiteral("12"));
    AddCard(11, QStringLiteral("Пюре"), 3);
    AddCard(12, QStringLiteral("Соус"));
    AddLine(10, 1, 0, 10, 10);
    AddLine(11, 12, -1, 20, 20);
    AddLine(12, 1, 0, 30, 30);
    AddLine(12, 2, 0, 30, 30);
    AddPlan(100, 11);
    AddPlan(101, 10);
    FillPlanDishProducts(db(), 1);

    AnalysisRows products = DishProductRows(db());
    EXPECT_EQ(Column(products, 2), (QStringList{"1", "2"}));
    MarkChosenProduct(products, 1);
    EXPECT_EQ(products[0].cells[1].colour, CellColour::Red);
    EXPECT_TRUE(products[0].cells[2].bold);
    EXPECT_FALSE(products[1].cells[1].bold);

    const AnalysisRows dishes = ProductDishRows(db(), 1);
    ASSERT_EQ(dishes.size(), 2U);
    EXPECT_EQ(Texts(dishes[0]), (QStringList{"День 1", "3 Пюре", "Соус", "100", "11", "12"}));
    EXPECT_EQ(Texts(dishes[1]), (QStringList{"День 2", "5/12 Суп", " ", "101", "0", "10"}));
    EXPECT_TRUE(ProductDishRows(db(), 99).empty());
}

// Names sort alphabetically without regard to letter case, then by id; a product reached only
// through a nested card is listed too.
TEST_F(ProductDishesTest, ListsProductsAlphabetically) {
    AddMenuType(1);
    AddDays(1, 1, 100);
    AddProduct(1, QStringLiteral("Морковь"));
    AddProduct(2, QStringLiteral("абрикос"));
    AddProduct(3, QStringLiteral("Банан"));
    AddProduct(4, QStringLiteral("банан"));
    AddCard(10, QStringLiteral("Суп"));
    AddCard(11, QStringLiteral("Соус"));
    for (int product : {4, 1, 3}) {
        AddLine(10, product, 0, 10, 10);
    }
    AddLine(10, 11, -1, 20, 20);
    AddLine(11, 2, 0, 30, 30);
    AddPlan(100, 10);
    FillPlanDishProducts(db(), 1);
    EXPECT_EQ(Column(DishProductRows(db()), 1),
              (QStringList{"абрикос", "Банан", "банан", "Морковь"}));
}

}  // namespace
