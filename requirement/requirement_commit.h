#pragma once

#include <cstdint>
#include <optional>

#include "common/required_field.h"
#include "platform/jet/database.h"
#include "requirement/requirement_outcome.h"

// How a working copy is stored.
struct RequirementCommit {
    Required<std::int32_t> dayMenuId;
    // The working copy (idm1) whose lines are stored.
    Required<std::int32_t> workingCopyId;
    // The stored requirement (MENUTR.IDM) to update; one not stored (0) gets a new header.
    std::int32_t requirementId = 0;
    // The requirement's sum; none (it could not be computed): the stored one is kept.
    std::optional<double> sum{};
    bool approve = false;
    // The day menu's approval brought into line with the requirement's.
    bool updateDayMenu = false;
    // No status written anywhere: only the header's fields, the link and the lines.
    bool keepStatuses = false;
    // The store the requirement is linked with (0 or below: none).
    std::int32_t storeId = 0;
};

// Writes the working copy into the stored requirement: the header (a new one keeps the working
// copy's date, an existing one its own), the link with the store, and the lines, each working
// line as its own stored line (a meal only while the day menu's type of menu groups by meals).
// Unless statuses are kept, an approval withdraws the approval of the day menu's other
// requirements and their expense documents, a requirement stored unapproved takes its own
// expense document with it, and the day menu follows as the commit asks. All in one
// transaction.
// Done: `commit.requirementId` holds the stored header's id. Failed: nothing is written.
RequirementOutcome CommitMenuRequirement(jet::Database& database, RequirementCommit& commit);
