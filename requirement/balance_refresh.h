#pragma once

#include <cstdint>

#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

// What a requirement window counts its balances by: its own working copy, day menu, store
// (0: all) and the expense document left out (0: none).
struct BalanceRefresh {
    std::int32_t copyId = 0;
    std::int32_t dayMenuId = 0;
    std::int32_t storeId = 0;
    std::int32_t excludedExpenseDocumentId = 0;
};

// Sets the balance (ost) of every line of the working copy to its product's balance on the
// day menu's date in the store, in whole grams over the factor of the product's unit (0 for a
// product without counted lots), in one transaction. Failed: no balance changes.
RequirementOutcome RefreshRequirementBalances(jet::Database& database,
                                              const BalanceRefresh& refresh);
