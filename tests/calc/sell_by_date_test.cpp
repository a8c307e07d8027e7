/*
 * Checks the sell-by day computed from a production date, an amount of shelf life and a unit code.
 */
#include "calc/sell_by_date.h"

#include <gtest/gtest.h>

namespace {

TEST(SellByDateTest, FollowsTheShelfLifeInItsUnit) {
    struct Case {
        QDate made;
        double amount;
        int period;
        std::optional<QDate> sellBy;
    };
    // Unit 1 counts hours in whole days, a half going to the even number: 12 hours add none, 36
    // add two. A month from 31 January stops at 29 February.
    const Case cases[] = {
        {{2024, 1, 10}, 3, 2, QDate(2024, 1, 13)},  {{2024, 1, 10}, 72, 1, QDate(2024, 1, 13)},
        {{2024, 1, 10}, 12, 1, QDate(2024, 1, 10)}, {{2024, 1, 10}, 36, 1, QDate(2024, 1, 12)},
        {{2024, 12, 25}, 2, 3, QDate(2025, 1, 8)},  {{2024, 1, 31}, 1, 4, QDate(2024, 2, 29)},
        {{2024, 2, 29}, 1, 5, QDate(2025, 2, 28)},  {{2024, 1, 10}, 3, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SellByDate(c.made, c.amount, c.period), c.sellBy) << c.amount << " " << c.period;
    }
}

}  // namespace
