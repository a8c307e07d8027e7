#include "db/new_database_layout.h"

#include <sqlite3.h>

#include "platform/jet/sqlite_errors.h"

void WriteNewDatabaseLayout(jet::Database& database) {
    jet::Transaction transaction(database);
    sqlite3* handle = database.handle();
    for (const char* statement : NewDatabaseLayoutStatements()) {
        const int result = sqlite3_exec(handle, statement, nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            throw jet::detail::ErrorFromSqlite(handle, result);
        }
    }
    transaction.Commit();
    // The tables were made in SQLite's own terms, past what the layer keeps about the file.
    database.ForgetCachedSchema();
}
