#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// The two days before and the two after `dayId` in the cycle of `menuTypeId` (its days in
// ascending id, taken as a ring), left in NeighbourDayIds; all 0 for a menu type without days.
void NeighbourDays(jet::Database& database, std::int32_t menuTypeId, std::int32_t dayId);

// Whether dish `cardId` of plan menu `menuTypeId` repeats: with `gapTest`, on two days less
// than three places apart in the cycle (or twice on one day); on the neighbouring days of the
// last NeighbourDays call; or on `dayId` itself (twice when `needTwo`). Unless `keepEditedRow`,
// the row EditedPlanMenuRowId is left out of the neighbour and same-day counts.
bool FindDishRepeats(jet::Database& database, std::int32_t menuTypeId, std::int32_t cardId,
                     bool gapTest, std::int32_t dayId, bool keepEditedRow, bool needTwo);

// Whether dish `cardId` may be added to planned day `dayId` (and meal `mealId` when the plan
// menu groups by meal, `menuTypeStatus` 2); the row being edited (CurrentRecordId, not a copy)
// does not block. Otherwise shows why and returns false.
bool CanAddDishToPlanDay(jet::Database& database, std::int32_t dayId, std::int32_t cardId,
                         std::int32_t mealId, int menuTypeStatus);
