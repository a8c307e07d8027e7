#include "planmenu/summary_norms.h"

#include <gtest/gtest.h>

#include "tests/planmenu/tablet_fixture.h"

namespace {

// Menu type 2 (grouped by meal) has four planned days; only day 11 holds dishes: breakfast
// Каша 150 g (4.5 g protein, 3 g fat, 22.5 g carbohydrate, 150 kcal) and Чай 180 g (18 g
// carbohydrate, 72 kcal); lunch Суп 200 g (4 g, 2 g, 12 g, 100 kcal). Type "1.5-3" (3) has
// norms, "3-7" (4) none and no outputs.
class SummaryTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        for (int day = 11; day <= 14; ++day) {
            AddDay(day, QStringLiteral("День %1").arg(day - 10));
        }
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
    }

    static PlanMenuSummary Summary(SummaryScope scope, bool cost = false, bool vitamins = false,
                                   std::int32_t day = 11) {
        SummaryRequest request;
        request.menuTypeId = 2;
        request.listsHaveRows = true;
        request.dayId = day;
        request.groupId = 1;
        request.groupName = QStringLiteral("Завтрак");
        request.scope = scope;
        request.costShown = cost;
        request.vitaminsShown = vitamins;
        return CalcPlanMenuSummary(db(), request);
    }
    // Caption and the two type columns of every line.
    static QStringList Lines(const PlanMenuSummary& summary) {
        QStringList lines;
        for (const TabletStatsRow& row : summary.rows) {
            lines << row.cells[1].text + " | " + row.cells[2].text + " | " + row.cells[3].text;
        }
        return lines;
    }
};

TEST_F(SummaryTest, WholePeriodTotalsAndAveragesOverEveryPlannedDay) {
    const PlanMenuSummary summary = Summary(SummaryScope::WholeMenu);
    ASSERT_EQ(summary.layout.size(), 4u);
    EXPECT_EQ(summary.layout[2].caption, "1.5-3");
    EXPECT_EQ(summary.layout[3].caption, "3-7");
    EXPECT_EQ(summary.dayCaption, "День 1");
    EXPECT_EQ(summary.groupCaption, "Завтрак");
    EXPECT_EQ(Lines(summary),
              QStringList({"В целом: |  | ", "Белки, г | 8,5 | ", "Жиры, г | 5 | ",
                           "Углеводы, г | 52,5 | ", "Калории, ккал | 322 | ",
                           "Стоимость по факт.(по плановым)ценам|чел,руб. |  | ",
                           "Суммарный объем блюд, г | 530 | ",
                           "В среднем: | Факт(норма) | ", "Белки, г | 2,125 (40) | ",
                           "Жиры, г | 1,25 (45) | ", "Углеводы, г | 13,125 (180) | ",
                           "Калории, ккал | 80,5 (1300) | ",
                           "Стоимость по факт.(по плановым)ценам|чел, руб. |  | ",
                           "Суммарный объем блюд | 132 | "}));
    EXPECT_TRUE(summary.rows[0].cells[1].bold);
    EXPECT_TRUE(summary.rows[7].cells[1].bold);
    EXPECT_TRUE(summary.rows[7].cells[2].bold);
}

TEST_F(SummaryTest, DayAndMealWithNormsAndCosts) {
    Run({"update fnorms set nfat = null", "insert into sobblud (id_type_eating, id_eating, "
                                          "objemMin, objemMax, status) values (3, 1, 300, 400, "
                                          "true)"});
    PlanMenuSummary summary = Summary(SummaryScope::Day, true);
    EXPECT_EQ(Lines(summary),
              QStringList({" | Факт(норма) | ", "Белки, г | 8,5 (40) | ", "Жиры, г | 5 | ",
                           "Углеводы, г | 52,5 (180) | ", "Калории, ккал | 322 (1300) | ",
                           "Стоимость по факт.(по плановым)ценам|чел, руб. | 0,00(0,00) | ",
                           "Суммарный объем блюд, г | 530 | "}));
    EXPECT_FALSE(summary.rows[0].cells[1].bold);
    summary = Summary(SummaryScope::Group);
    EXPECT_EQ(summary.rows[6].cells[2].text, "330 (300 - 400)");
    EXPECT_EQ(summary.rows[1].cells[2].text, "4,5 (40)");
}

TEST_F(SummaryTest, VitaminsByIdWithTheirNorms) {
    Run({"insert into vitamin (id, shname, ispCard) values (1, 'C', true)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol) values (30, 1, 10)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 1, 40)"});
    PlanMenuSummary summary = Summary(SummaryScope::WholeMenu, false, true);
    ASSERT_EQ(summary.rows.size(), 16u);
    EXPECT_EQ(summary.rows[5].cells[1].text, "C, мг");
    EXPECT_EQ(summary.rows[5].cells[2].text, "15");
    EXPECT_EQ(summary.rows[13].cells[2].text, "3,75(40)");
    // The day counts dishes without vitamin lines too; the lunch alone has none: "0".
    Run({"update plan_menu set id_day = 12 where id = 103"});
    summary = Summary(SummaryScope::Day, false, true, 12);
    EXPECT_EQ(summary.rows[5].cells[2].text, "0(40)");
}

TEST_F(SummaryTest, HiddenWithoutDishesOrTypesOfEaters) {
    EXPECT_FALSE(Summary(SummaryScope::Day, false, false, 12).shown);
    SummaryRequest request;
    EXPECT_TRUE(CalcPlanMenuSummary(db(), request).shown);  // the lists are empty
    EXPECT_TRUE(CalcPlanMenuSummary(db(), request).layout.empty());
    Run({"update type_eating set status = 0"});
    EXPECT_FALSE(Summary(SummaryScope::WholeMenu).shown);
}

}  // namespace
