#pragma once

#include "platform/jet/database.h"

// Indexes and kept sums that only speed reading up, made where missing at every open: the
// balance of every lot on a date sums the approved expense and write-off lines of each lot,
// and reads them from these instead of from every line of history. A file without them gives
// the same figures, only slower; one that cannot be made is logged and passed over.
void EnsureReadingIndexes(jet::Database& database);
