#include "analysis/day_menu_expense.h"

#include "tests/analysis/day_menu_expense_fixture.h"

namespace {

TEST_F(DayMenuExpenseTest, ListsNeedsAgainstBalancesGroupedByProduct) {
    // Крупа: 125 g a portion for 10 and 4 eaters against 1 kg; Соль: 2 g for 10 eaters against
    // 20 g; Сахар: no lot at all.
    Product(1, QStringLiteral("Крупа"), 2);
    Product(2, QStringLiteral("Соль"), 1);
    Product(3, QStringLiteral("Сахар"), 2);
    Dish(10, 1, 125, 10, 4);
    Dish(11, 2, 2, 10);
    Dish(12, 3, 5, 2);
    Lot(1, 1, 2, 1);
    Lot(2, 2, 1, 20);

    const DayMenuExpenseList list = DayMenuExpenseRows(db(), 1);
    EXPECT_EQ(list.date, QDate::currentDate());
    EXPECT_FALSE(list.missingStock);
    ASSERT_EQ(list.rows.size(), 4u);
    const QStringList expected[] = {
        {"Крупа", "Сад", "500 г (0,5 кг)", " ", " ", "1"},
        {" ", "Ясли", "1250 г (1,25 кг)", "1750 г (1,75 кг)", "1000 г (1 кг)", "1"},
        {"Сахар", "Ясли", "10 г (0,01 кг)", "10 г (0,01 кг)", "", "3"},
        {"Соль", "Ясли", "20 г (20 г)", "20 г (20 г)", "20 г (20 г)", "2"},
    };
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        EXPECT_EQ(Texts(list.rows[i]), expected[i]) << i;
    }
    // Short products are bold red on every row, the covered one not.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.rows[i].cells[2].bold) << i;
        EXPECT_EQ(list.rows[i].cells[6].colour, CellColour::Red) << i;
    }
    EXPECT_FALSE(list.rows[3].cells[1].bold);
    EXPECT_EQ(list.rows[3].cells[5].colour, CellColour::Default);
}

TEST_F(DayMenuExpenseTest, RoundsEachLineByTheRuleBeforeAddingUp) {
    // Rule 1 (whole units, up): 0.3 kg keeps its decimals, 1.2 kg becomes 2; rule 3 keeps a
    // small quantity rather than 0; no rule gives 4 decimals.
    Product(1, QStringLiteral("А"), 2, 1);
    Product(2, QStringLiteral("Б"), 2, 3);
    Product(3, QStringLiteral("В"), 2, jet::Value());
    Dish(10, 1, 300, 1);
    Dish(11, 1, 400, 3);
    Dish(12, 2, 4, 1);
    Dish(13, 3, 0.25, 2);
    const DayMenuExpenseList list = DayMenuExpenseRows(db(), 1);
    EXPECT_EQ(Column(list.rows, 4),
              (QStringList{"1500 г (2,3 кг)", "4 г (0,004 кг)", "0 г (0,0005 кг)"}));
}

TEST_F(DayMenuExpenseTest, BalanceOfExactlyTheNeedIsNotMarked) {
    Product(1, QStringLiteral("Крупа"), 2);
    Dish(10, 1, 125, 10);
    const std::pair<double, bool> cases[] = {{1.25, false}, {1.249, true}};
    for (const auto& [kilograms, marked] : cases) {
        Run({"delete from storage"});
        Lot(1, 1, 2, kilograms);
        const DayMenuExpenseList list = DayMenuExpenseRows(db(), 1);
        ASSERT_EQ(list.rows.size(), 1u);
        EXPECT_EQ(list.rows[0].cells[1].bold, marked) << kilograms;
    }
}

TEST_F(DayMenuExpenseTest, LotsWithoutQuantityReadAsMissingStock) {
    Product(1, QStringLiteral("Крупа"), 2);
    Dish(10, 1, 125, 10);
    Lot(1, 1, 2, jet::Value());
    const DayMenuExpenseList list = DayMenuExpenseRows(db(), 1);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].cells[5].text, QStringLiteral("0"));
    EXPECT_TRUE(list.missingStock);
}

TEST_F(DayMenuExpenseTest, InactiveTypesAndEmptyMenusListNothing) {
    EXPECT_TRUE(DayMenuExpenseRows(db(), 1).rows.empty());
    Run({"update type_eating set status=0 where id=2"});
    Product(1, QStringLiteral("Крупа"), 1);
    Dish(10, 1, 10, 1, 2);
    const DayMenuExpenseList list = DayMenuExpenseRows(db(), 1);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(Texts(list.rows[0]).mid(1, 3),
              (QStringList{"Ясли", "10 г (10 г)", "10 г (10 г)"}));
}

TEST_F(DayMenuExpenseTest, FailsOnAMissingDayMenuOrUnitFactor) {
    EXPECT_THROW(DayMenuExpenseRows(db(), 99), jet::Error);
    Product(1, QStringLiteral("Крупа"), 3);  // no such unit
    Dish(10, 1, 10, 1);
    EXPECT_THROW(DayMenuExpenseRows(db(), 1), jet::Error);
}

}  // namespace
