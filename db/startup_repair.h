#pragma once

#include "platform/jet/database.h"

// Removes what interrupted work can leave behind: menu-requirements whose header, day-menu
// links and product lines no longer belong together, the rows of the requirement working
// copies, and duplicated plan-menu rows (the one with the lowest id stays). Works only once
// the main window's load has begun, which the caller tells (`mainWindowLoaded`); shows its
// progress in the main window's progress bar and nothing else. Failing statements are passed
// over.
void CheckAndRepairDatabase(jet::Database& database, bool mainWindowLoaded);
