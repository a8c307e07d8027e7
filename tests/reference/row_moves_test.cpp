/*
 * Runs SwapMeals and SwapPlanDayNames against a working database and reads the tables back. The
 * setup stores three meals and rows that point at them in plan_menu, day_menu_point, norms_point
 * and rasps_call. A meal swap has to rewrite those references together with the names, whereas a
 * plan day swap exchanges the names alone.
 */
#include <gtest/gtest.h>

#include "reference/row_moves.h"
#include "tests/reference/reference_fixture.h"

namespace {

class RowMovesTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        Run({"delete from eating", "delete from rasps_call",
             "insert into eating (id, ename) values (3, 'Завтрак')",
             "insert into eating (id, ename) values (4, 'Обед')",
             "insert into eating (id, ename) values (5, 'Ужин')",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) values (1, 1, 3, 10)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) values (2, 1, 4, 11)",
             "insert into plan_menu (id, id_day, id_eating, id_card_recipes) values (3, 1, 5, 12)",
             "insert into day_menu_point (id, id_day_menu, id_eating, id_card_recipe) "
             "values (1, 1, 4, 11)",
             "insert into norms_point (id_norms, id_eating, kol) values (1, 3, 2)",
             "insert into rasps_call (id_eating, status, proz1) values (4, 0, 35)"});
    }
    // `where` must find the row by a column the swap leaves alone, such as its own id or proz1,
    // since id_eating is the value being moved.
    static QString MealOf(const QString& table, const QString& where) {
        return Value("select * from " + table + " where " + where, "id_eating").toString();
    }
};

TEST_F(RowMovesTest, MealMoveSwapsNamesAndEveryReference) {
    SwapMeals(db(), 4, 3);
    EXPECT_EQ(Value("select * from eating where id=3", "ename").toString(), "Обед");
    EXPECT_EQ(Value("select * from eating where id=4", "ename").toString(), "Завтрак");
    // Breakfast went from id 3 to 4, so its plan row follows to 4; row 3 holds meal 5, which takes
    // no part, and stays.
    EXPECT_EQ(MealOf("plan_menu", "id=1"), "4");
    EXPECT_EQ(MealOf("plan_menu", "id=2"), "3");
    EXPECT_EQ(MealOf("plan_menu", "id=3"), "5");
    EXPECT_EQ(MealOf("day_menu_point", "id=1"), "3");
    // Norms and energy shares stay with the meal's name as well.
    EXPECT_EQ(MealOf("norms_point", "id_norms=1"), "4");
    EXPECT_EQ(MealOf("rasps_call", "proz1=35"), "3");
    EXPECT_FALSE(db().tableDefs().exists(QStringLiteral("strelk")));
}

TEST_F(RowMovesTest, AFailedMealMoveChangesNothing) {
    // With idso as its one column, sobblud makes the swap throw; names and plan rows must then
    // read as before, so a swap is all or nothing.
    Run({"drop table sobblud", "create table sobblud (idso integer)"});
    EXPECT_THROW(SwapMeals(db(), 3, 4), jet::Error);
    EXPECT_EQ(Value("select * from eating where id=3", "ename").toString(), "Завтрак");
    EXPECT_EQ(MealOf("plan_menu", "id=1"), "3");
}

TEST_F(RowMovesTest, PlanDayMoveSwapsOnlyTheNames) {
    Run({"insert into days (id, dname, id_type_menu) values (1, 'День 1', 1)",
         "insert into days (id, dname, id_type_menu) values (2, 'День 2', 1)"});
    SwapPlanDayNames(db(), 1, 2);
    EXPECT_EQ(Value("select * from days where id=1", "dname").toString(), "День 2");
    EXPECT_EQ(Value("select * from days where id=2", "dname").toString(), "День 1");
    // Plan row 1 keeps id_day 1 and so now belongs to the day called 'День 2': unlike a meal's
    // rows, the menu does not travel with the name.
    EXPECT_EQ(Value("select * from plan_menu where id=1", "id_day").toString(), "1");
}

}  // namespace
