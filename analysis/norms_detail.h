#pragma once

#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// The norms of one planned day (`dayId`), or of every analysed day in turn (-1), from the
// vremTablAnaliz the last norms analysis left: per day a day heading, then its types of eaters
// and norm groups against the full daily norm, products with a plan above 0 only; an empty
// last row. Rebuilds the queries sumpm and zads and the table ref2. A failing statement is
// thrown.
AnalysisRows NormsDayRows(jet::Database& database, std::int32_t menuTypeId, std::int32_t dayId);
