#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// Deletes the working copy `workingCopyId` (its header, day-menu link and lines) in one
// transaction; a copy that is not there changes nothing. A failure throws and deletes nothing.
void ClearTempRequirement(jet::Database& database, std::int32_t workingCopyId);
