#include "calc/requirement_plan_cost.h"
#include "calc/work_queries.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Card 10 at 150 g: 60 g potato (91 per kg), 7.5 g butter (800), 15 g carrot (40).
class PlanCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        Run({"update products set plpris=91 where id=1"});
        StoreRoundingDigits(1);
    }
    static double Cost(bool seasonal) {
        const std::optional<double> cost =
            CalcRequirementPlanCost(db(), 10, 150, seasonal, QDate::currentDate());
        EXPECT_TRUE(cost.has_value());
        return cost.value_or(-1);
    }
};

TEST_F(PlanCostTest, LinesAndSumAreRoundedWithoutSeasonalLosses) {
    // 5.46 → 5.5, 6, 0.6
    EXPECT_NEAR(Cost(false), 12.1, 1e-5);
    Run({"update products set plpris=null where id=3"});
    EXPECT_NEAR(Cost(false), 11.5, 1e-5);
    // The seasonal request alone changes nothing while the institution counts no losses.
    EXPECT_NEAR(Cost(true), 11.5, 1e-5);

    Run({"insert into card_recipes (id, cname) values (30, 'Пусто')"});
    EXPECT_EQ(CalcRequirementPlanCost(db(), 30, 100, false, QDate::currentDate()), 0.0);
}

TEST_F(PlanCostTest, SeasonalLossesRaiseQuantitiesAndLeaveTheSumUnrounded) {
    const int otherMonth = (QDate::currentDate().month() - 1 + 6) % 12;
    Run({"insert into sezon (id_product, mes_n, mes_o, proz) values (1, " +
             QString::number(otherMonth) + ", " + QString::number(otherMonth) + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 11, 36)",
         "update INF set Sezonnost=-1"});
    // Potato 60 g becomes 75 g: 6.825 + 6 + 0.6. A loss counted on kilograms would have
    // rounded 0.075 kg to 0.08.
    EXPECT_NEAR(Cost(true), 13.425, 1e-4);
    EXPECT_NEAR(Cost(false), 12.1, 1e-5);
}

// Other calculations' saved queries survive; only the expansion is rebuilt.
TEST_F(PlanCostTest, OnlyTheExpansionQueryIsRebuilt) {
    CreateQuery(db(), QStringLiteral("ostatokStorDok"), QStringLiteral("select 1 as x"));
    Cost(false);
    EXPECT_TRUE(db().queryDefs().exists(QStringLiteral("ostatokStorDok")));
    EXPECT_EQ(Count("select * from cc2"), 3);
}

TEST_F(PlanCostTest, CardsNestingEachOtherCountEachCardOnce) {
    // Cards 20 and 21 nest each other: the repeated visit adds nothing, the cost still comes.
    const std::optional<double> loop =
        CalcRequirementPlanCost(db(), 20, 100, false, QDate::currentDate());
    ASSERT_TRUE(loop.has_value());
    // 10 g potato of card 20 at 91 per kg, 10 g butter of card 21 at 800.
    EXPECT_NEAR(*loop, 0.9 + 8, 1e-5);
}

}  // namespace
