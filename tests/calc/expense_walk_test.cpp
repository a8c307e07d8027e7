#include "calc/expense_walk.h"

#include <gtest/gtest.h>

namespace {

using Takes = std::vector<std::pair<std::int32_t, double>>;

// Lots of product 1: id, grams in one unit, balance; three decimals in every unit.
std::vector<ExpenseLot> Lots(std::initializer_list<std::tuple<int, double, double>> rows) {
    std::vector<ExpenseLot> lots;
    for (const auto& [id, factor, balance] : rows) {
        ExpenseLot lot;
        lot.lotId = id;
        lot.productId = 1;
        lot.lotFactor = factor;
        lot.decimals = 3;
        lot.balance = balance;
        lots.push_back(lot);
    }
    return lots;
}

Takes Walk(std::vector<ExpenseLot>& lots, double needGrams) {
    CategoryNeeds needs;
    needs.category = 1;
    needs.grams[1] = needGrams;
    Takes takes;
    for (const ExpenseTake& take : TakeCategoryNeeds(lots, needs)) {
        takes.emplace_back(take.lotId, take.quantity);
    }
    return takes;
}

TEST(ExpenseWalk, TakesTheNeedFromTheLotsInOrder) {
    struct Case {
        const char* name;
        std::vector<ExpenseLot> lots;
        double need;  // grams
        Takes takes;
    };
    const Case cases[] = {
        {"covered by the second lot", Lots({{1, 1, 5}, {2, 1, 10}}), 7, {{1, 5}, {2, 2}}},
        {"short: the rest onto the last lot's take", Lots({{1, 1, 5}, {2, 1, 10}}), 20,
         {{1, 5}, {2, 15}}},
        {"an empty lot is passed over", Lots({{1, 1, 0}, {2, 1, 10}}), 7, {{2, 7}}},
        {"only an empty lot takes it all", Lots({{1, 1, 0}}), 7, {{1, 7}}},
        {"only lots below 0: the last takes it", Lots({{1, 1, -2}, {2, 1, 0}}), 7, {{2, 7}}},
        {"short, empty last lot: only the open part", Lots({{1, 1, 5}, {2, 1, 0}}), 7,
         {{1, 5}, {2, 2}}},
        {"no need takes nothing", Lots({{1, 1, -1}, {2, 1, 3}}), 0, {}},
        {"mixed units, counted in grams", Lots({{1, 1, 500}, {2, 1000, 10}}), 1200,
         {{1, 500}, {2, 0.7}}},
        {"no lots", {}, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<ExpenseLot> lots = c.lots;
        const Takes takes = Walk(lots, c.need);
        ASSERT_EQ(takes.size(), c.takes.size()) << c.name;
        for (std::size_t i = 0; i < takes.size(); ++i) {
            EXPECT_EQ(takes[i].first, c.takes[i].first) << c.name;
            EXPECT_DOUBLE_EQ(takes[i].second, c.takes[i].second) << c.name;
        }
    }
}

TEST(ExpenseWalk, EachCategoryFindsWhatTheOnesBeforeLeft) {
    std::vector<ExpenseLot> lots = Lots({{1, 1, 5}, {2, 1, 10}});
    EXPECT_EQ(Walk(lots, 4), (Takes{{1, 4}}));
    EXPECT_EQ(Walk(lots, 4), (Takes{{1, 1}, {2, 3}}));
    EXPECT_DOUBLE_EQ(lots[1].balance, 7);
}

}  // namespace
