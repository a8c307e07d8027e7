#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The planned days an automatic order covers for one menu type: `dayCount` days from the first
// one in the menu type's days by ascending id, going on from its first day after its last one
// (by position, whatever gaps the ids have). A count below 1 counts as 1.

// The days covered, first day first; empty when the first day is not one of the menu type's.
std::vector<std::int32_t> OrderedDays(jet::Database& database, std::int32_t menuTypeId,
                                      std::int32_t firstDayId, int dayCount);

// " pm.id_day = A or pm.id_day = B ..." over the days covered.
QString OrderDayCondition(const std::vector<std::int32_t>& days);

// What the day dialog offers for a menu type: the day that follows the days of the menu type's
// latest order (latest order date, then highest order id; drafts count) and the note that says
// so. No recommendation when the menu type has no order or that order's first day is gone.
struct DayRecommendation {
    std::int32_t lastFirstDayId = 0;
    std::int32_t dayId = 0;  // 0: none
    QString note;
};
DayRecommendation RecommendFirstDay(jet::Database& database, std::int32_t menuTypeId, int dayCount);
