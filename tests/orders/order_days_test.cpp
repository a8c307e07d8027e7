#include "orders/order_days.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Menu type 1 has days 41..50 without 45, menu type 2 one day 60.
class OrderDaysTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        for (int day = 41; day <= 50; ++day) {
            if (day != 45) {
                db().Execute("insert into days (id, dname, id_type_menu) values (?,?,1)",
                             {day, QStringLiteral("День %1").arg(day)});
            }
        }
        Run({"insert into days (id, dname, id_type_menu) values (60, 'Один', 2)"});
    }

    static void AddOrder(int id, const QString& date, int status, int menuType, int firstDay) {
        db().Execute("insert into orders (id, odate, status) values (?, " + date + ", ?)",
                     {id, status});
        db().Execute("insert into ZAKAZ (id_type_menu, id_day, id_orders) values (?,?,?)",
                     {menuType, firstDay, id});
    }
};

TEST_F(OrderDaysTest, DaysGoOnFromTheFirstDayByPosition) {
    struct Case {
        int first;
        int count;
        std::vector<std::int32_t> days;
    };
    const Case cases[] = {
        {44, 7, {44, 46, 47, 48, 49, 50, 41}},
        {49, 4, {49, 50, 41, 42}},
        {42, 1, {42}},
        {42, 0, {42}},  // below 1 counts as 1
        {45, 3, {}},    // not a day of the menu type
        {60, 2, {}},    // a day of another menu type
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderedDays(db(), 1, c.first, c.count), c.days) << c.first << " " << c.count;
    }
    EXPECT_EQ(OrderedDays(db(), 2, 60, 3), (std::vector<std::int32_t>{60, 60, 60}));
    EXPECT_EQ(OrderDayCondition({44, 46}), " pm.id_day = 44 or pm.id_day = 46");
}

TEST_F(OrderDaysTest, RecommendationFollowsTheLatestOrderOfTheMenuType) {
    EXPECT_EQ(RecommendFirstDay(db(), 1, 3).dayId, 0);
    // An order of another menu type does not count.
    AddOrder(1, Day(0), -1, 2, 60);
    EXPECT_EQ(RecommendFirstDay(db(), 1, 3).dayId, 0);

    struct Case {
        int lastFirstDay;
        int count;
        int recommended;
    };
    const Case cases[] = {{44, 3, 48}, {49, 3, 42}, {48, 3, 41}, {50, 1, 41}, {46, 0, 47}};
    int orderId = 10;
    for (const Case& c : cases) {
        // A draft dated later than the earlier cases' orders is the latest.
        ++orderId;
        AddOrder(orderId, Day(orderId), 0, 1, c.lastFirstDay);
        const DayRecommendation recommendation = RecommendFirstDay(db(), 1, c.count);
        EXPECT_EQ(recommendation.dayId, c.recommended) << c.lastFirstDay;
        EXPECT_EQ(recommendation.note,
                  QStringLiteral("Примечание: Последний заказ рассчитывался с День %1. "
                                 "Рекомендуем начать с День %2.")
                      .arg(c.lastFirstDay)
                      .arg(c.recommended));
    }
    // Of two orders on the latest date the higher id counts; a first day since deleted gives
    // no recommendation.
    AddOrder(31, Day(40), -1, 1, 47);
    AddOrder(30, Day(40), -1, 1, 42);
    EXPECT_EQ(RecommendFirstDay(db(), 1, 1).dayId, 48);
    Run({"delete from days where id=47"});
    const DayRecommendation gone = RecommendFirstDay(db(), 1, 1);
    EXPECT_EQ(gone.dayId, 0);
    EXPECT_TRUE(gone.note.isEmpty());
}

}  // namespace
