#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/jet/database.h"

// What part of a plan menu is costed.
enum class PlanMenuCostScope : int { WholeMenu = 1, Day = 2, RowGroup = 3, Dish = 4 };

// A cost by the last delivery prices and by the plan prices.
struct PlanMenuCost {
    double actual = 0;
    double planned = 0;
};

// Cost of the dishes of a plan menu for one type of eaters, nested dishes expanded, by the
// last delivery price of each product and by its plan price. `ownerId` is the menu type for the
// whole menu, else the planned day; `rowGroup` a meal or dish-category id of that day; `dishId` the
// card for one dish. With the INF seasonal switch on, quantities are raised by today's seasonal
// loss. Nothing when the expansion's visit budget ran out, so the caller reports the failure
// instead of a cost; a failing statement (a missing table or saved query, a pricing query that
// cannot run) is thrown as jet::Error, never given as a cost of 0.
std::optional<PlanMenuCost> CalcPlanMenuCost(jet::Database& database, std::int32_t ownerId,
                                             std::int32_t eaterTypeId, int scope,
                                             std::int32_t rowGroup, bool flag, std::int32_t dishId);

// The part of a plan menu CalcPlanMenuCosts costs, as CalcPlanMenuCost takes it, for several
// types of eaters at once; `byDay` costs each planned day apart.
struct PlanMenuCostRequest {
    PlanMenuCostScope scope = PlanMenuCostScope::WholeMenu;
    std::int32_t ownerId = 0;
    std::int32_t rowGroup = 0;
    std::int32_t dishId = 0;
    std::vector<std::int32_t> eaterTypeIds;
    bool byDay = false;
};

// Type of eaters and planned day (0 unless costed by day).
using PlanMenuCostKey = std::pair<std::int32_t, std::int32_t>;
// A key without dishes is absent (it costs 0); a key whose expansion's visit budget ran out
// holds nothing.
using PlanMenuCosts = std::map<PlanMenuCostKey, std::optional<PlanMenuCost>>;

// The costs of CalcPlanMenuCost for every type of eaters (and day) of the request at once:
// the prices are found once and one query reads the dishes of all of them; the visit budget
// holds for each key apart. A failing statement is thrown as jet::Error.
PlanMenuCosts CalcPlanMenuCosts(jet::Database& database, const PlanMenuCostRequest& request);
