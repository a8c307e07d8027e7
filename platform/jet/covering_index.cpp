#include "platform/jet/covering_index.h"

#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

namespace jet {

void EnsureCoveringIndex(Database& database, const QString& table, const QString& name,
                         const QStringList& fields) {
    detail::Connection& connection = database.impl().live();
    const detail::TableInfo info = detail::RequireTableInfo(connection, table);
    QStringList columns;
    for (const QString& field : fields) {
        const FieldDef* found = info.definition.field(field);
        if (found == nullptr) {
            throw detail::MakeError(kItemNotFound, field);
        }
        columns << detail::QuoteIdentifier(found->name);
    }
    // "#" keeps it out of the names the layer reads back as the table's indexes ("$", "!").
    // Statements need not be made anew: SQLite prepares them again when it plans with it.
    detail::ExecuteSql(
        connection.handle(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
            .arg(detail::QuoteIdentifier(info.definition.name + QLatin1Char('#') + name),
                 detail::QuoteIdentifier(info.definition.name), columns.join(QLatin1String(", "))));
}

}  // namespace jet
