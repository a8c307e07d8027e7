#include "planmenu/tablet_stats.h"

#include <gtest/gtest.h>

#include "tests/planmenu/tablet_fixture.h"

namespace {

// Day 11: breakfast Каша 150 g (4.5 g protein, 3 g fat, 22.5 g carbohydrate, 150 kcal) and
// Чай 180 g (18 g carbohydrate, 72 kcal); lunch Суп 200 g (4 g, 2 g, 12 g, 100 kcal).
// Day 12 holds nothing, so the daily average halves day 11.
class TabletStatsTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        AddDay(11, "День 1");
        AddDay(12, "День 2");
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
    }

    static TabletStats Stats(TabletCellIds cell, bool cost = false, bool vitamins = false) {
        TabletStatsRequest request;
        request.menuTypeId = 2;
        request.eaterTypeId = 3;
        request.cell = cell;
        request.costShown = cost;
        request.vitaminsShown = vitamins;
        request.today = QDate(2026, 12, 12);
        return CalcTabletStats(db(), request);
    }
    static QStringList Texts(const TabletStatsRow& row) {
        QStringList texts;
        for (const TabletStatsCell& cell : row.cells) {
            texts << cell.text;
        }
        return texts;
    }
    static QList<bool> Reds(const TabletStatsRow& row) {
        QList<bool> reds;
        for (const TabletStatsCell& cell : row.cells) {
            reds << cell.red;
        }
        return reds;
    }
};

TEST_F(TabletStatsTest, FiveLinesForTheSelectedDish) {
    const TabletStats stats = Stats({30, 1, 11, 101});
    ASSERT_EQ(stats.layout.size(), 9u);
    EXPECT_EQ(stats.layout[1].caption, "Показатели в разрезе");
    EXPECT_EQ(stats.layout[8].field, "cal");
    ASSERT_EQ(stats.rows.size(), 5u);
    EXPECT_EQ(Texts(stats.rows[0]),
              QStringList({"", "блюда", "4,5", " ", "3", " ", "22,5", " ", "150"}));
    EXPECT_EQ(Texts(stats.rows[1]),
              QStringList({"", "приема пищи", "4,5", " ", "3", " ", "40,5", " ", "222"}));
    // Day: 8.5 g protein (10.6 %), 5 g fat (14 %), 52.5 g carbohydrate (65.2 %), 322 kcal.
    EXPECT_EQ(Texts(stats.rows[2]), QStringList({"", "дня", "8,5", "10,6", "5", "14", "52,5",
                                                 "65,2", "322"}));
    EXPECT_EQ(Texts(stats.rows[3]),
              QStringList({"", "меню (среднесуточное)", "4,25", "10,6", "2,5", "14", "26,25",
                           "65,2", "161"}));
    EXPECT_EQ(Texts(stats.rows[4]), QStringList({"", "норм (среднесуточное)", "40", "10 - 15",
                                                 "45", "30 - 32", "180", "55 - 60", "1300"}));
    EXPECT_TRUE(stats.rows[4].cells[1].bold);
    EXPECT_TRUE(stats.rows[4].cells[5].bold);
    // Below the norms and outside the share ranges: red in the day and average lines only.
    EXPECT_EQ(Reds(stats.rows[2]),
              QList<bool>({false, false, true, false, true, true, true, true, true}));
    EXPECT_EQ(Reds(stats.rows[0]), QList<bool>(9, false));
}

TEST_F(TabletStatsTest, EnergyShares) {
    EXPECT_EQ(EnergySharePercent(60, kProteinKcalPerGram, 1600), 15.0);
    EXPECT_EQ(EnergySharePercent(50, kProteinKcalPerGram, 1940), 10.3);
    EXPECT_EQ(EnergySharePercent(60, kFatKcalPerGram, 1940), 27.8);
    EXPECT_EQ(EnergySharePercent(250, kCarbohydrateKcalPerGram, 1940), 51.5);
    EXPECT_EQ(EnergySharePercent(10, kFatKcalPerGram, 0), std::nullopt);
}

TEST_F(TabletStatsTest, NoDishInTheCellAndNoTypeOfEaters) {
    TabletStats stats = Stats({0, 0, 0, 0});
    EXPECT_EQ(Texts(stats.rows[0]),
              QStringList({"", "блюда", "-", " ", "-", " ", "-", " ", "-"}));
    EXPECT_EQ(Texts(stats.rows[2]),
              QStringList({"", "дня", "-", "-", "-", "-", "-", "-", "-"}));
    TabletStatsRequest request;
    request.menuTypeId = 2;
    stats = CalcTabletStats(db(), request);
    EXPECT_EQ(Texts(stats.rows[4]), QStringList({"", "норм (среднесуточное)", "-", "10 - 15",
                                                 "-", "30 - 32", "-", "55 - 60", "-"}));
}

TEST_F(TabletStatsTest, VitaminColumnsByIdWithTheirNorms) {
    Run({"insert into vitamin (id, shname, ispCard) values (1, 'C', true)",
         "insert into vitamin (id, shname, ispCard) values (2, 'B1', false)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol) values (30, 1, 10)",
         "insert into card_vitamin (id_card_recipes, id_vitamin, kol) values (31, 1, 4)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 1, 40)"});
    const TabletStats stats = Stats({30, 1, 11, 101}, false, true);
    ASSERT_EQ(stats.layout.size(), 10u);
    EXPECT_EQ(stats.layout[9].caption, "C, мг");
    EXPECT_EQ(stats.layout[9].field, "$C");
    EXPECT_EQ(stats.rows[0].cells[9].text, "15");
    EXPECT_EQ(stats.rows[1].cells[9].text, "15");
    EXPECT_EQ(stats.rows[2].cells[9].text, "23");
    EXPECT_TRUE(stats.rows[2].cells[9].red);
    EXPECT_EQ(stats.rows[3].cells[9].text, "11,5");
    EXPECT_EQ(stats.rows[4].cells[9].text, "40");
}

TEST_F(TabletStatsTest, CostColumnsAgainstThePlannedCostOfADay) {
    Run({"delete from valuta", "insert into valuta (shnamev, status) values ('руб.', -1)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (3, #12/01/2026#, 50)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (3, #12/31/2026#, 5)"});
    const TabletStats stats = Stats({30, 1, 11, 101}, true);
    ASSERT_EQ(stats.layout.size(), 11u);
    EXPECT_EQ(stats.layout[9].caption, "Стоимость по факт. ценам|чел,руб.");
    EXPECT_EQ(stats.layout[10].field, "stoimpl");
    EXPECT_EQ(stats.rows[4].cells[9].text, "50,00");
    EXPECT_EQ(stats.rows[4].cells[10].text, "50,00");
    EXPECT_TRUE(stats.rows[4].cells[9].bold);
    // The dishes have no recipe lines: they cost 0, below the planned cost.
    EXPECT_EQ(stats.rows[2].cells[9].text, "0,00");
    EXPECT_FALSE(stats.rows[2].cells[9].red);
}

}  // namespace
