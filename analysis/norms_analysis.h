#pragma once

#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// The plan menu against the product norms.

enum class NormsOutcome { Done, NoDays };

// Refills vremTablAnaliz with the products of the analysed days for every active type of
// eaters of `menuTypeId`, rebuilds the queries cc (per type and product, the total) and zads1
// (every norm against the plan averaged over the analysed days) and the table jjj from zads1.
// NoDays, with nothing computed, when the menu type has no planned day. A failing statement is
// thrown.
NormsOutcome CalcNormsAnalysis(jet::Database& database, std::int32_t menuTypeId);

// The main list from the tables CalcNormsAnalysis left: the planned products that have no norm
// for their type of eaters, then "Итог" with the norm groups of each type of eaters (a group
// with no product planned shows once, with its lowest product and a plan of 0), then an
// empty last row.
AnalysisRows NormsListRows(jet::Database& database, std::int32_t menuTypeId);

// The work table of the norms list that closing a norms window drops: jjj, else ref2; the
// other stays for the next one. Nothing when neither exists.
void DropNormsWorkTable(jet::Database& database);
