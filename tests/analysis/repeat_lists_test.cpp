#include "analysis/repeat_lists.h"

#include "tests/analysis/analysis_fixture.h"

namespace {

class RepeatListsTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        AddMenuType(1);
    }
    // Whether dish 10, planned on the given days (1-based) of a cycle of `days`, is marked.
    static bool Repeated(int days, std::initializer_list<int> planned) {
        Run({"delete from plan_menu", "delete from days", "delete from card_recipes"});
        AddCard(10, QStringLiteral("Каша"), 5, QStringLiteral("12"));
        const std::vector<int> ids = AddDays(1, days, 100);
        for (int day : planned) {
            AddPlan(ids[static_cast<std::size_t>(day - 1)], 10);
        }
        const AnalysisRows rows = DishRepeatRows(db(), 1, 0);
        return rows.at(0).cells[2].colour == CellColour::Red && rows[0].cells[2].bold;
    }
};

TEST_F(RepeatListsTest, MarksDishesWithinTwoDaysAcrossTheWrap) {
    EXPECT_TRUE(Repeated(10, {3, 5}));
    EXPECT_FALSE(Repeated(10, {3, 6}));
    EXPECT_TRUE(Repeated(7, {1, 7}));
    EXPECT_TRUE(Repeated(7, {1, 6}));
    EXPECT_FALSE(Repeated(7, {2, 5}));
    EXPECT_TRUE(Repeated(7, {4, 4}));
    EXPECT_TRUE(Repeated(2, {1}));
}

TEST_F(RepeatListsTest, ListsDishesAndTheirDays) {
    AddCard(10, QStringLiteral("Каша"), 5, QStringLiteral("12"));
    AddCard(11, QStringLiteral("Борщ"), 7);
    AddDays(1, 10, 100);
    AddPlan(100, 10);
    AddPlan(105, 10, 2);
    AddPlan(105, 10, 3);
    AddPlan(103, 11);
    const AnalysisRows dishes = DishRepeatRows(db(), 1, 0);
    ASSERT_EQ(dishes.size(), 2U);
    EXPECT_EQ(Texts(dishes[0]), (QStringList{"7", "Борщ", "11"}));
    EXPECT_EQ(dishes[0].cells[2].colour, CellColour::Default);
    EXPECT_EQ(Texts(dishes[1]), (QStringList{"5/12", "Каша", "10"}));
    EXPECT_EQ(dishes[1].cells[1].colour, CellColour::Red);

    const AnalysisRows days = DishDayRows(db(), 1, 10, 0);
    EXPECT_EQ(Column(days, 1), (QStringList{"День 1", "День 6", "День 6"}));
    EXPECT_EQ(days[0].cells[1].colour, CellColour::Default);
    EXPECT_EQ(days[1].cells[1].colour, CellColour::Red);
    EXPECT_EQ(days[2].cells[1].colour, CellColour::Red);
    EXPECT_TRUE(DishRepeatRows(db(), 2, 0).empty());
}

// The row being edited in the plan-menu window does not count: without it the dish on day 6
// stands once and day 1 is far enough.
TEST_F(RepeatListsTest, TheRowBeingEditedIsLeftOut) {
    AddCard(10, QStringLiteral("Каша"), 5, QStringLiteral("12"));
    AddDays(1, 10, 100);
    AddPlan(100, 10);
    AddPlan(105, 10, 2);
    AddPlan(105, 10, 3);
    const std::int32_t edited = Value("select max(id) as m from plan_menu", "m").toInt();
    EXPECT_EQ(DishRepeatRows(db(), 1, edited)[0].cells[2].colour, CellColour::Default);
    const AnalysisRows days = DishDayRows(db(), 1, 10, edited);
    EXPECT_EQ(Column(days, 1), (QStringList{"День 1", "День 6", "День 6"}));
    for (const AnalysisRow& day : days) {
        EXPECT_EQ(day.cells[1].colour, CellColour::Default);
    }
    // Another row left out leaves the two rows of day 6 a repeat.
    const std::int32_t first = Value("select min(id) as m from plan_menu", "m").toInt();
    EXPECT_EQ(DishRepeatRows(db(), 1, first)[0].cells[2].colour, CellColour::Red);
}

}  // namespace
