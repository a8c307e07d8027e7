#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace jet::detail {

// Whether the program SQLite made for `statement` shows that it gives at most one row: one
// result row instruction, and no path that runs an instruction twice (no loop, subroutine or
// coroutine). A lookup by a unique key is such a program, and reading it needs no step past
// its row. False when the listing shows anything else, holds an instruction not known here, or
// cannot be read: the caller then reads on to the end, as for any statement.
bool ProvenSingleRow(sqlite3* connection, sqlite3_stmt* statement);

}  // namespace jet::detail
