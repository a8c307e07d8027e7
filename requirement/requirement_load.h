#pragma once

#include <cstdint>

#include "common/required_field.h"
#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

struct LoadRequirementRequest {
    Required<std::int32_t> dayMenuId;
    // The stored requirement (MENUTR.IDM) of that day menu.
    Required<std::int32_t> requirementId;
    // Each line with its product's balance, as the window shows it. A copy made only to be
    // expensed again reads none: the expense walks the lots itself, and on a file of years
    // the balances are most of the load.
    bool withBalances = true;
};

// Copies the stored requirement into a new working copy, its quantities as stored (empty net
// quantities as 0), each line with its product's balance on the day menu's date in the stored
// store (all stores for none), in whole grams, without the expense of the day menu's approved
// requirement (without balances: empty). Shows "Идет заполнение меню-требования..." in the status
// bar. Done: the result names the new copy (not new) and the expense left out. Failed: nothing is
// written.
WorkingCopyResult LoadRequirement(jet::Database& database, const LoadRequirementRequest& request);
