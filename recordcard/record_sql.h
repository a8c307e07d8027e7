#pragma once

#include <QString>
#include <cstdint>

// The SQL text that selects the row the record card shows, per mode, from the row's id and,
// for the menu-requirement cell, from the Req* hand-over values. Every value
// written into the texts is a whole number.

// The record query of row `recordId` of `mode` (the card passes PrintParameters for
// RequirementPrintParameters); "" for a mode outside 0..70.
QString BuildRecordSql(int mode, std::int32_t recordId);

// The rows of the menu-requirement cell (type of eaters unless ReqEaterTypeId is 0, dish, meal
// unless MenuTypeStatus is 1, product, working copy) with their product and unit, ordered by
// the row key: one definition for the shares, their recalculation and the write-back.
QString RequirementCellRowsSql();
