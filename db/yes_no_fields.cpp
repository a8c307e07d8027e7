#include "db/yes_no_fields.h"

#include "db/skip_errors.h"
#include "platform/jet/tabledefs.h"

void RenewYesNoFields(jet::Database& database) {
    QStringList tables;
    SkipErrors([&] { tables = database.tableDefs().names(); });
    for (const QString& table : tables) {
        SkipErrors([&] { database.tableDefs().RenewYesNoFields(table); });
    }
}
