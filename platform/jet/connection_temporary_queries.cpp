/*
 * Turns the rows of the temporary schema's query table into WITH clauses, holding them in memory
 * between statements. A map by case-folded name and a list of the same keys are filled on first
 * need and changed together. WithTemporaryQueries collects the names a statement's texts read, has
 * OrderTemporaryQueries follow them through the cached translations, and prefixes the result to
 * those texts. TemporaryColumnTypes takes the same path to learn column types from SQLite.
 * OrderTemporaryQueries does not load the map itself, so its caller has to do that first.
 */
#include "platform/jet/connection.h"

#include <sqlite3.h>

#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

// The connection's temporary queries: kept in its temporary schema, read back after a change
// of the schema or a rollback, and put in front of the statements that read them.
namespace jet::detail {

void Connection::LoadTemporaryQueries() {
    if (temporaryQueriesLoaded_) {
        return;
    }
    temporaryQueries_.clear();
    temporaryQueryOrder_.clear();
    // Succeeds only when the table exists with that column; a connection without it simply ends up
    // with no temporary queries.
    if (sqlite3_table_column_metadata(connection_, "temp", kSavedQueryTable, "columns", nullptr,
                                      nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
        const ResultRows rows = ReadRows(
            connection_,
            *SqliteSelect(QStringLiteral("SELECT name, sql, columns FROM temp.%1 ORDER BY rowid")
                              .arg(QuoteIdentifier(QLatin1String(kSavedQueryTable)))),
            {});
        // The cells lie flat, three to a row: row 1 starts at cell 3, with its text at 4 and its
        // column list at 5.
        for (std::size_t i = 0; i + 2 < rows.cells.size(); i += 3) {
            const TemporaryQuery query{rows.cells[i].text(), rows.cells[i + 1].text(),
                                       rows.cells[i + 2].text()};
            const QString key = query.name.toCaseFolded();
            temporaryQueries_.insert(key, query);
            temporaryQueryOrder_ << key;
        }
    }
    // Set last, so that a load cut short by an exception starts again from empty lists.
    temporaryQueriesLoaded_ = true;
}

// The pointer leads into the map, so it must not be kept across a change of the temporary queries
// or a reload.
const Connection::TemporaryQuery* Connection::temporaryQuery(const QString& name) {
    LoadTemporaryQueries();
    const auto found = temporaryQueries_.constFind(name.toCaseFolded());
    return found == temporaryQueries_.constEnd() ? nullptr : &found.value();
}

QStringList Connection::temporaryQueryNames() {
    LoadTemporaryQueries();
    QStringList names;
    for (const QString& key : temporaryQueryOrder_) {
        names << temporaryQueries_.value(key).name;
    }
    return names;
}

void Connection::SetTemporaryQuery(const TemporaryQuery& query) {
    LoadTemporaryQueries();
    const QString key = query.name.toCaseFolded();
    tableInfos.forget(key);
    // The row is already written, so the load above may have read this query; removing the key
    // first keeps it listed once, and moves a replaced query to the end.
    temporaryQueryOrder_.removeAll(key);
    temporaryQueryOrder_ << key;
    temporaryQueries_.insert(key, query);
}

void Connection::ForgetTemporaryQuery(const QString& name) {
    LoadTemporaryQueries();
    const QString key = name.toCaseFolded();
    tableInfos.forget(key);
    temporaryQueryOrder_.removeAll(key);
    temporaryQueries_.remove(key);
}

// Walks depth first and appends a name after everything it reads: where a reads b and b reads c,
// the order becomes c, b, a. The names must be case-folded like the map's keys; those of tables
// and other objects are passed over.
void Connection::OrderTemporaryQueries(const QSet<QString>& names, QSet<QString>& seen,
                                       QStringList& order) {
    for (const QString& name : names) {
        if (!temporaryQueries_.contains(name) || seen.contains(name)) {
            continue;
        }
        // Marked before the descent, so that queries reading each other in a circle end the
        // recursion.
        seen.insert(name);
        // What a query reads comes before it.
        const QString jetSql = temporaryQueries_.value(name).jetSql;
        // Held by its own pointer, since the recursion asks for further translations and may
        // change the cache this one came from.
        const std::shared_ptr<const SchemaReads> reads = translation(jetSql).reads;
        OrderTemporaryQueries(reads->names, seen, order);
        order << name;
    }
}

Statement Connection::WithTemporaryQueries(Statement statement, SchemaReads* reads) {
    LoadTemporaryQueries();
    SchemaReads own;
    own.AddSql(statement.sql);
    own.AddSql(statement.skippingSql);
    if (statement.pivot) {
        own.AddSql(statement.pivot->valuesSql);
    }
    if (!statement.target.isEmpty()) {
        own.AddName(statement.target);
    }
    QSet<QString> seen;
    QStringList order;
    OrderTemporaryQueries(own.names, seen, order);
    // Nothing to put in front: the statement goes back unchanged and `reads` gains nothing.
    if (order.isEmpty()) {
        return statement;
    }
    // Not materialized: each is read as a view would be, into the plan of the statement.
    QStringList parts;
    for (const QString& key : order) {
        const TemporaryQuery query = temporaryQueries_.value(key);
        const Translation& translated = translation(query.jetSql);
        const std::string body = translated.statement.sql;
        if (reads != nullptr) {
            reads->names.unite(translated.reads->names);
        }
        // A query Q with the columns "(a, b)" over SELECT x, y FROM t gives Q(a, b) AS NOT
        // MATERIALIZED (SELECT x, y FROM t), its name quoted.
        parts << QuoteIdentifier(query.name) + query.columns +
                     QStringLiteral(" AS NOT MATERIALIZED (") + QString::fromStdString(body) +
                     QLatin1Char(')');
    }
    const std::string with =
        (QStringLiteral("WITH ") + parts.join(QLatin1String(", ")) + QLatin1Char(' '))
            .toStdString();
    // An empty text stays empty; a WITH clause alone would be no statement.
    if (!statement.sql.empty()) {
        statement.sql = with + statement.sql;
    }
    if (!statement.skippingSql.empty()) {
        statement.skippingSql = with + statement.skippingSql;
    }
    // The column counts of a "*" over a temporary query read it too.
    for (std::vector<StarSource>& sources : statement.starSources) {
        for (StarSource& source : sources) {
            source.columnsSql = with + source.columnsSql;
        }
    }
    if (statement.pivot) {
        // Copies of a Statement share one Pivot, so the prefix goes into a new one; otherwise it
        // would show up in the other holders and pile up with each call.
        auto pivot = std::make_shared<Pivot>(*statement.pivot);
        pivot->valuesSql = with + pivot->valuesSql;
        // The SELECT built later from the pivot values needs the same prefix, so the new function
        // keeps its own copy of it and of the old builder.
        pivot->build = [with, build = statement.pivot->build](const std::vector<Value>& values) {
            return with + build(values);
        };
        statement.pivot = std::move(pivot);
    }
    return statement;
}

// The statement is prepared but never stepped, so no row is read. Names that differ only in case
// share one entry, the last column's.
QHash<QString, int> Connection::TemporaryColumnTypes(const QString& name) {
    Statement columns;
    columns.sql = (QStringLiteral("SELECT * FROM ") + QuoteIdentifier(name)).toStdString();
    columns = WithTemporaryQueries(std::move(columns));
    QHash<QString, int> types;
    sqlite3_stmt* handle = nullptr;
    const int prepared = sqlite3_prepare_v2(connection_, columns.sql.c_str(),
                                            static_cast<int>(columns.sql.size()), &handle, nullptr);
    const StatementHandle statement(handle);
    // Over objects that do not exist (yet) no field has a type, as in such a view.
    if (prepared == SQLITE_OK) {
        // Declared as SQLite declares the columns of a view over the same text.
        for (int i = 0; i < sqlite3_column_count(handle); ++i) {
            const QString column = QString::fromUtf8(sqlite3_column_name(handle, i));
            // SQLite gives no declared type for a column that is an expression, and the
            // declaration passed on is then empty.
            types.insert(column.toCaseFolded(),
                         FieldFromDeclaration(
                             column, QString::fromUtf8(sqlite3_column_decltype(handle, i)), false)
                             .type);
        }
    }
    return types;
}

}  // namespace jet::detail
