#include "analysis/plan_quantities.h"

#include "tests/analysis/analysis_fixture.h"

namespace {

class PlanQuantitiesTest : public AnalysisTest {
protected:
    // Menu type 1 of AddRecipes with one planned day (id 100) holding `card`.
    static void PlanOneDay(int card) {
        db().Execute(QStringLiteral("update type_eating set shname='Ясли' where id=1"));
        AddDays(1, 1, 100);
        AddPlan(100, card);
    }
    static double Plano(int product) {
        return Number(QStringLiteral("select sum(plano) as s from vremTablAnaliz where pid=%1")
                          .arg(product),
                      QStringLiteral("s"));
    }
};

// Card 10 (150 g for type 1): potato 30 g placed directly; card 11 at 50 g, which holds butter
// 10 g and card 12 at 40 g, which holds carrot 50 g. Comment and variant lines add nothing.
TEST_F(PlanQuantitiesTest, RoundsEachLevelOfNestedCards) {
    AddRecipes();
    PlanOneDay(10);
    AddPlanQuantities(db(), 1, 1, {});
    EXPECT_DOUBLE_EQ(Plano(1), 45);   // 30 × 150 / 100
    EXPECT_DOUBLE_EQ(Plano(2), 7.5);  // 0.1 × W 75
    EXPECT_DOUBLE_EQ(Plano(3), 15);   // 0.5 × W' (0.4 × 75)
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz")), 3);
    EXPECT_EQ(Value(QStringLiteral("select shname, dname, did from vremTablAnaliz where pid=3"),
                    QStringLiteral("dname"))
                  .toString(),
              QStringLiteral("День 1"));
}

// The product's own digits apply to netto / 100 before the nested card's weight: with whole
// units, 40 g in 100 g gives nothing and 80 g the whole weight; without a rule, 3 decimals.
TEST_F(PlanQuantitiesTest, NestedProductsRoundByTheirRuleFirst) {
    AddRecipes();
    AddProduct(4, QStringLiteral("Соль"), 1);
    AddProduct(5, QStringLiteral("Сахар"), 1);
    AddProduct(6, QStringLiteral("Перец"), jet::Value());
    AddCard(30, QStringLiteral("Гарнир"));
    AddCard(31, QStringLiteral("Смесь"));
    AddOutput(30, 1, 100);
    AddLine(30, 31, -1, 150, 150);  // W = 150
    AddLine(31, 4, 0, 40, 40);
    AddLine(31, 5, 0, 80, 80);
    AddLine(31, 6, 0, 0.1234, 0.1234);
    PlanOneDay(30);
    AddPlanQuantities(db(), 1, 1, {});
    EXPECT_DOUBLE_EQ(Plano(4), 0);
    EXPECT_DOUBLE_EQ(Plano(5), 150);
    EXPECT_NEAR(Plano(6), 0.15, 1e-6);  // round(0.001234, 3) × 150
}

TEST_F(PlanQuantitiesTest, LeavesOutOtherTypesDishesWithoutOutputAndCycles) {
    AddRecipes();
    AddEaterType(2, 1, QStringLiteral("Сад"), 0);  // not in use
    AddOutput(10, 2, 200);
    AddCard(40, QStringLiteral("Без выхода"));
    AddLine(40, 1, 0, 10, 10);
    AddOutput(20, 1, 100);
    PlanOneDay(10);
    AddPlan(100, 40);
    AddPlan(100, 20);
    AddPlanQuantities(db(), 1, 2, {});
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz")), 0);
    AddPlanQuantities(db(), 1, 1, {});
    // Card 20 holds potato 10 g and card 21 (butter 20 g), which holds card 20 again: the
    // inner 20 adds nothing.
    EXPECT_DOUBLE_EQ(Plano(1), 45 + 10);
    EXPECT_DOUBLE_EQ(Plano(2), 7.5 + 10);
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where pid=1")), 2);
}

// A nested card's lines meet every plan row of the dish, and equal lines stay apart.
TEST_F(PlanQuantitiesTest, NestedLinesMeetEveryPlanRow) {
    AddRecipes();
    AddLine(11, 2, 0, 10, 10);  // butter 10 g a second time in card 11
    AddDays(1, 2, 100);
    AddPlan(100, 10);
    AddPlan(101, 10);
    AddPlanQuantities(db(), 1, 1, {});
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where pid=2")), 4);
    EXPECT_DOUBLE_EQ(Plano(2), 4 * 7.5);
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where pid=3 and did=101")), 1);
}

TEST_F(PlanQuantitiesTest, DayFilterSelectsThePlanRows) {
    AddRecipes();
    AddDays(1, 3, 100);
    for (int day : {100, 101, 102}) {
        AddPlan(day, 10);
    }
    AddPlanQuantities(db(), 1, 1, QStringLiteral("(id_day =101 or id_day =102)"));
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where did=100")), 0);
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where did=101")), 3);
    EXPECT_EQ(Count(QStringLiteral("select * from vremTablAnaliz where did=102")), 3);
}

// A product reached twice through the same nested card of one dish on one day is one row; the
// dish's own lines carry plan dish 0, a nested card's the dish, without regard to outputs.
TEST_F(PlanQuantitiesTest, DishProductsAreDistinctPerProductDayCardAndDish) {
    AddRecipes();
    AddLine(10, 11, -1, 20, 20);  // card 11 a second time in card 10
    AddCard(50, QStringLiteral("Без выхода"));
    AddLine(50, 12, -1, 10, 10);
    AddDays(1, 2, 100);
    AddPlan(100, 10);
    AddPlan(100, 10, 2);
    AddPlan(101, 50);
    FillPlanDishProducts(db(), 1);
    const auto rows = [](const QString& where) {
        return Count(QStringLiteral("select * from VREMANPROD where ") + where);
    };
    EXPECT_EQ(rows(QStringLiteral("pid=1")), 1);
    EXPECT_EQ(rows(QStringLiteral("pid=1 and cid=10 and cidpr=0 and did=100")), 1);
    EXPECT_EQ(rows(QStringLiteral("pid=2 and cid=11 and cidpr=10 and did=100")), 1);
    EXPECT_EQ(rows(QStringLiteral("pid=2")), 1);
    EXPECT_EQ(rows(QStringLiteral("pid=3")), 2);
    EXPECT_EQ(rows(QStringLiteral("pid=3 and cid=12 and cidpr=50 and did=101")), 1);
}

}  // namespace
