#pragma once

#include <memory>

#include "platform/jet/database.h"

// The one working database of the run, opened exclusively after start-up has brought it up
// to date and kept open until the program ends.

// The open database; throws jet::Error when none is open (the helpers that must not fail
// catch it and give their fallback result).
jet::Database& AppDatabase();
bool HasAppDatabase();
// Makes `database` the working database, closing the previous one.
void SetAppDatabase(std::unique_ptr<jet::Database> database);
// The working database goes on with the file `database` holds open, its own file closing:
// the windows and routines holding AppDatabase() work with that file from here on, none of
// them left holding a closed database.
void SwitchAppDatabaseFile(std::unique_ptr<jet::Database> database);
// Closes the working database; nothing happens when none is open.
void CloseAppDatabase();
// Hands the working database, still open, to the caller; none is open afterwards.
std::unique_ptr<jet::Database> TakeAppDatabase();
