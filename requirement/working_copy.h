#pragma once

#include "platform/jet/database.h"

// Deletes the working copy WorkingCopyId (its header, day-menu link and lines) in one
// transaction; a copy that is not there changes nothing. WorkingCopyId is left as it was.
// A failure throws and deletes nothing.
void ClearTempRequirement(jet::Database& database);
