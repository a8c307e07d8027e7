#pragma once

#include "platform/jet/error.h"

struct sqlite3;

// SQLite's result codes and messages turned into the engine's error numbers.
namespace jet::detail {

// The error for a failed call on `connection` that returned `resultCode`.
Error ErrorFromSqlite(sqlite3* connection, int resultCode);

// Throws ErrorFromSqlite unless `resultCode` is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void CheckSqlite(sqlite3* connection, int resultCode);

}  // namespace jet::detail
