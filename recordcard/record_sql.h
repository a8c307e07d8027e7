#pragma once

#include <QString>
#include <cstdint>

#include "common/record_card_context.h"

// The SQL text that selects the row the record card shows, per mode, from the row's id and,
// for the menu-requirement cell, from the cell. Every value written into the texts is a whole
// number.

// The record query of row `recordId` of `mode` (the card passes PrintParameters for
// RequirementPrintParameters); "" for a mode outside 0..70.
QString BuildRecordSql(int mode, std::int32_t recordId, const RequirementCell& cell);

// The rows of the menu-requirement cell (type of eaters unless it is 0, dish, meal unless the
// dishes go by dish category, product, working copy) with their product and unit, ordered by
// the row key: one definition for the shares, their recalculation and the write-back.
QString RequirementCellRowsSql(const RequirementCell& cell);
