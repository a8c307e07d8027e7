/*
 * Wraps the life of a SQLite statement: prepare, bind, step, read columns, reset, finalize. SQL
 * goes in as UTF-8, and Values are converted by their type on binding and by the column's declared
 * type on reading. Failures of preparing, executing and stepping are thrown as mapped errors.
 * Cleanup sits in destructors, so a statement is reset and an unreleased savepoint undone when an
 * exception leaves the scope.
 */
#include "platform/jet/sqlite_statement.h"

#include <sqlite3.h>

#include "platform/jet/sqlite_errors.h"
#include "platform/jet/types.h"
#include "platform/jet/utf8_text.h"

namespace jet::detail {

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

StatementHandle PrepareStatement(sqlite3* connection, const QByteArray& utf8Sql) {
    sqlite3_stmt* statement = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused. No tail pointer
    // is asked for, so text after the first statement is ignored.
    const int rc =
        sqlite3_prepare_v3(connection, utf8Sql.constData(), static_cast<int>(utf8Sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw ErrorFromSqlite(connection, rc);
    }
    // Text holding only blanks or comments prepares with SQLITE_OK and no statement, so the handle
    // can be empty.
    return StatementHandle(statement);
}

void ExecuteSql(sqlite3* connection, const char* utf8Sql) {
    CheckSqlite(connection, sqlite3_exec(connection, utf8Sql, nullptr, nullptr, nullptr));
}

void ExecuteSql(sqlite3* connection, const QString& sql) {
    // The temporary UTF-8 array lives until the full expression ends, which covers the whole call.
    ExecuteSql(connection, sql.toUtf8().constData());
}

void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    switch (value.type()) {
        case ValueType::Null:
            sqlite3_bind_null(statement, index);
            break;
        case ValueType::Boolean:
        case ValueType::Integer:
            sqlite3_bind_int64(statement, index, value.integer());
            break;
        case ValueType::Double:
        case ValueType::Date:
            sqlite3_bind_double(statement, index, value.number());
            break;
        case ValueType::Text: {
            const QByteArray utf8 = value.text().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is destroyed at the end of this
            // case, before the statement runs.
            sqlite3_bind_text64(statement, index, utf8.constData(),
                                static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        }
    }
}

void BindValues(sqlite3_stmt* statement, std::span<const Value> values) {
    // Surplus values are ignored: three values for two placeholders bind two. With too few values,
    // the remaining placeholders keep what they had.
    const int count =
        std::min<int>(static_cast<int>(values.size()), sqlite3_bind_parameter_count(statement));
    for (int i = 0; i < count; ++i) {
        BindValue(statement, i + 1, values[i]);
    }
}

void AppendColumnValue(std::vector<Value>& cells, sqlite3_stmt* statement, int column,
                       int dataType) {
    // One column call, then the value's own accessors, which check nothing more. Each value is
    // made in its place in `cells`: reading rows is the layer's most frequent work.
    sqlite3_value* value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            cells.emplace_back();
            return;
        case SQLITE_INTEGER: {
            const std::int64_t number = sqlite3_value_int64(value);
            switch (dataType) {
                case dbBoolean:
                    cells.emplace_back(number != 0);
                    return;
                case dbDate:
                    cells.push_back(Value::Date(static_cast<double>(number)));
                    return;
                case dbCurrency:
                case dbSingle:
                case dbDouble:
                    // SQLite can hand back a whole number such as 5 for a fractional column; the
                    // cast keeps the Value a Double, whatever the row holds.
                    cells.emplace_back(static_cast<double>(number));
                    return;
                default:
                    cells.emplace_back(number);
                    return;
            }
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(value);
            switch (dataType) {
                case dbBoolean:
                    cells.emplace_back(number != 0);
                    return;
                case dbDate:
                    cells.push_back(Value::Date(number));
                    return;
                default:
                    cells.emplace_back(number);
                    return;
            }
        }
        default: {
            // The text is fetched before its length, because this call may convert the value and
            // sqlite3_value_bytes must count the converted bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            cells.emplace_back(TextFromUtf8(text, sqlite3_value_bytes(value)));
            return;
        }
    }
}

void RunToEnd(sqlite3* connection, sqlite3_stmt* statement) {
    StatementReset reset(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    // The error is built before reset's destructor runs, while the connection still holds the
    // message of the failed step.
    CheckSqlite(connection, rc);
}

StatementReset::~StatementReset() {
    // sqlite3_reset returns the last step's failure again, so its result adds nothing new.
    sqlite3_reset(statement_);
    if (bindings_ == Bindings::Clear) {
        sqlite3_clear_bindings(statement_);
    }
}

Savepoint::Savepoint(sqlite3* connection, const char* name) : connection_(connection), name_(name) {
    // The name goes into the SQL unquoted, so it must be a plain identifier. If this throws, the
    // destructor does not run and nothing is rolled back.
    ExecuteSql(connection_, QByteArray("SAVEPOINT " + name_).constData());
}

Savepoint::~Savepoint() {
    if (open_) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow. It
        // runs through sqlite3_exec directly because a destructor must not throw.
        const QByteArray undo = "ROLLBACK TO " + name_ + "; RELEASE " + name_;
        sqlite3_exec(connection_, undo.constData(), nullptr, nullptr, nullptr);
    }
}

void Savepoint::Release() {
    ExecuteSql(connection_, QByteArray("RELEASE " + name_).constData());
    // Reached only when RELEASE succeeded; after a failure the destructor still rolls back.
    open_ = false;
}

}  // namespace jet::detail
