#pragma once

#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

// Computes a new working copy from the day menu RequirementDayMenuId: a line for every dish,
// type of eaters with eaters and product of the dish's card (a nested card's products booked
// under the outer dish), with the quantities per eater and for all eaters rounded by the
// product's rule and the product's store balance on the day menu's date (all stores, without
// the expense of the day menu's approved requirement). Shows its progress in the status bar
// unless `quiet` (nobody watches, as while a new database is filled).
// Done: sets WorkingCopyId, RequirementIsNew, ExcludedExpenseId and MenuTypeStatus. Failed:
// nothing is written and no value changes.
RequirementOutcome CalcMenuRequirement(jet::Database& database, bool quiet = false);
