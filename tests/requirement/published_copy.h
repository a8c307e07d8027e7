#pragma once

#include "common/shared_state.h"
#include "platform/jet/database.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_state.h"

// The opener's road to a requirement window: the copy of day menu RequirementDayMenuId (the
// stored requirement CurrentRecordId for a load) computed or loaded and, when done, published
// for the window about to open, as the reference window's commands do.
inline WorkingCopyResult ComputeAndPublish(jet::Database& database, bool quiet = false) {
    const WorkingCopyResult copy =
        ComputeRequirement(database, {.dayMenuId = RequirementDayMenuId, .quiet = quiet});
    if (copy.done()) {
        PublishWorkingCopy(copy);
        MenuTypeStatus = copy.menuTypeStatus;
    }
    return copy;
}

inline WorkingCopyResult LoadAndPublish(jet::Database& database) {
    const WorkingCopyResult copy = LoadRequirement(
        database, {.dayMenuId = RequirementDayMenuId, .requirementId = CurrentRecordId});
    if (copy.done()) {
        PublishWorkingCopy(copy);
    }
    return copy;
}
