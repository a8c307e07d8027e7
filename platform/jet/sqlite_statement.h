#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/jet/value.h"

struct sqlite3;
struct sqlite3_stmt;

// Thin helpers over SQLite's statements: preparing, binding Values and reading columns as Values.
namespace jet::detail {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares one statement; throws the mapped error.
StatementHandle PrepareStatement(sqlite3* connection, const QByteArray& utf8Sql);

// Runs SQL text of one or more statements without result rows; throws the mapped error.
void ExecuteSql(sqlite3* connection, const char* utf8Sql);
void ExecuteSql(sqlite3* connection, const QString& sql);

// Binds `value` to the 1-based placeholder `index`: yes/no as -1/0, dates as day numbers.
void BindValue(sqlite3_stmt* statement, int index, const Value& value);
void BindValues(sqlite3_stmt* statement, std::span<const Value> values);
inline void BindValues(sqlite3_stmt* statement, const std::vector<Value>& values) {
    BindValues(statement, std::span<const Value>(values));
}

// Appends the column of the current row to `cells` as a Value of the engine's type `dataType`
// (a DataType code, 0 when unknown: then the stored value's own class decides).
void AppendColumnValue(std::vector<Value>& cells, sqlite3_stmt* statement, int column,
                       int dataType);

// Steps the statement to its end and resets it; throws on failure.
void RunToEnd(sqlite3* connection, sqlite3_stmt* statement);

// Resets a statement when the scope ends, so that a cached statement never holds a read or
// write lock between uses, and clears its bindings unless every run binds all its parameters
// anew (then clearing them is only work).
class StatementReset {
public:
    enum class Bindings { Clear, Keep };
    explicit StatementReset(sqlite3_stmt* statement, Bindings bindings = Bindings::Clear)
        : statement_(statement), bindings_(bindings) {}
    ~StatementReset();
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement_;
    Bindings bindings_;
};

// A savepoint for a change of several statements: rolled back on destruction unless released.
class Savepoint {
public:
    Savepoint(sqlite3* connection, const char* name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release();

private:
    sqlite3* connection_;
    QByteArray name_;
    bool open_ = true;
};

}  // namespace jet::detail
