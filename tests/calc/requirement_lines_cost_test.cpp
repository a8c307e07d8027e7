#include "calc/requirement_plan_cost.h"
#include "calc/requirement_receipt_cost.h"
#include "calc/work_queries.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Product and gross grams of the lines of card 10 at 150 g.
const std::pair<int, double> kCardLines[] = {{1, 60}, {2, 7.5}, {3, 15}};

// Card 10 at 150 g for type of eaters 1 expands into 60 g potato, 7.5 g butter and 15 g
// carrot. The working copy 5 and the stored requirement 5 hold the same lines until a test
// edits them.
class LinesCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        Run({"update products set plpris=91 where id=1"});
        StoreRoundingDigits(1);
        for (const auto& [product, grams] : kCardLines) {
            AddLine(product, grams, {});
        }
    }

    // A line of card 10, type of eaters 1, in both the working copy and the stored requirement.
    static void AddLine(int product, double grams, const jet::Value& meal) {
        for (const QString table : {"menutr_point1 (idm1", "menutr_point (idm"}) {
            db().Execute("insert into " + table +
                             ", id_product, id_type_eating, id_card, id_eating, output, kol) "
                             "values (5, ?, 1, 10, ?, 150, ?)",
                         {jet::Value(product), meal, jet::Value(grams)});
        }
    }
    static RequirementDishLines Lines(bool workingCopy) { return {5, workingCopy, 10, 1}; }

    static void AddReceipt(int id, int days, int status) {
        Run({"insert into receipt (id, rdate, status) values (" + QString::number(id) + ", " +
             Day(days) + ", " + QString::number(status) + ")"});
    }
    // A lot of `product` priced `cost` per kg.
    static void AddLot(int id, int product, double cost, int receipt, int store = 1) {
        db().Execute(
            QStringLiteral("insert into storage (id, id_product, id_ed_izmer, cost, "
                           "quantity, id_receipt, status, IDSS) values (?,?,1,?,10,?,0,?)"),
            {jet::Value(id), jet::Value(product), jet::Value(cost), jet::Value(receipt),
             jet::Value(store)});
    }
    static double CardReceiptCost() {
        return CalcRequirementReceiptCost(db(), 0, 10, 150, QDate::currentDate()).value_or(-1);
    }
};

TEST_F(LinesCostTest, UnchangedLinesCostWhatTheCardCosts) {
    AddReceipt(1, -3, -1);
    AddLot(1, 1, 100, 1);
    AddLot(2, 2, 800, 1);
    AddLot(3, 3, 40, 1);
    StoreRoundingDigits(2);
    const double card = CardReceiptCost();
    EXPECT_NEAR(card, 6 + 6 + 0.6, 1e-5);
    StoreRoundingDigits(1);
    const double planCard =
        CalcRequirementPlanCost(db(), 10, 150, false, QDate::currentDate()).value_or(-1);
    EXPECT_NEAR(planCard, 12.1, 1e-9);
    for (const bool workingCopy : {true, false}) {
        EXPECT_NEAR(CalcRequirementPlanCost(db(), Lines(workingCopy), 0), planCard, 1e-9);
    }
    StoreRoundingDigits(2);
    EXPECT_NEAR(CalcRequirementReceiptCost(db(), 0, Lines(false), QDate::currentDate()), card,
                1e-5);
}

// What the record card or the replacement writes into the lines: the card cannot see it.
TEST_F(LinesCostTest, EditedLinesAreWhatTheLinesModeCosts) {
    struct Case {
        const char* edit;
        double planned;
    };
    const Case cases[] = {
        {"update menutr_point1 set kol=80 where id_product=1", 7.3 + 6 + 0.6},
        // Carrot replaced by butter: 15 g at 800 per kg.
        {"update menutr_point1 set id_product=2 where id_product=3", 5.5 + 6 + 12},
        {"delete from menutr_point1 where id_product=2", 5.5 + 0.6},
        {"delete from menutr_point1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Run({"delete from menutr_point1",
             "insert into menutr_point1 (idm1, id_product, id_type_eating, id_card, output, kol) "
             "select idm, id_product, id_type_eating, id_card, output, kol from menutr_point",
             c.edit});
        EXPECT_NEAR(CalcRequirementPlanCost(db(), Lines(true), 0), c.planned, 1e-9);
        EXPECT_NEAR(
            CalcRequirementPlanCost(db(), 10, 150, false, QDate::currentDate()).value_or(-1), 12.1,
            1e-9);
    }
}

TEST_F(LinesCostTest, PlanCostTakesTheMealOfTheDishLine) {
    // Meal grouping: the dish at breakfast (1) at 150 g and at lunch (3) at 100 g.
    Run({"delete from menutr_point1"});
    for (const auto& [product, grams] : kCardLines) {
        AddLine(product, grams, jet::Value(1));
        AddLine(product, grams * 2 / 3, jet::Value(3));
    }
    CreateQuery(db(), QStringLiteral("ostatokStorDok"), QStringLiteral("select 1 as x"));
    EXPECT_NEAR(CalcRequirementPlanCost(db(), Lines(true), 1), 12.1, 1e-9);
    // 40 g potato 3.64, 5 g butter 4, 10 g carrot 0.4.
    EXPECT_NEAR(CalcRequirementPlanCost(db(), Lines(true), 3), 8, 1e-9);
    EXPECT_EQ(CalcRequirementPlanCost(db(), Lines(true), 2), 0);
    EXPECT_TRUE(db().queryDefs().exists(QStringLiteral("ostatokStorDok")));

    // Dish-category grouping keeps no meal: the dish served twice gives equal lines, one
    // portion's cost whichever dish line asks.
    Run({"delete from menutr_point1"});
    AddLine(1, 60, {});
    AddLine(1, 60, {});
    EXPECT_NEAR(CalcRequirementPlanCost(db(), Lines(true), 1), 5.5, 1e-9);
}

TEST_F(LinesCostTest, ReceiptCostCountsTheFirstMealReadAndTheLinesWithoutOne) {
    AddReceipt(1, -3, -1);
    AddLot(1, 1, 100, 1);
    AddLot(3, 3, 40, 1);
    Run({"delete from menutr_point"});
    AddLine(1, 40, jet::Value(3));
    AddLine(1, 60, jet::Value(1));
    AddLine(3, 15, {});
    // Carrot without a meal 0.6, potato at breakfast 6; the lunch line is left out.
    EXPECT_NEAR(CalcRequirementReceiptCost(db(), 0, Lines(false), QDate::currentDate()), 6.6, 1e-5);
}

// The last receipt price the lines are costed at: the latest priced counting lot up to the day,
// of the store asked; a product without one adds nothing, and a later lot without a price does
// not hide an earlier price.
TEST_F(LinesCostTest, LinesAreCostedAtTheLastReceiptPriceUpToTheDay) {
    AddReceipt(1, -10, -1);
    AddReceipt(2, -3, -1);
    AddReceipt(3, -1, 0);  // not approved
    AddLot(1, 1, 80, 1, 1);
    AddLot(2, 1, 90, 2, 2);
    AddLot(3, 1, 120, 2, 2);  // same day, higher price
    AddLot(4, 1, 500, 3, 1);
    AddLot(5, 2, 800, 1, 1);
    Run(
        {"insert into storage (id, id_product, id_ed_izmer, quantity, id_receipt, status, IDSS) "
         "values (6, 2, 1, 10, 2, 0, 1)"});  // butter's latest lot has no price
    StoreRoundingDigits(2);
    struct Case {
        int store;
        int days;
        double cost;
    };
    const Case cases[] = {
        {0, 0, 7.2 + 6},   // potato 0.12 per g; butter its older 0.8 per g; carrot no lot
        {1, 0, 4.8 + 6},   // store 1: potato's older lot
        {2, 0, 7.2},       // store 2 holds no butter
        {0, -5, 4.8 + 6},  // before receipt 2: the older lots of both
        {0, -20, 0},       // before every lot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.store << " " << c.days);
        EXPECT_NEAR(CalcRequirementReceiptCost(db(), c.store, Lines(false),
                                               QDate::currentDate().addDays(c.days)),
                    c.cost, 1e-5);
    }
}

}  // namespace
