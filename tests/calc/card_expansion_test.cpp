#include <map>

#include "calc/card_expansion.h"
#include "platform/jet/querydefs.h"
#include "tests/calc/calc_fixture.h"
#include "tests/platform/jet/error_number.h"

namespace {

class CardExpansionTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
    }

    // Sum of `field` per product over the saved query cc.
    static std::map<int, double> SumsOfCc(const QString& idField, const QString& field) {
        std::map<int, double> sums;
        jet::Recordset rows = db().OpenRecordset(QStringLiteral("select * from cc"));
        for (; !rows.EOF_(); rows.MoveNext()) {
            sums[rows.value(idField).toInt()] += rows.value(field).toDouble();
        }
        return sums;
    }
};

TEST_F(CardExpansionTest, OneCardFamilyScalesNestedCardsTwoLevelsDown) {
    const QString sql = CardProductsSql(db(), 10, 1, 20);
    // Potato 40 g × 150/100 = 60 g; card 11 receives 75 g per portion, 1500 g for all;
    // butter 10 % of 75 = 7.5 g; card 12 receives 40 % of 75 = 30 g; carrot 50 % of 30 = 15 g.
    struct Expected {
        int product;
        double w, w1;
    };
    const std::map<int, Expected> expected{
        {1, {1, 60, 1.2}}, {2, {2, 7.5, 0.15}}, {3, {3, 15, 0.3}}};
    jet::Recordset rows = db().OpenRecordset(sql);
    int seen = 0;
    for (; !rows.EOF_(); rows.MoveNext(), ++seen) {
        const Expected& e = expected.at(rows.value(QStringLiteral("id")).toInt());
        EXPECT_NEAR(rows.value(QStringLiteral("ww")).toDouble(), e.w, 1e-4) << e.product;
        EXPECT_NEAR(rows.value(QStringLiteral("ww1")).toDouble(), e.w1, 1e-6) << e.product;
    }
    EXPECT_EQ(seen, 3);  // comment and variant lines never count
}

TEST_F(CardExpansionTest, CycleOfNestedCardsEndsAndCountsTheRepeatedCardAsNothing) {
    AddLine(10, 20, -1, 100, 100);
    Run({"insert into output (id_card_recipe, id_type_eating, output1) values (20, 1, 100)"});
    CardProductsSql(db(), 20, 1, 1);
    // Card 20: potato 10 g; card 21 at 50 g: butter 10 g; card 20 again is the cycle.
    EXPECT_EQ(SumsOfCc(QStringLiteral("id"), QStringLiteral("w")),
              (std::map<int, double>{{1, 10}, {2, 10}}));

    ExpansionBudget budget;
    const std::optional<QString> text = ExpandNestedCard(db(), 21, 100, 20, budget);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->count(QStringLiteral("union all")), 1);
    EXPECT_EQ(budget.visits, 2);  // the visit back to card 20 adds nothing
}

TEST_F(CardExpansionTest, CostSideExpansionWritesDecimalPointAndKeepsItsBudget) {
    ExpansionBudget budget;
    const QString text = ExpandNestedCard(db(), 11, 12.5, 10, budget).value();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("union all SELECT iscard,r.id,r.id_product,round(r.brutto*12.5/100,2)")));
    EXPECT_EQ(budget.visits, 2);  // card 11 and its nested card 12
    // netto of card 12's line in card 11 is 40 % of 12.5 = 5, written as the next multiplier
    EXPECT_TRUE(text.contains(QStringLiteral("round(r.brutto*5/100,2)")));

    // The visit that reaches the budget still appends; the next one is refused and reported.
    ExpansionBudget nearlySpent{kExpansionVisitBudget - 1, false};
    const std::optional<QString> last = ExpandNestedCard(db(), 11, 100, 10, nearlySpent);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->count(QStringLiteral("union all")), 1);
    EXPECT_TRUE(nearlySpent.exceeded);
    EXPECT_FALSE(ExpandNestedCard(db(), 12, 100, 10, nearlySpent).has_value());
}

TEST_F(CardExpansionTest, PlanMenuFamilyMarksNestedMembersWithTypeAndConsumers) {
    Run({"insert into days (id, dname, id_type_menu) values (5, 'День 1', 1)",
         "insert into plan_menu (id_day, id_card_recipes) values (5, 10)",
         "insert into plan_menu (id_day, id_card_recipes) values (5, 10)"});
    PlanMenuProductsSql(db(), QStringLiteral(" pm.id_day = 5"), 1, 25, 1);
    EXPECT_TRUE(db().queryDefs()
                    .sql(QStringLiteral("cc"))
                    .contains(QStringLiteral("/100,\"1\",id_card_recipes,25,null")));
    // The dish planned twice counts twice.
    EXPECT_EQ(SumsOfCc(QStringLiteral("id"), QStringLiteral("kol1")),
              (std::map<int, double>{{1, 120}, {2, 15}, {3, 30}}));
}

// A nested card whose lines cannot be read fails the expansion instead of leaving it out.
TEST_F(CardExpansionTest, AFailingNestedQueryReachesTheCaller) {
    Run({"drop table card_recipes"});
    ExpansionBudget budget;
    EXPECT_EQ(ErrorNumberOf([&] { ExpandNestedCard(db(), 11, 100, 10, budget); }),
              jet::kTableNotFound);
}

TEST_F(CardExpansionTest, DayMenuFamilyTakesTheEaterCountOfEachLine) {
    Run({"insert into day_menu_point (id, id_card_recipe, id_day_menu) values (7, 10, 3)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
         "values (7, 1, 12)"});
    DayMenuProductsSql(db(), 3, 1);
    EXPECT_EQ(SumsOfCc(QStringLiteral("id"), QStringLiteral("kol1N")),
              (std::map<int, double>{{1, 45}, {2, 7.5}, {3, 15}}));
    jet::Recordset rows = db().OpenRecordset(QStringLiteral("select * from cc where id=3"));
    EXPECT_EQ(rows.value(QStringLiteral("quantity")).toString(), QStringLiteral("12"));

    // No eaters: the query selects nothing.
    Run({"update quantity_eating set quantity=0"});
    DayMenuProductsSql(db(), 3, 1);
    EXPECT_EQ(Count(QStringLiteral("select * from cc")), 0);
}

TEST_F(CardExpansionTest, UnionOfThousandsOfNestedMembersIsSummed) {
    Run({"insert into card_recipes (id, cname) values (30, 'Ассорти')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (30, 1, 100)"});
    db().BeginTrans();
    for (int i = 0; i < 2500; ++i) {
        AddLine(30, 12, -1, 2, 2);
    }
    db().CommitTrans();
    const QString sql = CardProductsSql(db(), 30, 1, 1);
    EXPECT_EQ(db().queryDefs().sql(QStringLiteral("cc")).count(QStringLiteral("union all")), 2500);
    // Each use passes 2 g to card 12, whose carrot is half of it.
    EXPECT_NEAR(LookupValue(db(), sql, QStringLiteral("ww")).toDouble(), 2500.0, 1e-3);
}

}  // namespace
