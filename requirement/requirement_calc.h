#pragma once

#include <cstdint>

#include "common/required_field.h"
#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

struct ComputeRequirementRequest {
    Required<std::int32_t> dayMenuId;
    // Nobody watches (as while a new database is filled): no progress in the status bar.
    bool quiet = false;
};

// Computes a new working copy from the day menu: a line for every dish, type of eaters with
// eaters and product of the dish's card (a nested card's products booked under the outer
// dish), with the quantities per eater and for all eaters rounded by the product's rule and the
// product's store balance on the day menu's date (all stores, without the expense of the day
// menu's approved requirement). Shows its progress in the status bar unless quiet.
// Done: the result names the new copy (isNew), the expense left out and how the day menu's
// type of menu groups its dishes. Failed: nothing is written.
WorkingCopyResult ComputeRequirement(jet::Database& database,
                                     const ComputeRequirementRequest& request);
