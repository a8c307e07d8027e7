#include "platform/jet/prepared_query.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "platform/jet/error_texts.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/single_row_program.h"
#include "platform/jet/sqlite_errors.h"

namespace jet::detail {
namespace {

QString Utf8(const char* text) {
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

// The type hint of result column `position` of `count`: hints before the first "*" belong to the
// leading columns, hints after the last one to the trailing columns; the columns a "*" stands
// for come from tables and need none.
int TypeHint(const std::vector<int>& hints, std::size_t position, std::size_t count) {
    const auto firstStar = std::find(hints.begin(), hints.end(), kStarColumnType);
    if (firstStar == hints.end()) {
        return position < hints.size() ? hints[position] : 0;
    }
    const std::size_t leading = static_cast<std::size_t>(firstStar - hints.begin());
    if (position < leading) {
        return hints[position];
    }
    const auto lastStar = std::find(hints.rbegin(), hints.rend(), kStarColumnType);
    const std::size_t trailing = static_cast<std::size_t>(lastStar - hints.rbegin());
    const std::size_t fromEnd = count - 1 - position;
    return fromEnd < trailing ? hints[hints.size() - 1 - fromEnd] : 0;
}

// Result column names as SQLite gives them with long names switched on: a qualified column is
// named as written ("s.id", "p.id"). The connection's default naming is restored afterwards.
std::vector<QString> WrittenColumnNames(sqlite3* connection, const char* sql) {
    struct Naming {
        sqlite3* connection;
        ~Naming() {
            sqlite3_exec(connection,
                         "PRAGMA full_column_names = OFF; PRAGMA short_column_names = ON", nullptr,
                         nullptr, nullptr);
        }
    } restore{connection};
    ExecuteSql(connection, "PRAGMA short_column_names = OFF; PRAGMA full_column_names = OFF");
    const StatementHandle statement = PrepareStatement(connection, QByteArray(sql));
    std::vector<QString> names;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
        names.push_back(Utf8(sqlite3_column_name(statement.get(), i)).remove(QLatin1Char('"')));
    }
    return names;
}

// The columns of each "*" and "t.*" named by the source they come from ("q.id"), the other
// columns left unnamed; empty when a source's columns cannot be counted. SQLite's own full
// names cannot serve: they also rename the columns a "*" gives inside a subquery in FROM, so
// that the statement's references to them no longer resolve.
std::vector<QString> StarColumnNames(sqlite3* connection, const std::vector<int>& typeHints,
                                     const std::vector<std::vector<StarSource>>& starSources,
                                     std::size_t count) {
    std::vector<QString> names;
    auto star = starSources.begin();
    for (const int hint : typeHints) {
        if (hint != kStarColumnType) {
            names.emplace_back();
            continue;
        }
        if (star == starSources.end()) {
            return {};
        }
        for (const StarSource& source : *star) {
            if (source.reference.isEmpty()) {
                return {};  // a subquery without a name
            }
            sqlite3_stmt* probe = nullptr;
            const int rc = sqlite3_prepare_v2(connection, source.columnsSql.c_str(), -1, &probe,
                                              nullptr);
            const StatementHandle owned(probe);
            if (rc != SQLITE_OK) {
                return {};
            }
            for (int i = 0; i < sqlite3_column_count(probe); ++i) {
                names.push_back(source.reference + QLatin1Char('.') +
                                Utf8(sqlite3_column_name(probe, i)));
            }
        }
        ++star;
    }
    return names.size() == count ? names : std::vector<QString>();
}

// Columns that share a name are named as the engine names them: by the table or alias they
// come from, as the statement writes it ("s.id", "p.id").
void QualifySharedNames(sqlite3* connection, sqlite3_stmt* handle, const Statement& statement,
                        std::vector<ResultColumn>& columns) {
    QHash<QString, int> nameCounts;
    for (const ResultColumn& column : columns) {
        ++nameCounts[column.baseName.toCaseFolded()];
    }
    std::vector<QString> written;
    std::vector<QString> full;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ResultColumn& column = columns[i];
        column.name = column.baseName;
        if (nameCounts.value(column.baseName.toCaseFolded()) < 2) {
            continue;
        }
        if (written.empty()) {
            written = WrittenColumnNames(connection, sqlite3_sql(handle));
            full = StarColumnNames(connection, statement.columnTypes, statement.starSources,
                                   columns.size());
        }
        if (i < written.size() && written[i].contains(QLatin1Char('.'))) {
            column.name = written[i];
        } else if (i < full.size() && !full[i].isEmpty()) {
            column.name = full[i];
        }
    }
}

std::vector<ResultColumn> DescribeColumns(sqlite3* connection, sqlite3_stmt* handle,
                                          const Statement& statement) {
    const std::vector<int>& typeHints = statement.columnTypes;
    const int count = sqlite3_column_count(handle);
    std::vector<ResultColumn> columns;
    columns.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ResultColumn column;
        column.baseName = Utf8(sqlite3_column_name(handle, i));
        column.table = Utf8(sqlite3_column_table_name(handle, i));
        column.column = Utf8(sqlite3_column_origin_name(handle, i));
        const QString declared = Utf8(sqlite3_column_decltype(handle, i));
        if (!column.table.isEmpty()) {
            int autoIncrement = 0;
            sqlite3_table_column_metadata(connection, "main", column.table.toUtf8().constData(),
                                          column.column.toUtf8().constData(), nullptr, nullptr,
                                          nullptr, nullptr, &autoIncrement);
            column.autoIncrement = autoIncrement != 0;
        }
        column.declaredType = DataTypeOfDeclaration(declared);
        const FieldDef field =
            FieldFromDeclaration(column.baseName, declared, column.autoIncrement);
        column.type = field.type;
        column.size = field.size;
        if (column.type == 0) {
            column.type =
                TypeHint(typeHints, static_cast<std::size_t>(i), static_cast<std::size_t>(count));
        }
        columns.push_back(std::move(column));
    }
    QualifySharedNames(connection, handle, statement, columns);
    return columns;
}

int Reprepares(sqlite3_stmt* handle) {
    return handle != nullptr ? sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

// Whether a statement, after `hidden` leading columns, still gives the described columns: the
// same names, from the same table columns, declared as the same types.
bool GivesColumns(sqlite3_stmt* handle, int hidden, const std::vector<ResultColumn>& columns) {
    if (sqlite3_column_count(handle) != static_cast<int>(columns.size()) + hidden) {
        return false;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int at = static_cast<int>(i) + hidden;
        const ResultColumn& column = columns[i];
        if (column.baseName.compare(Utf8(sqlite3_column_name(handle, at)), Qt::CaseInsensitive) !=
                0 ||
            column.table.compare(Utf8(sqlite3_column_table_name(handle, at)),
                                 Qt::CaseInsensitive) != 0 ||
            column.column.compare(Utf8(sqlite3_column_origin_name(handle, at)),
                                  Qt::CaseInsensitive) != 0 ||
            column.declaredType !=
                DataTypeOfDeclaration(Utf8(sqlite3_column_decltype(handle, at)))) {
            return false;
        }
    }
    return true;
}

// The one table every column with a source comes from, or empty.
QString SingleSourceTable(const std::vector<ResultColumn>& columns) {
    QString table;
    for (const ResultColumn& column : columns) {
        if (column.table.isEmpty()) {
            continue;
        }
        if (table.isEmpty()) {
            table = column.table;
        } else if (table.compare(column.table, Qt::CaseInsensitive) != 0) {
            return {};
        }
    }
    return table;
}

// The SELECT with the rowid of its one table in front, or nothing when SQLite refuses it
// (a saved query or a subquery as the source).
StatementHandle WithRowid(sqlite3* connection, const std::string& sql) {
    static const QRegularExpression kSelect(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromStdString(sql);
    const QRegularExpressionMatch match = kSelect.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    const QByteArray withRowid =
        (QStringLiteral("SELECT rowid AS \"__rowid\", ") + text.mid(match.capturedEnd())).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection, withRowid.constData(), static_cast<int>(withRowid.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {};
    }
    return StatementHandle(statement);
}

// Finds whether the rows of `query` can be written back to one table, and how to read each
// row's rowid. Once per statement: kept out of the path every run takes.
[[gnu::cold]] void FindWriting(sqlite3* connection, PreparedQuery& query) {
    query.writingKnown = true;
    const std::vector<ResultColumn>& columns = *query.columns;
    const QString table = query.statement.combinesRows ? QString() : SingleSourceTable(columns);
    if (table.isEmpty()) {
        return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].autoIncrement && columns[i].table.compare(table, Qt::CaseInsensitive) == 0) {
            query.keyColumn = static_cast<int>(i);
            query.editTable = table;
            return;
        }
    }
    // In a join "rowid" may name the rowid of another source than the columns' table.
    if (!query.statement.joined) {
        query.rowidHandle = WithRowid(connection, query.statement.sql);
        query.rowidReprepares = Reprepares(query.rowidHandle.get());
    }
    if (query.rowidHandle) {
        query.editTable = table;
    }
}

// The statement's row bound, looked for once it runs a second time.
[[gnu::cold]] void FindRowBound(sqlite3* connection, PreparedQuery& query) {
    query.rowBound = ProvenSingleRow(connection, query.handle.get())
                         ? PreparedQuery::RowBound::One
                         : PreparedQuery::RowBound::Many;
    query.boundReprepares = Reprepares(query.handle.get());
}

// After SQLite prepared the statement again: its columns must still be the described ones.
[[gnu::cold]] void CheckStillDescribed(PreparedQuery& query, sqlite3_stmt* handle, int hidden,
                                       int reprepares, int& seenReprepares) {
    if (!GivesColumns(handle, hidden, *query.columns)) {
        query.stale = true;
        throw MakeError(kEngineError, QStringLiteral("таблицы базы данных изменились, запрос нужно "
                                                     "выполнить заново"));
    }
    seenReprepares = reprepares;
}

}  // namespace

std::shared_ptr<PreparedQuery> PrepareSelect(sqlite3* connection, Statement statement) {
    auto query = std::make_shared<PreparedQuery>();
    query->handle = PrepareStatement(connection, QByteArray::fromStdString(statement.sql));
    query->columns = std::make_shared<const std::vector<ResultColumn>>(
        DescribeColumns(connection, query->handle.get(), statement));
    query->handleReprepares = Reprepares(query->handle.get());
    query->statement = std::move(statement);
    return query;
}

std::shared_ptr<PreparedQuery> PrepareAction(sqlite3* connection, Statement statement) {
    auto query = std::make_shared<PreparedQuery>();
    query->handle = PrepareStatement(connection, QByteArray::fromStdString(statement.sql));
    query->statement = std::move(statement);
    return query;
}

void CheckParameterCount(const PreparedQuery& query, std::span<const Value> parameters) {
    const int needed = sqlite3_bind_parameter_count(query.handle.get());
    const int missing = needed - static_cast<int>(parameters.size());
    if (missing > 0) {
        throw MakeError(kTooFewParameters, QString::number(missing));
    }
}

ResultRows ReadRows(sqlite3* connection, PreparedQuery& query, const std::vector<Value>& parameters,
                    bool keepRowids) {
    ResultRows rows;
    ReadRowsInto(connection, query, parameters, keepRowids, rows);
    return rows;
}

// A lookup by key spends most of its time in SQLite, whose code and this path's together only
// just fit the processor's instruction cache: what runs once per statement or only after a
// change of the schema is kept in cold functions, out of the lines every run touches.
void ReadRowsInto(sqlite3* connection, PreparedQuery& query, std::span<const Value> parameters,
                  bool keepRowids, ResultRows& rows) {
    CheckParameterCount(query, parameters);
    if (keepRowids && !query.writingKnown) {
        FindWriting(connection, query);
    }
    keepRowids = keepRowids && !query.editTable.isEmpty();
    const int hidden = keepRowids && query.rowidHandle ? 1 : 0;
    sqlite3_stmt* handle = hidden > 0 ? query.rowidHandle.get() : query.handle.get();
    if (hidden == 0) {
        if (query.rowBound == PreparedQuery::RowBound::NotFound && query.ranBefore) [[unlikely]] {
            FindRowBound(connection, query);
        }
        query.ranBefore = true;
    }
    // Both statements of the query have the same placeholders, and each run binds every one.
    StatementReset reset(handle, StatementReset::Bindings::Keep);
    BindValues(handle, parameters);

    // Comparing first spares counting references when the same statement is read again.
    if (rows.columns != query.columns) {
        rows.columns = query.columns;
    }
    rows.cells.clear();
    rows.rowids.clear();
    if (keepRowids) {
        rows.editTable = query.editTable;
        rows.keyColumn = query.keyColumn;
        rows.rowids.reserve(query.lastRowCount);
    } else {
        rows.editTable.clear();
        rows.keyColumn = -1;
    }
    const std::vector<ResultColumn>& columns = *query.columns;
    rows.cells.reserve(columns.size() * std::max<std::size_t>(query.lastRowCount, 1));
    int rc = sqlite3_step(handle);
    const int reprepares = Reprepares(handle);
    int& seenReprepares = hidden > 0 ? query.rowidReprepares : query.handleReprepares;
    if (reprepares != seenReprepares && (rc == SQLITE_ROW || rc == SQLITE_DONE)) [[unlikely]] {
        CheckStillDescribed(query, handle, hidden, reprepares, seenReprepares);
    }
    using RowBound = PreparedQuery::RowBound;
    if (hidden == 0 && reprepares != query.boundReprepares) {
        query.rowBound = RowBound::NotFound;  // prepared again: the program may differ
    }
    const bool oneRow = hidden == 0 && query.rowBound == RowBound::One;
    std::size_t rowCount = 0;
    for (; rc == SQLITE_ROW; rc = oneRow ? SQLITE_DONE : sqlite3_step(handle)) {
        ++rowCount;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            AppendColumnValue(rows.cells, handle, static_cast<int>(i) + hidden, columns[i].type);
        }
        if (keepRowids) {
            rows.rowids.push_back(hidden > 0 ? sqlite3_column_int64(handle, 0)
                                             : sqlite3_column_int64(handle, query.keyColumn));
        }
    }
    CheckSqlite(connection, rc);
    query.lastRowCount = rowCount;
    if (hidden == 0 && query.lastRowCount > 1 && query.rowBound == RowBound::NotFound) {
        query.rowBound = RowBound::Many;
        query.boundReprepares = reprepares;
    }
}

}  // namespace jet::detail
