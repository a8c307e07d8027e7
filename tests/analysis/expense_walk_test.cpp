#include "analysis/expense_walk.h"

#include <gtest/gtest.h>

namespace {

using Takes = std::vector<std::pair<std::int32_t, double>>;

Takes Walk(std::vector<ExpenseBatch>& batches, double needGrams) {
    Takes takes;
    for (const ExpenseTake& take :
         TakeFromBatches(batches, [&](double factor) { return needGrams / factor; })) {
        takes.emplace_back(take.lotId, take.quantity);
    }
    return takes;
}

TEST(ExpenseWalk, TakesTheNeedFromTheLotsInOrder) {
    struct Case {
        const char* name;
        std::vector<ExpenseBatch> batches;
        double need;  // grams
        Takes takes;
    };
    const Case cases[] = {
        {"covered by the second lot", {{1, 1, 5}, {2, 1, 10}}, 7, {{1, 5}, {2, 2}}},
        {"short: the rest onto the last lot's take", {{1, 1, 5}, {2, 1, 10}}, 20, {{1, 5}, {2, 15}}},
        {"an empty lot is passed over", {{1, 1, 0}, {2, 1, 10}}, 7, {{2, 7}}},
        {"only an empty lot takes it all", {{1, 1, 0}}, 7, {{1, 7}}},
        {"only lots below 0: the last takes it", {{1, 1, -2}, {2, 1, 0}}, 7, {{2, 7}}},
        // Only the open part, not the whole need again, onto an empty last lot.
        {"short, empty last lot", {{1, 1, 5}, {2, 1, 0}}, 7, {{1, 5}, {2, 2}}},
        {"no need still takes 0", {{1, 1, -1}, {2, 1, 3}}, 0, {{2, 0}}},
        {"mixed units, counted in grams", {{1, 1, 500}, {2, 1000, 10}}, 1200, {{1, 500}, {2, 0.7}}},
        {"no lots", {}, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<ExpenseBatch> batches = c.batches;
        const Takes takes = Walk(batches, c.need);
        ASSERT_EQ(takes.size(), c.takes.size()) << c.name;
        for (std::size_t i = 0; i < takes.size(); ++i) {
            EXPECT_EQ(takes[i].first, c.takes[i].first) << c.name;
            EXPECT_DOUBLE_EQ(takes[i].second, c.takes[i].second) << c.name;
        }
    }
}

TEST(ExpenseWalk, EachTakerFindsWhatTheOnesBeforeLeft) {
    std::vector<ExpenseBatch> batches{{1, 1, 5}, {2, 1, 10}};
    EXPECT_EQ(Walk(batches, 4), (Takes{{1, 4}}));
    EXPECT_EQ(Walk(batches, 4), (Takes{{1, 1}, {2, 3}}));
    EXPECT_DOUBLE_EQ(batches[1].balance, 7);
}

TEST(ExpenseWalk, CountsTheNeedInTheUnitOfTheLotItStartsOn) {
    // Rounded up to whole units of each lot: 1.2 kg is 2 kg on a kilogram lot.
    std::vector<ExpenseBatch> batches{{1, 1000, 5}};
    const std::vector<ExpenseTake> takes =
        TakeFromBatches(batches, [](double factor) { return factor == 1000 ? 2.0 : 1200.0; });
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_DOUBLE_EQ(takes[0].quantity, 2);
}

}  // namespace
