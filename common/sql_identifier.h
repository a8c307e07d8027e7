#pragma once

#include <QString>

// A table or field name written into SQL text as a quoted identifier ("[name]"), so that a
// name is never read as part of the statement.
inline QString SqlIdentifier(const QString& name) {
    return QStringLiteral("[") + name + QStringLiteral("]");
}
