#include "planmenu/tablet_model.h"

#include <gtest/gtest.h>

#include "common/figure_text.h"
#include "planmenu/tablet_numbers.h"
#include "platform/jet/querydefs.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

class TabletModelTest : public TabletTest {
protected:
    static TabletModel Build(int eaterType = 3) { return BuildTabletModel(db(), 2, eaterType); }
};

TEST_F(TabletModelTest, MenuTypeWithoutDaysIsOneCell) {
    const TabletModel model = Build();
    EXPECT_EQ(model.rowCount, 1);
    EXPECT_EQ(model.columnCount, 1);
    EXPECT_EQ(TabletCellIdsAt(model, 2, 1), TabletCellIds{});
}

TEST_F(TabletModelTest, DaysWithoutDishesHaveCaptionsAndOneEmptyRow) {
    AddDay(11, "День 1");
    AddDay(12, "День 2");
    const TabletModel model = Build();
    EXPECT_EQ(model.rowCount, 2);
    EXPECT_EQ(model.columnCount, 7);
    EXPECT_EQ(model.cell(0, 1).text, "День 1");
    EXPECT_EQ(model.cell(0, 4).text, "День 2");
    EXPECT_EQ(model.cell(0, 4).columnSpan, 2);
    EXPECT_EQ(model.columnWidths[3], 0);
    EXPECT_EQ(model.columnWidths[5], kTabletOutputColumnTwips);
    EXPECT_EQ(TabletCellIdsAt(model, 1, 5), (TabletCellIds{0, 0, 12, 0}));
    EXPECT_EQ(TabletCellIdsAt(model, 0, 6), TabletCellIds{});  // the hidden separator
}

// Day 11 has three breakfast dishes, day 12 one; both days get three dish places.
TEST_F(TabletModelTest, MealsTakeTheMostDishesOfAnyDay) {
    AddDay(11, "День 1");
    AddDay(12, "День 2");
    Plan(101, 11, 1, 30);
    Plan(102, 11, 1, 31);
    Plan(103, 11, 1, 32);
    Plan(104, 12, 1, 32);
    Plan(105, 12, 2, 31);
    const TabletModel model = Build();
    // Breakfast: caption 1, dishes 2/4/6 with hidden 3/5/7, volume 8, energy 9; lunch from 10.
    EXPECT_EQ(model.rowCount, 1 + 9 + 5);
    EXPECT_EQ(model.cell(1, 1).text, "Завтрак");
    EXPECT_TRUE(model.cell(1, 1).bold);
    EXPECT_EQ(model.cell(2, 1).text, "Каша - 1 (12)");
    EXPECT_EQ(model.cell(4, 1).text, "Суп - 2");
    EXPECT_EQ(model.cell(2, 0).text, "1");
    EXPECT_EQ(model.cell(2, 2).text, "150");
    EXPECT_EQ(model.rowHeights[2], 480);
    EXPECT_EQ(model.rowHeights[3], 0);
    EXPECT_EQ(model.rowHeights[1], 240);
    EXPECT_EQ(model.cell(2, 4).text, "Чай - 3");
    EXPECT_TRUE(model.cell(4, 4).text.isEmpty());
    EXPECT_TRUE(model.cellKey(4, 4).isEmpty());
    EXPECT_EQ(model.cell(10, 4).text, "Обед");
    EXPECT_EQ(model.cell(11, 4).text, "Суп - 2");

    EXPECT_EQ(TabletCellIdsAt(model, 4, 2), (TabletCellIds{31, 1, 11, 102}));
    EXPECT_EQ(TabletCellIdsAt(model, 1, 4), (TabletCellIds{0, 1, 12, 0}));  // meal caption
    EXPECT_EQ(TabletCellIdsAt(model, 6, 4), (TabletCellIds{0, 1, 12, 0}));  // empty place
    EXPECT_EQ(TabletCellIdsAt(model, 9, 5), (TabletCellIds{0, 1, 12, 0}));   // energy line
    EXPECT_EQ(TabletCellIdsAt(model, 0, 4), (TabletCellIds{0, 0, 12, 0}));   // day caption
    EXPECT_EQ(TabletCellIdsAt(model, 11, 0), TabletCellIds{});
    EXPECT_EQ(model.findPlanMenuRow(105), std::make_pair(11, 4));
    EXPECT_EQ(model.findPlanMenuRow(999), std::make_pair(-1, -1));

    EXPECT_EQ(model.cell(8, 1).text, "Суммарный объем (0г)");
    EXPECT_EQ(model.cell(8, 2).text, "530");
    EXPECT_EQ(model.cell(9, 1).text, "Калорийность (0%)");
}

TEST_F(TabletModelTest, OutputsRoundHalfToEvenAndMissingOutputsAreEmpty) {
    AddDay(11, "День 1");
    Plan(101, 11, 1, 30);
    Plan(102, 11, 1, 31);
    Plan(103, 11, 1, 32);
    SetOutput(30, 120.5);
    SetOutput(31, 121.5);
    Run({"delete from output where id_card_recipe=32"});
    const TabletModel model = Build();
    EXPECT_EQ(model.cell(2, 2).text, "120");
    EXPECT_EQ(model.cell(4, 2).text, "122");
    EXPECT_TRUE(model.cell(6, 2).text.isEmpty());
    EXPECT_EQ(model.cell(8, 2).text, "242");
}

// Breakfast of 150 + 180 g = 330 g against the volume norms.
TEST_F(TabletModelTest, VolumeBreachesPaintTheLineTheMealAndTheDay) {
    struct Case {
        double low, high;
        bool range;
        QString caption;
        bool breached;
    };
    const Case cases[] = {
        {300, 0, false, "Суммарный объем (300г)", false},
        {300, 320, true, "Суммарный объем (300-320г)", true},
        {350, 400, true, "Суммарный объем (350-400г)", true},
        {300, 400, true, "Суммарный объем (300-400г)", false},
        {200, 0, true, "Суммарный объем (200г)", false},
    };
    AddDay(11, "День 1");
    Plan(101, 11, 1, 30);
    Plan(102, 11, 1, 32);
    EnergyNorm(1, 0, 0, false);
    for (const Case& c : cases) {
        Run({"delete from sobblud"});
        VolumeNorm(3, 1, c.low, c.high, c.range);
        Run({"update card_recipes set calories=0"});  // no energy: share 0, norm 0
        const TabletModel model = Build();
        EXPECT_EQ(model.cell(6, 1).text, c.caption);
        EXPECT_EQ(model.cell(6, 2).red, c.breached) << c.caption.toStdString();
        EXPECT_EQ(model.cell(1, 1).red, c.breached);
        EXPECT_EQ(model.cell(0, 1).red, c.breached);
    }
}

// Breakfast 150 g Каша (150 kcal) and lunch 200 g Суп (100 kcal): breakfast holds 60 % of the
// day's energy.
TEST_F(TabletModelTest, EnergyShareAgainstTheMealsNorm) {
    AddDay(11, "День 1");
    Plan(101, 11, 1, 30);
    Plan(102, 11, 2, 31);
    struct Case {
        double low, high;
        bool range;
        QString caption;
        bool breached;
    };
    const Case cases[] = {
        {60, 0, false, "Калорийность (60%)", false},
        {25, 0, false, "Калорийность (25%)", true},
        {55, 60, true, "Калорийность (55-60%)", false},
        {61, 70, true, "Калорийность (61-70%)", true},
    };
    for (const Case& c : cases) {
        Run({"delete from rasps_call"});
        EnergyNorm(1, c.low, c.high, c.range);
        const TabletModel model = Build();
        EXPECT_EQ(model.cell(5, 1).text, c.caption);
        EXPECT_EQ(model.cell(5, 2).text, "60");
        EXPECT_EQ(model.cell(5, 2).red, c.breached) << c.caption.toStdString();
        EXPECT_EQ(model.cell(1, 1).red, c.breached);
        EXPECT_TRUE(model.cell(0, 1).red);  // the lunch below breaches always
    }
    // The lunch has no norm row: flagged since its share (40) is not 0, in its own caption.
    const TabletModel model = Build();
    EXPECT_EQ(model.cell(10, 1).text, "Калорийность (0%)");
    EXPECT_EQ(model.cell(10, 2).text, "40");
    EXPECT_TRUE(model.cell(10, 2).red);
    EXPECT_TRUE(model.cell(6, 1).red);
    // The saved queries stay for this menu type and type of eaters.
    EXPECT_TRUE(db().queryDefs().exists("calf"));
    EXPECT_TRUE(db().queryDefs().exists("calfIt"));
}

TEST_F(TabletModelTest, EnergyShareRounding) {
    EXPECT_EQ(TabletEnergyShare(25.04, 100, 100), 25.0);
    EXPECT_EQ(TabletEnergyShare(25.1, 100, 100), 25.1);
    EXPECT_EQ(TabletEnergyShare(130, 100, 100), 100);  // capped, and tested as 100
    EXPECT_EQ(TabletEnergyShare(std::nullopt, 100, 100), 0);
    EXPECT_EQ(TabletEnergyShare(50, 0, 100), 0);
    EXPECT_EQ(TabletEnergyShare(50, 200, 80), 20);  // the menu type's total share
    EXPECT_EQ(FigureText(12.5), "12,5");
    EXPECT_EQ(FigureText(1234), "1234");
    EXPECT_EQ(CellNumber("12,5"), 12.5);
    EXPECT_EQ(CellNumber("-"), 0);
}

}  // namespace
