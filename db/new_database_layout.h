#pragma once

#include <span>

#include "platform/jet/database.h"

// The layout of a new database file: every table with its fields, indexes and seed rows, the
// layer's own records, the kept totals with their triggers and the query statistics, exactly
// as the base tables followed by the upgrade pass leave them. The statements are made at build
// time by running that road once (db/layout/make_new_database_layout.cpp), so a new upgrade
// item reaches new files without a second copy of the schema; old files still take the pass.

// Writes the layout into `database`, a new file without tables, in one transaction. Any failure
// throws, and the file is then only fit to be removed.
void WriteNewDatabaseLayout(jet::Database& database);

// The generated SQLite statements, in the order they run.
std::span<const char* const> NewDatabaseLayoutStatements();
