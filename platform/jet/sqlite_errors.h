#pragma once

#include <QString>
#include <functional>

#include "platform/jet/error.h"

struct sqlite3;

// SQLite's result codes and messages turned into the engine's error numbers.
namespace jet::detail {

// The error for a failed call on `connection` that returned `resultCode`. Once the engine has
// rolled the program's transaction back by itself, it is the first error of that transaction
// (see Connection::abandonedBy).
Error ErrorFromSqlite(sqlite3* connection, int resultCode);
// The error that `resultCode` and the connection's message tell by themselves.
Error DescribedError(sqlite3* connection, int resultCode);

// Throws ErrorFromSqlite unless `resultCode` is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void CheckSqlite(sqlite3* connection, int resultCode);

}  // namespace jet::detail

namespace jet {

// What a failed call on `connection` that returned `resultCode` means to the user, in Russian,
// for code that calls SQLite itself.
QString FailureText(sqlite3* connection, int resultCode);

// Told the path of an open database file that was deleted or moved while open, at each write
// that fails for it, from inside the failing call; the program offers to save a copy while
// the connection can still read it.
void SetFileGoneHandler(std::function<void(const QString& path)> handler);

// Given the engine's own text of each failure that has no sentence of its own for the user
// (who is told its number); without one the text goes to the program's warnings.
void SetEngineTextLog(std::function<void(const QString& text)> log);

}  // namespace jet
