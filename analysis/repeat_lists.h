#pragma once

#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// Dishes that come back within two planned days either side (the cycle wrapping) or twice on
// one day. The plan-menu row `leftOutRowId` (the one being edited in the plan-menu window; 0:
// none) is left out of the counts.

// Every dish of the plan menu once, by name: card number ("5/12"), name and the hidden card id;
// red and bold when the dish repeats on any of its days.
AnalysisRows DishRepeatRows(jet::Database& database, std::int32_t menuTypeId,
                            std::int32_t leftOutRowId);

// The serving days of dish `cardId` in day order, one row per plan row; red and bold on the
// days it repeats.
AnalysisRows DishDayRows(jet::Database& database, std::int32_t menuTypeId, std::int32_t cardId,
                         std::int32_t leftOutRowId);
