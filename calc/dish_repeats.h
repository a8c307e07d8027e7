#pragma once

#include <cstdint>

#include "common/required_field.h"
#include "platform/jet/database.h"

// The two cyclic neighbours of a planned day on each side.
struct NeighbourDaySet {
    std::int32_t BeforeDayA = 0;
    std::int32_t BeforeDayB = 0;
    std::int32_t AfterDayA = 0;
    std::int32_t AfterDayB = 0;
};

// The two days before and the two after `dayId` in the cycle of `menuTypeId` (its days in
// ascending id, taken as a ring); all 0 for a menu type without days.
NeighbourDaySet NeighbourDays(jet::Database& database, std::int32_t menuTypeId, std::int32_t dayId);

// Whether dish `cardId` of plan menu `menuTypeId` repeats: with `gapTest`, on two days less
// than three places apart in the cycle (or twice on one day); on the two days before or after
// `dayId`; or on `dayId` itself (twice when `needTwo`). The row `leftOutRowId` (a row being
// moved or edited; 0: none) is left out of the neighbour and same-day counts.
struct DishRepeatQuery {
    Required<std::int32_t> menuTypeId;
    Required<std::int32_t> cardId;
    Required<std::int32_t> dayId;
    bool gapTest = false;
    std::int32_t leftOutRowId = 0;
    bool needTwo = false;
};
bool FindDishRepeats(jet::Database& database, const DishRepeatQuery& query);

// Dish `cardId` for planned day `dayId` (and meal `mealId` when the plan menu groups by meal,
// `menuTypeStatus` 2). `keptRowId` is the row being changed, which does not block itself; 0 for
// a new row or a copy, which every row of the day holding the dish blocks.
struct PlanDayDish {
    Required<std::int32_t> dayId;
    Required<std::int32_t> cardId;
    Required<std::int32_t> mealId;
    Required<int> menuTypeStatus;
    Required<std::int32_t> keptRowId;
};
// Whether the dish may be added; otherwise shows why and returns false.
bool CanAddDishToPlanDay(jet::Database& database, const PlanDayDish& dish);
