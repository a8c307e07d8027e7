/*
 * Checks the day's total cost and its share per eater with one table of cases, each turned into
 * categories that carry only their number of eaters.
 */
#include <gtest/gtest.h>

#include "requirement_printouts/print_form_data.h"

namespace {

struct DayCostCase {
    const char* name;
    std::vector<double> eaters;
    // Runs parallel to `eaters`; nullopt marks a group whose cost is missing, which leaves both
    // results without a value.
    std::vector<std::optional<double>> perEater;
    std::optional<double> total;
    std::optional<double> perEaterOverAll;
};

// The day's cost per eater is its total over all eaters, whatever the costs per eater add up to.
TEST(DayCostTest, IsTheDaysTotalOverAllItsEaters) {
    // In "rounded per group", 3 × 10.01 = 30.03 and 7 × 1/3 rounds to 2.33, giving 32.36; over 10
    // eaters that is 3.24. With no eaters the total is 0 but there is no share.
    const DayCostCase cases[] = {
        {"uneven groups", {10, 30}, {100.0, 200.0}, 7000.0, 175.0},
        {"one group", {25}, {120.12}, 3003.0, 120.12},
        {"rounded per group", {3, 7}, {10.01, 1.0 / 3}, 32.36, 3.24},
        {"a group with no eaters", {0, 4}, {50.0, 20.0}, 80.0, 20.0},
        {"nobody eats", {0, 0}, {50.0, 20.0}, 0.0, std::nullopt},
        {"a cost missing", {10, 30}, {100.0, std::nullopt}, std::nullopt, std::nullopt},
        {"no groups", {}, {}, 0.0, std::nullopt},
    };
    for (const DayCostCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EaterCategory> categories;
        for (double eaters : c.eaters) {
            EaterCategory category;
            category.eaters = eaters;
            categories.push_back(category);
        }
        const DayCost cost = DayCostOf(categories, c.perEater, 2);
        EXPECT_EQ(cost.total, c.total);
        EXPECT_EQ(cost.perEater, c.perEaterOverAll);
    }
}

}  // namespace
