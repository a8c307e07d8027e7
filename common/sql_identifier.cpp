/*
 * Quotes a name for SQL: "plan menu" becomes "[plan menu]", while "a]b" throws, since "]" would
 * end the quoting early.
 */
#include "common/sql_identifier.h"

#include "platform/jet/error.h"

QString SqlIdentifier(const QString& name) {
    if (name.contains(QLatin1Char(']'))) {
        throw jet::Error(jet::kSyntaxError,
                         QStringLiteral("Недопустимое имя «%1» в инструкции SQL.").arg(name));
    }
    return QLatin1Char('[') + name + QLatin1Char(']');
}
