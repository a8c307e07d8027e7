#include "platform/jet/sqlite_errors.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "platform/jet/error_texts.h"
#include "platform/jet/functions.h"
#include "platform/jet/schema_mapping.h"

namespace jet::detail {
namespace {

// The name after a prefix such as "no such table: ", without a schema qualifier.
QString NameAfter(const QString& message, const QString& prefix) {
    QString name = message.mid(prefix.size()).trimmed();
    if (name.startsWith(QLatin1String("main."))) {
        name = name.mid(5);
    }
    return name;
}

}  // namespace

Error ErrorFromSqlite(sqlite3* connection, int resultCode) {
    const char* raw = connection != nullptr ? sqlite3_errmsg(connection) : nullptr;
    if (std::optional<Error> functionError = FunctionErrorFromMessage(raw)) {
        return *functionError;
    }
    const QString message =
        raw != nullptr ? QString::fromUtf8(raw) : QString::fromUtf8(sqlite3_errstr(resultCode));
    const int extended = connection != nullptr ? sqlite3_extended_errcode(connection) : resultCode;

    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return MakeError(kDuplicateKey);
        case SQLITE_CONSTRAINT_CHECK:
            if (message.contains(QLatin1String(kSizeConstraintName))) {
                return MakeError(kFieldTooSmall);
            }
            if (message.contains(QLatin1String(kRangeConstraintName))) {
                return MakeError(kNumericFieldOverflow);
            }
            break;
        case SQLITE_CONSTRAINT_NOTNULL:
            return MakeError(kNullInRequired, message.section(QLatin1Char('.'), -1));
        default:
            break;
    }
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
            return MakeError(kNotADatabase,
                             QString::fromUtf8(sqlite3_db_filename(connection, "main")));
        case SQLITE_MISMATCH:
            return MakeError(kTypeMismatch);
        case SQLITE_ERROR: {
            static const QString kNoTable = QStringLiteral("no such table: ");
            static const QString kNoColumn = QStringLiteral("no such column: ");
            if (message.startsWith(kNoTable)) {
                return MakeError(kTableNotFound, NameAfter(message, kNoTable));
            }
            if (message.startsWith(kNoColumn)) {
                return MakeError(kTooFewParameters);
            }
            if (message.startsWith(QLatin1String("duplicate column name: "))) {
                return MakeError(kFieldExists,
                                 NameAfter(message, QStringLiteral("duplicate column name: ")));
            }
            static const QRegularExpression kExists(
                QStringLiteral("^(?:table|view) (.+) already exists$"));
            if (QRegularExpressionMatch match = kExists.match(message); match.hasMatch()) {
                return MakeError(kTableExists, match.captured(1).remove(QLatin1Char('"')));
            }
            if (message.contains(QLatin1String("syntax error")) ||
                message.startsWith(QLatin1String("incomplete input")) ||
                message.startsWith(QLatin1String("unrecognized token"))) {
                return MakeError(kSyntaxErrorInStatement);
            }
            break;
        }
        default:
            break;
    }
    return MakeError(kEngineError, message);
}

void CheckSqlite(sqlite3* connection, int resultCode) {
    if (resultCode != SQLITE_OK && resultCode != SQLITE_ROW && resultCode != SQLITE_DONE) {
        throw ErrorFromSqlite(connection, resultCode);
    }
}

}  // namespace jet::detail
