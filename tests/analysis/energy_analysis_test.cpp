#include "analysis/energy_analysis.h"

#include "tests/analysis/analysis_fixture.h"

namespace {

class EnergyAnalysisTest : public AnalysisTest {
protected:
    // Ясли: day 1 breakfast 100 kcal and lunch 300 kcal, day 2 lunch 300 kcal; supper has a
    // norm and no dish. Сад eats the same dishes at 0 g.
    void SetUp() override {
        AnalysisTest::SetUp();
        Run({"delete from rasps_call", "delete from eating",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into eating (id, ename) values (3, 'Ужин')",
             "insert into rasps_call (id_eating, status, proz1, proz2) values (1, -1, 20, 25)",
             "insert into rasps_call (id_eating, status, proz1, proz2) values (2, 0, 40, 0)",
             "insert into rasps_call (id_eating, status, proz1, proz2) values (3, 0, 30, 0)"});
        AddMenuType(1);
        AddEaterType(1, 1, QStringLiteral("Ясли"));
        AddEaterType(2, 1, QStringLiteral("Сад"));
        AddEaterType(3, 1, QStringLiteral("Не в работе"), 0);
        AddDays(1, 2, 100);
        AddCard(10, QStringLiteral("Каша"));
        AddCard(11, QStringLiteral("Суп"));
        AddOutput(10, 1, 100);
        AddOutput(11, 1, 300);
        AddOutput(10, 2, 0);
        AddOutput(11, 2, 0);
        AddOutput(10, 3, 100);
        AddPlan(100, 10, 1);
        AddPlan(100, 11, 2);
        AddPlan(101, 11, 2);
    }
};

TEST_F(EnergyAnalysisTest, SharesOfTheScaleByMealAndDay) {
    Run({"update type_menu set sumdolpotr=null where id=1"});
    const EnergyLists lists = CalcEnergyDistribution(db(), 1, EnergyFactor::Calories);
    EXPECT_EQ(Column(lists.summary, 1),
              (QStringList{"Сад", "Завтрак", "Ясли", "Завтрак", "Сад", "Обед", "Ясли", "Обед",
                           "Ужин"}));
    EXPECT_EQ(Column(lists.summary, 2),
              (QStringList{" ", "", " ", "14,3", " ", "", " ", "85,7", ""}));
    EXPECT_EQ(lists.summary[3].cells[3].text, QStringLiteral("20 - 25"));
    EXPECT_EQ(lists.summary[2].cells[1].colour, CellColour::Highlight);
    EXPECT_EQ(lists.summary[1].cells[2].colour, CellColour::Red);  // a total of 0
    EXPECT_EQ(lists.summary[8].cells[3].text, QStringLiteral("30"));
    EXPECT_EQ(lists.summary[8].cells[3].colour, CellColour::Red);  // no dish

    // The type remembered from the summary (Ясли) heads no row until Сад comes.
    EXPECT_EQ(Column(lists.byDay, 1),
              (QStringList{"День 1", "Сад", "Завтрак", "Обед", "Ясли", "Завтрак", "Обед",
                           "День 2", "Сад", "Обед", "Ясли", "Обед"}));
    EXPECT_EQ(Column(lists.byDay, 2),
              (QStringList{" ", " ", "", "", " ", "25", "75", " ", " ", "", " ", "100"}));
    EXPECT_EQ(lists.byDay[0].cells[1].colour, CellColour::Red);
    EXPECT_TRUE(lists.byDay[0].cells[1].bold);
}

// A share outside its meal's norm is marked red on its whole row, in both lists; a norm of one
// figure is met by that share only.
TEST_F(EnergyAnalysisTest, ASharesOutsideItsMealsNormIsRed) {
    Run({"update type_menu set sumdolpotr=null where id=1",
         "update rasps_call set proz1=75 where id_eating=2"});
    const EnergyLists lists = CalcEnergyDistribution(db(), 1, EnergyFactor::Calories);
    const struct {
        const AnalysisRows& rows;
        std::size_t row;
        const char* share;
        const char* norm;
        CellColour colour;
    } cases[] = {
        {lists.summary, 3, "14,3", "20 - 25", CellColour::Red},  // below the range
        {lists.summary, 7, "85,7", "75", CellColour::Red},       // other than the figure
        {lists.byDay, 5, "25", "20 - 25", CellColour::Default},  // on the bound
        {lists.byDay, 6, "75", "75", CellColour::Default},       // the figure itself
        {lists.byDay, 11, "100", "75", CellColour::Red},         // above it
    };
    for (const auto& c : cases) {
        const AnalysisRow& row = c.rows[c.row];
        EXPECT_EQ(row.cells[2].text, QString::fromUtf8(c.share)) << c.row;
        EXPECT_EQ(row.cells[3].text, QString::fromUtf8(c.norm)) << c.row;
        for (std::size_t column = 1; column <= 3; ++column) {
            EXPECT_EQ(row.cells[column].colour, c.colour) << c.share << " column " << column;
            EXPECT_FALSE(row.cells[column].bold);
        }
    }
}

TEST_F(EnergyAnalysisTest, ScaleFactorAndRunChangeTheShares) {
    Run({"update type_menu set sumdolpotr=80 where id=1", "update card_recipes set protein=30 "
                                                         "where id=11",
         "update type_menu set allDays=0, sDay=100, countDays=1 where id=1"});
    const EnergyLists energy = CalcEnergyDistribution(db(), 1, EnergyFactor::Calories);
    EXPECT_EQ(energy.byDay[6].cells[2].text, QStringLiteral("60"));  // 75 % of 80
    EXPECT_EQ(energy.byDay.size(), 7U);                                // day 1 only
    const EnergyLists protein = CalcEnergyDistribution(db(), 1, EnergyFactor::Protein);
    EXPECT_EQ(protein.summary[3].cells[2].text, QStringLiteral("8"));  // 10 of 100 g, 10 %
    EXPECT_EQ(protein.summary[7].cells[2].text, QStringLiteral("72"));
}

}  // namespace
