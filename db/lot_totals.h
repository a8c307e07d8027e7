#pragma once

#include "platform/jet/kept_sums.h"

// The approved expense and write-off of each lot, kept in the file by SQLite itself
// (id_storage, total, first_date, last_date): the balance of every lot on a date reads a lot's
// total from one row unless documents of that lot are dated on or after the date.
const jet::KeptSumsDefinition& LotExpenseTotals();
const jet::KeptSumsDefinition& LotWriteOffTotals();
