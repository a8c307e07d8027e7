#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// Gives a menu type without days its days "День 1" .. "День N" in one transaction; N = 0 asks
// the user for N. True when days were made. An answer that is no whole number from 1 to 32767
// makes no days; 0 gets the warning "Не введено количество дней!". Throws jet::Error when the
// days cannot be written; none are made then.
bool CreatePlanDays(jet::Database& database, std::int32_t menuTypeId, int count);

// What counting past the last planned day of a cycle gives.
enum class PastLastDay {
    None,  // no day: 0
    Wrap,  // the count goes on from the first day, by position
};

// The planned day `places` places after `dayId` in the cycle of `menuTypeId` (days in
// ascending id); 0 when `dayId` is not among them, `places` is negative or, without the wrap,
// the days run out.
std::int32_t PlanDayAfter(jet::Database& database, std::int32_t dayId, std::int32_t places,
                          std::int32_t menuTypeId, PastLastDay pastLast = PastLastDay::None);

struct PlanDay {
    std::int32_t id = 0;
    QString name;
};

// The planned days of a menu type, in ascending id.
std::vector<PlanDay> MenuTypeDays(jet::Database& database, std::int32_t menuTypeId);
