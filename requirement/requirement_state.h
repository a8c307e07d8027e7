#pragma once

#include <cstdint>

#include "requirement/requirement_outcome.h"

// The working copy the next menu-requirement window opens on: the command that computed or
// loaded it publishes it, and the window takes it into its own ids as it loads (with
// RequirementDayMenuId and CurrentRecordId of common/shared_state.h). Nothing below the windows
// reads them.

// Key (idm1) of the working copy.
inline std::int32_t WorkingCopyId = 0;
// The working copy was computed afresh and never stored.
inline bool RequirementIsNew = false;
// Expense document (expence_docum.id) whose lines the balances leave out: the one the
// requirement itself was written off by; 0 for none.
inline std::int32_t ExcludedExpenseId = 0;

// Publishes a done computation or load for the window about to open.
inline void PublishWorkingCopy(const WorkingCopyResult& copy) {
    WorkingCopyId = copy.workingCopyId;
    RequirementIsNew = copy.isNew;
    ExcludedExpenseId = copy.excludedExpenseId;
}
