#pragma once

#include "db/table_definition.h"

// The further tables, numbered 1..38, created when a file lacks them. Their names are in
// capitals; a table stored in any letter case counts as present.
inline constexpr int kExtraTableCount = 38;

// Replaces the whole of `definition` with further table n (1..38); any other n leaves it as it
// was. Only RECEPTUR (20) carries default values, from which its first row is written.
void DefineExtraTables(int n, TableDefinition& definition);

// The default values of RECEPTUR: an empty text for its key, "Сборник" for both names.
QStringList DefineCollectionDefaults();
