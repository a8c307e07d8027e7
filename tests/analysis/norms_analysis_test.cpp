#include "analysis/norms_analysis.h"

#include "analysis/norm_groups.h"
#include "analysis/norms_detail.h"
#include "platform/jet/tabledefs.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

NormLine Line(const QString& type, const QString& group, double norm, const QString& product,
              double plan, const QString& day = {}) {
    return {day, type, group, norm, product, plan};
}

bool Red(const AnalysisRow& row) {
    for (std::size_t i = 1; i < row.cells.size(); ++i) {
        if (row.cells[i].colour != CellColour::Red) {
            return false;
        }
    }
    return true;
}

TEST(NormGroupsTest, GroupRowsCarryTotalsAndTurnRedOutsideTheBand) {
    struct Case {
        std::vector<double> plans;
        double norm;
        QStringList groupRow;
        bool red;
    };
    const Case cases[] = {
        {{50, 46}, 100, {"Группа", "96", "100", "-4", "96"}, false},
        {{95}, 100, {"Группа", "95", "100", "-5", "95"}, false},
        {{105}, 100, {"Группа", "105", "100", "5", "105"}, false},
        {{94}, 100, {"Группа", "94", "100", "-6", "94"}, true},
        {{106}, 100, {"Группа", "106", "100", "6", "106"}, true},
        {{52.5}, 50, {"Группа", "52,5", "50", "2,5", "105"}, false},
        {{52.6}, 50, {"Группа", "52,6", "50", "2,6", "105,2"}, true},
        {{47.4}, 50, {"Группа", "47,4", "50", "-2,6", "94,8"}, true},
        {{10}, 0, {"Группа", "10", "0", "10", "0"}, true},
        {{0.1, 0.2}, 0.3, {"Группа", "0,3", "0,3", "0", "100"}, false},
    };
    for (const Case& c : cases) {
        std::vector<NormLine> lines;
        for (double plan : c.plans) {
            lines.push_back(Line("Ясли", "Группа", c.norm, "Продукт", plan));
        }
        AnalysisRows rows;
        AppendNormGroups(rows, lines, false);
        ASSERT_EQ(rows.size(), 2 + c.plans.size());
        EXPECT_EQ(AnalysisTest::Texts(rows[1]), c.groupRow) << c.norm;
        EXPECT_EQ(Red(rows[1]), c.red) << c.groupRow.join(' ').toStdString();
        EXPECT_TRUE(rows[1].cells[2].bold && rows[1].cells[4].bold && rows[1].cells[5].bold);
    }
}

// A new type of eaters, or a new day, starts its group anew even when the group's name is that
// of the group before it; the type heading is written only when the type changes.
TEST(NormGroupsTest, TypesAndDaysStartNewGroups) {
    AnalysisRows rows;
    AppendNormGroups(rows,
                     {Line("Ясли", "Мясо", 10, "Говядина", 10, "День 1"),
                      Line("Ясли", "Мясо", 10, "Говядина", 20, "День 2"),
                      Line("Сад", "Мясо", 30, "Говядина", 30, "День 2")},
                     true);
    EXPECT_EQ(AnalysisTest::Column(rows, 1),
              (QStringList{"День 1", "Ясли", "Мясо", "Говядина", "День 2", "Мясо", "Говядина",
                           "Сад", "Мясо", "Говядина"}));
    EXPECT_EQ(rows[1].cells[1].colour, CellColour::Highlight);
    EXPECT_EQ(AnalysisTest::Column(rows, 2),
              (QStringList{"", "", "10", "10", "", "20", "20", "", "30", "30"}));
}

class NormsAnalysisTest : public AnalysisTest {
protected:
    // Menu type 1, types of eaters 1 "Ясли" and 2 "Сад"; five days; card 10 "Суп" (100 g for
    // both) with `grams` of product 1 "Крупа".
    static void FiveDays(double grams) {
        AddMenuType(1);
        AddEaterType(1, 1, QStringLiteral("Ясли"));
        AddEaterType(2, 1, QStringLiteral("Сад"));
        AddDays(1, 5, 100);
        AddProduct(1, QStringLiteral("Крупа"));
        AddProduct(2, QStringLiteral("Соль"));
        AddProduct(3, QStringLiteral("Мука"));
        AddCard(10, QStringLiteral("Суп"));
        AddLine(10, 1, 0, grams, grams);
        AddOutput(10, 1, 100);
        AddOutput(10, 2, 100);
    }
};

TEST_F(NormsAnalysisTest, AveragesTheDaysAndListsTheGroups) {
    FiveDays(40);
    for (int day : {100, 102, 104}) {
        AddPlan(day, 10);
    }
    AddLine(10, 2, 0, 1, 1);
    AddNorm(1, 1, 24, QStringLiteral("Крупы"));
    AddNorm(1, 3, 50, QStringLiteral("Мука"));
    AddNorm(2, 1, 30, QStringLiteral("Крупы"));
    AddNorm(2, 2, 1, QStringLiteral("Соль"));
    ASSERT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::Done);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("select plan from jjj where id=1 and id_product=1"),
                            QStringLiteral("plan")),
                     24);  // 3 × 40 g over 5 days

    const AnalysisRows rows = NormsListRows(db(), 1);
    // Salt has a norm for Сад only: missing under Ясли; flour is planned nowhere: its group
    // shows with a plan of 0, in red.
    EXPECT_EQ(Column(rows, 1),
              (QStringList{"Продукты, которые есть в ПМ, но нет в нормах", "Ясли", "Соль", "Итог",
                           "Сад", "Крупы", "Крупа", "Соль", "Соль", "Ясли", "Крупы", "Крупа",
                           "Мука", "Мука", ""}));
    EXPECT_EQ(rows[2].cells[3].text, QStringLiteral("-"));
    EXPECT_EQ(rows[1].cells[1].colour, CellColour::Highlight);
    EXPECT_EQ(Texts(rows[10]), (QStringList{"Крупы", "24", "24", "0", "100"}));
    EXPECT_FALSE(Red(rows[10]));
    EXPECT_EQ(Texts(rows[12]), (QStringList{"Мука", "0", "50", "-50", "0"}));
    EXPECT_TRUE(Red(rows[12]));
    EXPECT_EQ(Texts(rows[8]), (QStringList{"Соль", "0,6", "", " ", " "}));
    EXPECT_TRUE(Red(rows[7]));
}

TEST_F(NormsAnalysisTest, AGroupShowsItsPlannedProductsOrElseItsLowestOnce) {
    // Крупы: Крупа planned, Пшено not, so only Крупа shows; Мука: neither of its products
    // planned, so only the lower id shows, with a plan of 0, whichever is named first.
    FiveDays(40);
    AddPlan(100, 10);
    AddProduct(4, QStringLiteral("Азбука"));
    AddProduct(5, QStringLiteral("Пшено"));
    AddNorm(1, 5, 10, QStringLiteral("Крупы"));
    AddNorm(1, 1, 24, QStringLiteral("Крупы"));
    AddNorm(1, 4, 20, QStringLiteral("Мука"));
    AddNorm(1, 3, 50, QStringLiteral("Мука"));
    AddNorm(2, 1, 30, QStringLiteral("Крупы"));
    ASSERT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::Done);
    EXPECT_EQ(Column(NormsListRows(db(), 1), 1),
              (QStringList{"Итог", "Сад", "Крупы", "Крупа", "Ясли", "Крупы", "Крупа", "Мука",
                           "Мука", ""}));
}

TEST_F(NormsAnalysisTest, AnalysedRunSetsTheDivisor) {
    FiveDays(40);
    for (int day : {100, 102, 104}) {
        AddPlan(day, 10);
    }
    AddNorm(1, 1, 24, QStringLiteral("Крупы"));
    // From the fourth of five days, at most 10: a run of 2 days, on one of which it is planned.
    Run({"update type_menu set allDays=0, sDay=103, countDays=10 where id=1"});
    ASSERT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::Done);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("select plan from jjj where id=1"),
                            QStringLiteral("plan")),
                     20);
}

TEST_F(NormsAnalysisTest, MenuTypeWithoutDaysComputesNothing) {
    AddMenuType(1);
    AddEaterType(1, 1, QStringLiteral("Ясли"));
    EXPECT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::NoDays);
    EXPECT_FALSE(db().tableDefs().exists(QStringLiteral("jjj")));
}

// Without an active type of eaters nothing is planned: the list holds the result heading and
// the empty last row, and a second run starts afresh.
TEST_F(NormsAnalysisTest, WithoutActiveEatersListsOnlyTheResult) {
    FiveDays(40);
    AddPlan(100, 10);
    AddNorm(1, 1, 24, QStringLiteral("Крупы"));
    Run({"update type_eating set status=0"});
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::Done);
        EXPECT_EQ(Count(QStringLiteral("select * from jjj")), 0);
        EXPECT_EQ(Column(NormsListRows(db(), 1), 1), (QStringList{"Итог", ""}));
    }
}

// One day against the full norm; all days by day id, each day's groups totalled on their own.
TEST_F(NormsAnalysisTest, DayDetailTotalsOneDayOrEachDay) {
    FiveDays(52.5);
    Run({"update days set dname='День 10' where id=101"});
    AddPlan(100, 10);
    AddPlan(101, 10);
    AddNorm(1, 1, 50, QStringLiteral("Крупы"));
    ASSERT_EQ(CalcNormsAnalysis(db(), 1), NormsOutcome::Done);

    const AnalysisRows day = NormsDayRows(db(), 1, 101);
    EXPECT_EQ(Column(day, 1), (QStringList{"Ясли", "Крупы", "Крупа", ""}));
    EXPECT_EQ(Texts(day[1]), (QStringList{"Крупы", "52,5", "50", "2,5", "105"}));
    EXPECT_FALSE(Red(day[1]));

    const AnalysisRows all = NormsDayRows(db(), 1, -1);
    EXPECT_EQ(Column(all, 1), (QStringList{"День 1", "Ясли", "Крупы", "Крупа", "День 10",
                                           "Крупы", "Крупа", ""}));
    EXPECT_EQ(all[5].cells[2].text, QStringLiteral("52,5"));

    EXPECT_EQ(Column(NormsDayRows(db(), 1, 102), 1), QStringList{""});
    DropNormsWorkTable(db());
    EXPECT_FALSE(db().tableDefs().exists(QStringLiteral("jjj")));
    EXPECT_TRUE(db().tableDefs().exists(QStringLiteral("ref2")));
}

}  // namespace
