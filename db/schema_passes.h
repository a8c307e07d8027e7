#pragma once

#include "db/table_definition.h"
#include "platform/jet/database.h"

// The passes over whole-table definitions. Each shows its own message on failure and then
// answers false.

// A new, empty file: creates the 35 base tables with their primary keys.
bool CreateBaseTables(jet::Database& database);

// An existing file: compares the 35 base tables with their definitions and stops at the first
// difference (table names and index field lists letter case included).
bool VerifyBaseTables(jet::Database& database);
// One base table; `definition` names it in the failure messages.
bool VerifyBaseTable(jet::Database& database, const TableDefinition& definition);

// An existing file: creates each further table it lacks, with its primary key and seed rows,
// each table in a transaction of its own.
bool CreateMissingExtraTables(jet::Database& database);
bool CreateFurtherTable(jet::Database& database, const TableDefinition& definition);
