#pragma once

#include "db/table_definition.h"

// The fields later versions added to existing tables, as 33 numbered upgrade items applied
// in order to every file that is opened.
inline constexpr int kUpgradeItemCount = 33;

// Fills `definition` with upgrade item n (1..33): the table (in capitals), the fields to add
// with their types and sizes, and the first values of the items that carry them (one entry
// per field, "" for none; empty for items without first values). Index lists and attributes
// are not set: added fields take the engine's default attributes.
void DefineUpgradeItem(int n, TableDefinition& definition);
