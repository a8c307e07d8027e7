#pragma once

#include <QString>

// The SQL text that selects the row the record card shows, per mode, from CurrentRecordId and,
// for the menu-requirement cell (modes 45 and 46), from the Req* hand-over values. Every value
// written into the texts is a whole number.

// The record query of `mode` (the card passes 39 for 58); "" for a mode outside 0..70.
QString BuildRecordSql(int mode);

// The rows of the menu-requirement cell (type of eaters unless ReqEaterTypeId is 0, dish, meal
// unless MenuTypeStatus is 1, product, working copy) with their product and unit, ordered by
// the row key: one definition for the shares, their recalculation and the write-back.
QString RequirementCellRowsSql();
