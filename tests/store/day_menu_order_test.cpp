#include "store/day_menu_order.h"
#include "tests/store/day_menu_fixture.h"

namespace {

class DayMenuOrderTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        // The second dish feeds other numbers of eaters than the first.
        Run({"update quantity_eating set quantity=quantity+5 where id_day_menu_point=2"});
    }
};

// List rows as the rows list shows them: dish rows 1, 2 and 3, the second with two types of
// eaters only.
const std::vector<std::int32_t> kKeys = {1, 1, 1, 2, 2, 3, 3, 3};

TEST_F(DayMenuOrderTest, DishMovesWithItsEatersToTheNeighboursKey) {
    const QStringList first = EaterCounts(1);
    const QStringList second = EaterCounts(2);

    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, 4, false), 1);

    EXPECT_EQ(DishRow(1), "41:2:1");
    EXPECT_EQ(DishRow(2), "40:1:1");
    EXPECT_EQ(EaterCounts(1), second);
    EXPECT_EQ(EaterCounts(2), first);
    EXPECT_EQ(DishRow(3), "42:1:1");
    EXPECT_EQ(EaterCounts(3), (QStringList{"1=20", "2=10", "3=0"}));

    // Down from the first row of dish 1 reaches dish 2, which is short of a row.
    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, 0, true), 2);
    EXPECT_EQ(DishRow(2), "41:2:1");
    EXPECT_EQ(EaterCounts(2), second);
}

TEST_F(DayMenuOrderTest, NoNeighbourOrNoSelectionChangesNothing) {
    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, 1, false), std::nullopt);
    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, 7, true), std::nullopt);
    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, -1, true), std::nullopt);
    EXPECT_EQ(MoveDayMenuRow(db(), kKeys, 8, false), std::nullopt);
    EXPECT_EQ(DishRow(1), "40:1:1");
    EXPECT_EQ(DishRow(3), "42:1:1");
}

TEST_F(DayMenuOrderTest, AFailedExchangeLeavesBothDishes) {
    InstallRefusal(
        "create trigger refuse before update on quantity_eating begin select raise(abort, "
        "'refused'); end");
    EXPECT_THROW(MoveDayMenuRow(db(), kKeys, 4, false), jet::Error);
    EXPECT_EQ(DishRow(1), "40:1:1");
    EXPECT_EQ(DishRow(2), "41:2:1");
}

}  // namespace
