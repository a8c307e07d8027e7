#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/jet/sqlite_statement.h"
#include "platform/jet/translator.h"
#include "platform/jet/value.h"

struct sqlite3;

// A statement translated and prepared once, with what its result columns are, and running it
// into rows held in memory.
namespace jet::detail {

struct ResultColumn {
    QString name;      // the recordset's name: "table.field" where two columns share a name
    QString baseName;  // the column's own name
    int type = 0;      // DataType; 0 when neither the declaration nor the expression tells it
    int size = 0;
    int declaredType = 0;  // DataType of the column's declaration alone, 0 without one
    QString table;         // the table the value comes from (also through saved queries), or empty
    QString column;        // the column of that table
    bool autoIncrement = false;
};

struct PreparedQuery {
    Statement statement;
    StatementHandle handle;          // empty for a crosstab, which builds its SELECT when run
    StatementHandle skippingHandle;  // statement.skippingSql, prepared when first run
    std::shared_ptr<const std::vector<ResultColumn>> columns;
    // Found when rows are first read for writing back: the one table the rows come from
    // (empty when read-only), and how each row's rowid is read: from a visible key column, or
    // from a leading rowid column of a second statement.
    bool writingKnown = false;
    QString editTable;
    int keyColumn = -1;
    StatementHandle rowidHandle;
    std::size_t lastRowCount = 0;  // rows of the last run: room is made for as many next time
    // SQLite prepares a statement again when the schema changed. The counts of that seen when
    // the columns were last found the described ones; a statement whose columns then differ
    // is stale and never used again.
    int handleReprepares = 0;
    int rowidReprepares = 0;
    bool stale = false;
    // Whether `handle` gives at most one row, so that reading stops at that row instead of
    // stepping SQLite on to its end. Found when the statement runs a second time (a text run
    // once pays nothing for it), and trusted while SQLite has not prepared the statement again
    // since: boundReprepares is its count of that when the bound was found.
    enum class RowBound { NotFound, One, Many };
    RowBound rowBound = RowBound::NotFound;
    int boundReprepares = 0;
    bool ranBefore = false;
};

struct ResultRows {
    std::shared_ptr<const std::vector<ResultColumn>> columns;
    std::vector<Value> cells;          // row by row
    std::vector<std::int64_t> rowids;  // per row, when editTable is set
    QString editTable;
    int keyColumn = -1;
};

// Prepares the SELECT of `statement` and describes its columns.
std::shared_ptr<PreparedQuery> PrepareSelect(sqlite3* connection, Statement statement);

// Prepares an action statement (or any statement without a row description).
std::shared_ptr<PreparedQuery> PrepareAction(sqlite3* connection, Statement statement);

// Runs a prepared SELECT with its parameters and reads every row; with `keepRowids` also what
// writing the rows back needs. A statement that SQLite prepared again after a change of the
// schema and that no longer gives the described columns is marked stale and fails with
// kEngineError rather than read one column under another's name.
ResultRows ReadRows(sqlite3* connection, PreparedQuery& query, const std::vector<Value>& parameters,
                    bool keepRowids = false);
// The same into `rows`, whose earlier content is replaced: the room of its buffers is reused,
// and its column description is only taken anew when it is another statement's.
void ReadRowsInto(sqlite3* connection, PreparedQuery& query, std::span<const Value> parameters,
                  bool keepRowids, ResultRows& rows);

// Fails with kTooFewParameters when fewer values are given than the statement has placeholders.
void CheckParameterCount(const PreparedQuery& query, std::span<const Value> parameters);

}  // namespace jet::detail
