#include "calc/work_queries.h"

#include "platform/jet/querydefs.h"

void DeleteQueries(jet::Database& database, const QStringList& names) {
    const QStringList existing = database.queryDefs().names();
    for (auto it = existing.crbegin(); it != existing.crend(); ++it) {
        if (names.contains(*it)) {
            database.queryDefs().Delete(*it);
        }
    }
}

void CreateQuery(jet::Database& database, const QString& name, const QString& sql) {
    database.queryDefs().ReplaceTemporary(name, sql);
}
