#include "calc/plan_menu_cost.h"
#include "calc/card_expansion.h"
#include "tests/calc/calc_fixture.h"
#include "tests/platform/jet/error_number.h"

namespace {

// Card 10 planned on day 5 (meal 1, dish category 2) of menu type 1: per portion of 150 g,
// potato 60 g, butter 7.5 g (nested card 11) and carrot 15 g (card 12 inside card 11).
// Potato last delivered at 80 per kg, planned at 90; butter's latest lots at 700 and 800 per
// kg (an older one at 1000 and a future one at 2000 ignored), planned at 800; carrot never
// delivered, planned at 40.
class PlanMenuCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        Run({"insert into days (id, dname, id_type_menu) values (5, 'День 1', 1)",
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (5, 1, 10, 2)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-30) + ", -1)",
             "insert into receipt (id, rdate, status) values (2, " + Day(-2) + ", -1)",
             "insert into receipt (id, rdate, status) values (3, " + Day(2) + ", -1)",
             "insert into receipt (id, rdate, status) values (4, " + Day(-1) + ", 0)"});
        AddLot(1, 80, 2);
        AddLot(2, 1000, 1);
        AddLot(2, 700, 2);
        AddLot(2, 800, 2);
        AddLot(2, 2000, 3);
        AddLot(2, 3000, 4);  // unapproved receipt
    }

    static void AddLot(int product, double cost, int receipt) {
        db().Execute(QStringLiteral("insert into storage (id_product, quantity, cost, id_ed_izmer, "
                                    "id_receipt, status, IDSS) values (?, 1, ?, 1, ?, 0, 1)"),
                     {product, cost, receipt});
    }
};

TEST_F(PlanMenuCostTest, EveryScopeCostsTheSameSingleDishByDeliveryAndPlanPrices) {
    const struct {
        int owner, scope;
        std::int32_t group;
        double cost;
        double plan;
    } cases[] = {
        {1, 1, 0, 10.8, 12.0}, {5, 2, 0, 10.8, 12.0}, {5, 3, 1, 10.8, 12.0},
        {5, 3, 2, 10.8, 12.0}, {5, 3, 9, 0.0, 0.0},   {5, 4, 1, 10.8, 12.0},
    };
    for (const auto& c : cases) {
        const std::optional<PlanMenuCost> cost =
            CalcPlanMenuCost(db(), c.owner, 1, c.scope, c.group, false, 10);
        ASSERT_TRUE(cost.has_value());
        EXPECT_NEAR(cost->actual, c.cost, 1e-5) << c.scope << " " << c.group;
        EXPECT_NEAR(cost->planned, c.plan, 1e-9) << c.scope << " " << c.group;
    }
    // A dish planned in two meals of the day counts twice.
    Run(
        {"insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
         "values (5, 3, 10, 4)"});
    const PlanMenuCost twice = CalcPlanMenuCost(db(), 5, 1, 2, 0, true, 0).value();
    EXPECT_NEAR(twice.actual, 21.6, 1e-9);
    EXPECT_NEAR(twice.planned, 24.0, 1e-9);
}

// A later delivery line without a price is no price: the last priced one stands.
TEST_F(PlanMenuCostTest, ALaterLotWithoutAPriceKeepsTheLastPrice) {
    Run({"insert into receipt (id, rdate, status) values (5, " + Day(-1) + ", -1)",
         "insert into storage (id_product, quantity, id_ed_izmer, id_receipt, status, IDSS) "
         "values (1, 1, 1, 5, 0, 1)"});
    EXPECT_NEAR(CalcPlanMenuCost(db(), 1, 1, 1, 0, false, 10).value().actual, 10.8, 1e-5);
}

TEST_F(PlanMenuCostTest, SeasonalLossRaisesQuantitiesForToday) {
    const int month = QDate::currentDate().month() - 1;
    Run({"update inf set Sezonnost=-1",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (1, 1, " +
             QString::number((month + 6) % 12) + ", 28, " + QString::number((month + 6) % 12) +
             ", 20)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (1, 1, " +
             QString::number(month) + ", 28, " + QString::number(month) + ", 40)"});
    // Potato 60 g written for a loss of 20 % is 80 g at today's 40 %.
    const PlanMenuCost raised = CalcPlanMenuCost(db(), 1, 1, 1, 0, false, 0).value();
    EXPECT_NEAR(raised.actual, 12.4, 1e-9);
    EXPECT_NEAR(raised.planned, 13.8, 1e-9);
}

TEST_F(PlanMenuCostTest, ExhaustedVisitBudgetIsReportedInsteadOfACost) {
    Run({"insert into card_recipes (id, cname) values (40, 'Много')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (40, 1, 100)",
         "insert into days (id, dname, id_type_menu) values (6, 'День 2', 1)",
         "insert into plan_menu (id_day, id_card_recipes) values (6, 40)"});
    db().BeginTrans();
    for (int i = 0; i < kExpansionVisitBudget + 1; ++i) {
        AddLine(40, 12, -1, 1, 1);
    }
    db().CommitTrans();
    EXPECT_FALSE(CalcPlanMenuCost(db(), 6, 1, 2, 0, false, 0).has_value());
}

// A pricing query that cannot run is the caller's to hear of, never a cost of 0.
TEST_F(PlanMenuCostTest, AFailingPricingQueryReachesTheCaller) {
    Run({"drop table receipt"});
    EXPECT_EQ(ErrorNumberOf([&] { CalcPlanMenuCost(db(), 5, 1, 2, 0, false, 0); }),
              jet::kTableNotFound);
}

}  // namespace
