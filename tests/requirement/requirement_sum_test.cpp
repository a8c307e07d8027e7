#include "calc/requirement_plan_cost.h"
#include "common/program_switches.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_cost.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// The day menu of RequirementTest (nested cards, several types of eaters, a dish at two meals,
// eggs in pieces) computed into a working copy and summed by planned product prices.
class RequirementSumTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        StoreRoundingDigits(2);
        Run({"update inf set VestSkl=0", "update day_menu set filtr=0",
             "update products set plpris=12.7 where id=4",
             "update products set plpris=71.3 where id=6"});
    }

    // The sum as costing the copy dish line by dish line and type by type gives it.
    static double LineByLineSum(std::int32_t copy) {
        jet::Recordset eaters = db().OpenRecordset(
            "select dmp.id_eating, dmp.id_card_recipe, qe.id_type_eating, qe.quantity from "
            "day_menu_point as dmp, quantity_eating as qe where qe.id_day_menu_point=dmp.id and "
            "dmp.id_day_menu=1");
        double total = 0;
        for (; !eaters.EOF_(); eaters.MoveNext()) {
            const jet::Value meal = eaters.value("id_eating");
            total += eaters.value("quantity").toDouble() *
                     CalcRequirementPlanCost(db(),
                                             {copy, true, eaters.value("id_card_recipe").toInt(),
                                              eaters.value("id_type_eating").toInt()},
                                             meal.isNull() ? 0 : meal.toInt());
        }
        return jet::RoundHalfEven(total, StoredRoundingDigits());
    }
};

TEST_F(RequirementSumTest, PlannedPricesGiveTheSumOfTheLineByLineCosts) {
    struct Case {
        const char* name;
        int grouping;  // type_menu.status
        std::vector<QString> change;
    };
    const std::vector<Case> cases = {
        {"by dish categories", 1, {}},
        {"by meals", 2, {}},
        // A line repeated, and one without a meal beside the meal's lines.
        {"repeated and meal-less lines", 2,
         {"insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, id_card, "
          "output, kol, kolv) select idm1, id_product, id_type_eating, id_eating, id_card, output, "
          "kol, kolv from menutr_point1 where id_card=10 and id_eating=1",
          "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, id_card, "
          "output, kol, kolv) select idm1, 3, id_type_eating, null, id_card, output, 33.3, 1 "
          "from menutr_point1 where id_card=13 and id_product=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"update type_menu set status=" + QString::number(c.grouping) + " where id=1"});
        ASSERT_TRUE(ComputeAndPublish(db(), true).done());
        for (const QString& sql : c.change) {
            Run({sql});
        }
        const RequirementCost sum = CalcRequirementSum(db(), 1, WorkingCopyId, 0);
        ASSERT_TRUE(sum.value) << sum.failure.toStdString();
        const double expected = LineByLineSum(WorkingCopyId);
        EXPECT_GT(expected, 0);
        EXPECT_DOUBLE_EQ(*sum.value, expected);
    }
}

}  // namespace
