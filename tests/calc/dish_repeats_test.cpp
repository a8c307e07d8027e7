#include "calc/dish_repeats.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Two menu types of ten days each whose day ids interleave: menu type 1 has the odd ids
// 1..19, menu type 2 the even ids 2..20. d(k) is day k of menu type 1.
class DishRepeatsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into type_menu (id, tname, status) values (1, 'Зимнее', 1)",
             "insert into type_menu (id, tname, status) values (2, 'Летнее', 1)",
             "insert into card_recipes (id, cname) values (7, 'Каша')",
             "insert into eating (id, ename) values (1, 'завтрак')",
             "insert into eating (id, ename) values (2, 'обед')"});
        for (int id = 1; id <= 20; ++id) {
            db().Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?,?,?)"),
                {id, QStringLiteral("День %1").arg((id + 1) / 2), id % 2 ? 1 : 2});
        }
    }

    static int d(int k) { return 2 * k - 1; }

    static int Plan(int day, int meal = 1) {
        db().Execute(QStringLiteral("insert into plan_menu (id_day, id_eating, id_card_recipes) "
                                    "values (?, ?, 7)"),
                     {day, meal});
        return Value(QStringLiteral("select max(id) as m from plan_menu"), QStringLiteral("m"))
            .toInt();
    }

    static bool RepeatsOn(int day, bool gapTest = false, std::int32_t leftOutRowId = 0,
                          bool needTwo = false) {
        return FindDishRepeats(db(), {.menuTypeId = 1,
                                      .cardId = 7,
                                      .dayId = day,
                                      .gapTest = gapTest,
                                      .leftOutRowId = leftOutRowId,
                                      .needTwo = needTwo});
    }
};

TEST_F(DishRepeatsTest, NeighboursWrapAroundTheCycle) {
    const struct {
        int day;
        NeighbourDaySet expected;  // before A, before B, after A, after B
    } cases[] = {
        {d(5), {d(3), d(4), d(7), d(6)}},  {d(1), {d(10), d(9), d(3), d(2)}},
        {d(2), {d(1), d(10), d(4), d(3)}}, {d(9), {d(7), d(8), d(10), d(1)}},
        {d(10), {d(8), d(9), d(2), d(1)}}, {0, {d(1), d(2), d(10), d(9)}},
    };
    for (const auto& c : cases) {
        const NeighbourDaySet found = NeighbourDays(db(), 1, c.day);
        EXPECT_EQ(found.BeforeDayA, c.expected.BeforeDayA) << c.day;
        EXPECT_EQ(found.BeforeDayB, c.expected.BeforeDayB) << c.day;
        EXPECT_EQ(found.AfterDayA, c.expected.AfterDayA) << c.day;
        EXPECT_EQ(found.AfterDayB, c.expected.AfterDayB) << c.day;
    }
    const NeighbourDaySet none = NeighbourDays(db(), 9, 3);
    EXPECT_EQ(none.BeforeDayA + none.AfterDayB, 0);
}

TEST_F(DishRepeatsTest, RepeatsCountPositionsInTheMenuTypesCycle) {
    Plan(d(3));
    Plan(d(10) + 1);  // the same dish in the other menu type never counts
    EXPECT_TRUE(RepeatsOn(d(5)));
    EXPECT_FALSE(RepeatsOn(d(6)));

    Run({"delete from plan_menu"});
    Plan(d(10));
    EXPECT_TRUE(RepeatsOn(d(1)));  // the ring joins the last day to the first
    Plan(d(1));
    EXPECT_FALSE(RepeatsOn(d(5), true));  // the gap test alone does not wrap

    Run({"delete from plan_menu"});
    Plan(d(4));
    Plan(d(6));  // ids 7 and 11 are two places apart
    EXPECT_TRUE(RepeatsOn(d(9), true));
    Run({"delete from plan_menu where id_day=" + QString::number(d(6))});
    Plan(d(7));
    EXPECT_FALSE(RepeatsOn(d(9) + 40, true));  // no such day: only the gap test decides
    Plan(d(7));
    EXPECT_TRUE(RepeatsOn(d(9) + 40, true));  // twice on one day
}

TEST_F(DishRepeatsTest, SameDayCountsLeaveOutTheEditedRowOnRequest) {
    const int row = Plan(d(5));
    EXPECT_FALSE(RepeatsOn(d(5), false, 0, true));
    EXPECT_TRUE(RepeatsOn(d(5), false, 0, false));
    EXPECT_FALSE(RepeatsOn(d(5), false, row, false));
    EXPECT_TRUE(RepeatsOn(d(5), false, 0, false));
}

TEST_F(DishRepeatsTest, DishOnTheDayIsRefusedUnlessItIsTheRowBeingEdited) {
    const int row = Plan(d(2), 2);
    const auto canAdd = [&](std::int32_t meal, int status, std::int32_t keptRow = 0) {
        return CanAddDishToPlanDay(db(), {.dayId = d(2),
                                          .cardId = 7,
                                          .mealId = meal,
                                          .menuTypeStatus = status,
                                          .keptRowId = keptRow});
    };
    EXPECT_TRUE(canAdd(1, 2));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_FALSE(canAdd(2, 2));
    EXPECT_FALSE(canAdd(1, 1));
    EXPECT_EQ(
        messages(),
        (QStringList{
            "Выполнение операции невозможно. Блюдо \"Каша\" для обеда в дне \"День 2\" уже "
            "добавлено.",
            "Выполнение операции невозможно. Блюдо \"Каша\"  в дне \"День 2\" уже добавлено."}));

    // The row being changed does not block itself; a copy of it (no kept row) does.
    EXPECT_TRUE(canAdd(2, 2, row));
    EXPECT_FALSE(canAdd(2, 2, 0));
}

// The row being changed is part of the question: a check that leaves it out does not compile,
// where it was read from whatever row another window had opened last.
template <typename T>
concept BuildsWithoutKeptRow = requires {
    T{.dayId = 1, .cardId = 2, .mealId = 3, .menuTypeStatus = 2};
};
template <typename T>
concept BuildsWithKeptRow = requires {
    T{.dayId = 1, .cardId = 2, .mealId = 3, .menuTypeStatus = 2, .keptRowId = 0};
};
static_assert(!BuildsWithoutKeptRow<PlanDayDish>);
static_assert(BuildsWithKeptRow<PlanDayDish>);

}  // namespace
