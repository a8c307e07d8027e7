#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/jet/database.h"

// Asks for the number of planned days of a menu type: gets the prompt, the title and the
// proposed answer, returns the text typed (empty when cancelled).
using PlanDayCountQuestion =
    std::function<QString(const QString& prompt, const QString& title, const QString& proposed)>;

// Gives a menu type without days its days "День 1" .. "День N" in one transaction; N = 0 asks
// through `ask`. PlanDaysCreated is -1 when days were made, else 0. An answer that is no whole
// number from 1 to 32767 makes no days; 0 gets the warning "Не введено количество дней!".
void CreatePlanDays(jet::Database& database, std::int32_t menuTypeId, int count,
                    const PlanDayCountQuestion& ask);

// The planned day `places` places after `dayId` in the cycle of `menuTypeId` (days in
// ascending id, no wrap); 0 when there is none.
std::int32_t PlanDayAfter(jet::Database& database, std::int32_t dayId, std::int32_t places,
                          std::int32_t menuTypeId);
