#pragma once

#include "platform/jet/database.h"

// The steps after the schema upgrade.

// Gives every menu type without a total share of the day's energy (sumdolpotr 0 or Null) the
// total of the energy distribution over meals, or 100 when that total is not between 0 and 100.
void DefaultMenuTypeEnergyTotals(jet::Database& database);

// Makes ten amount, switch and name fields take the type (or, for two long-text fields, the
// size) this version expects, adding a missing one and converting one of another type in place
// with its values. False, after its message, on a missing table or a failed change.
bool ConvertFieldTypes(jet::Database& database);

// Indexes each field named "id…" (longer than "id") of every table with at most one index.
// Failures are passed over.
void IndexIdFields(jet::Database& database);
