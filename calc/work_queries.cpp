#include "calc/work_queries.h"

#include "platform/jet/querydefs.h"

void CreateQuery(jet::Database& database, const QString& name, const QString& sql) {
    database.queryDefs().ReplaceTemporary(name, sql);
}
