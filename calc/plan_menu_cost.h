#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// What part of a plan menu is costed.
enum class PlanMenuCostScope : int { WholeMenu = 1, Day = 2, RowGroup = 3, Dish = 4 };

// Cost of the dishes of a plan menu for one type of eaters, nested dishes expanded, by the
// last delivery price of each product (the result) and by its plan price (left in
// PlanPriceCost). `ownerId` is the menu type for the whole menu, else the planned day;
// `rowGroup` a meal or dish-category id of that day; `dishId` the card for one dish. With the
// INF seasonal switch on, quantities are raised by today's seasonal loss. Nothing when the
// expansion's visit budget ran out, so the caller reports the failure instead of a cost; a
// failing statement (a missing table or saved query, a pricing query that cannot run) is
// thrown as jet::Error, never given as a cost of 0.
std::optional<double> CalcPlanMenuCost(jet::Database& database, std::int32_t ownerId,
                                       std::int32_t eaterTypeId, int scope, std::int32_t rowGroup,
                                       bool flag, std::int32_t dishId);
