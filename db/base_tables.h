#pragma once

#include "db/table_definition.h"

// The 35 base tables every database file holds from its creation, numbered 1..35.
inline constexpr int kBaseTableCount = 35;

// Fills `definition` with base table n (1..35): its name, fields and primary key (INF has no
// index). Any other n leaves `definition` as it was. DefFieldDefaults is not touched.
void DefineBaseTable(int n, TableDefinition& definition);
