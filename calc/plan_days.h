#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

// Gives a menu type without days its days "День 1" .. "День N" in one transaction; N = 0 asks
// the user for N. PlanDaysCreated is -1 when days were made, else 0. An answer that is no whole
// number from 1 to 32767 makes no days; 0 gets the warning "Не введено количество дней!".
void CreatePlanDays(jet::Database& database, std::int32_t menuTypeId, int count);

// The planned day `places` places after `dayId` in the cycle of `menuTypeId` (days in
// ascending id, no wrap); 0 when there is none.
std::int32_t PlanDayAfter(jet::Database& database, std::int32_t dayId, std::int32_t places,
                          std::int32_t menuTypeId);
