#pragma once

#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

// Copies the stored requirement CurrentRecordId of the day menu RequirementDayMenuId into a new
// working copy, its quantities as stored (empty net quantities as 0), each line with its
// product's balance on the day menu's date in the stored store (all stores for none), in whole
// grams, without the expense of the day menu's approved requirement. Shows
// "Идет заполнение меню-требования..." in the status bar.
// Done: sets WorkingCopyId, RequirementIsNew (false) and ExcludedExpenseId. Failed: nothing is
// written and no value changes.
RequirementOutcome LoadMenuRequirement(jet::Database& database);
