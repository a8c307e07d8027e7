#include "platform/jet/file_check.h"

#include <sqlite3.h>

#include "platform/jet/database.h"

namespace jet {

QStringList DamageFindings(Database& database, FileCheck depth) {
    sqlite3* connection = database.handle();
    QStringList findings;
    sqlite3_stmt* statement = nullptr;
    const char* sql = depth == FileCheck::Quick ? "PRAGMA quick_check" : "PRAGMA integrity_check";
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        findings.append(QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    int result = SQLITE_DONE;
    while (statement != nullptr && (result = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString line =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (line != QLatin1String("ok")) {
            findings.append(line);
        }
    }
    if (result != SQLITE_DONE) {
        findings.append(QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    sqlite3_finalize(statement);
    if (!findings.isEmpty()) {
        sqlite3_exec(connection, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    }
    return findings;
}

}  // namespace jet
