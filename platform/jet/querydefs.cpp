#include "platform/jet/querydefs.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

// A saved query is a SQLite view over its translated text, so that later SQL uses it as a
// table; the text as it was given is kept beside it in a table of the layer. A temporary one is
// kept with its text in the connection's temporary schema and given to the statements that read
// it: nothing of it reaches the file, and replacing it changes no schema.
namespace jet {
namespace {

QString SavedTextTable(bool temporary) {
    return (temporary ? QStringLiteral("temp.") : QStringLiteral("main.")) +
           detail::QuoteIdentifier(QLatin1String(detail::kSavedQueryTable));
}

void EnsureSavedTextTable(sqlite3* db, bool temporary) {
    // Looked up in the loaded schema: a temporary query is made again for each use, and the
    // statement would be parsed each time.
    if (sqlite3_table_column_metadata(db, temporary ? "temp" : "main", detail::kSavedQueryTable,
                                      nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK) {
        return;
    }
    detail::ExecuteSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, "
                                          "sql TEXT%2)")
                               .arg(SavedTextTable(temporary),
                                    temporary ? QStringLiteral(", columns TEXT") : QString()));
}

QString QualifiedName(const detail::SchemaObject& object) {
    return (object.temporary ? QStringLiteral("temp.") : QStringLiteral("main.")) +
           detail::QuoteIdentifier(object.name);
}

void ForgetSavedText(detail::Connection& connection, const QString& name, bool temporary) {
    const auto remove = connection.SqliteAction(
        QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(SavedTextTable(temporary)));
    detail::BindValues(remove->handle.get(), {Value(name)});
    detail::RunToEnd(connection.handle(), remove->handle.get());
}

// Columns that share a name are "table.field" in the saved query, as in a recordset; SQLite
// would number them instead. A query over objects that do not exist yet keeps SQLite's names
// (and is described again when next made).
std::optional<detail::Connection::QueryColumns> Columns(detail::Connection& connection,
                                                        const QString& jetSql,
                                                        const detail::Statement& statement) {
    if (const detail::Connection::QueryColumns* described = connection.describedColumns(jetSql)) {
        return *described;
    }
    detail::Statement head = statement;
    if (!statement.headSql.empty()) {
        head.sql = statement.headSql;
    }
    std::shared_ptr<detail::PreparedQuery> query;
    try {
        query = detail::PrepareSelect(connection.handle(), connection.WithTemporaryQueries(head));
    } catch (const Error&) {
        return std::nullopt;
    }
    detail::Connection::QueryColumns columns;
    QStringList names;
    bool renamed = false;
    for (const detail::ResultColumn& column : *query->columns) {
        names << detail::QuoteIdentifier(column.name);
        renamed = renamed || column.name != column.baseName;
        columns.types.insert(column.name.toCaseFolded(), column.declaredType);
    }
    if (renamed) {
        columns.list = QStringLiteral("(%1)").arg(names.join(QLatin1String(", ")));
    }
    connection.SetDescribedColumns(jetSql, columns);
    return columns;
}

// A stored query is a view in the file. A temporary one is only its row in the connection's
// temporary schema: the statements that read it are given its text (Connection).
void DefineQuery(detail::Connection& connection, const QString& name, const QString& sql,
                 const std::optional<detail::SchemaObject>& replaced, bool temporary) {
    // With the field types, so that "&" over a date field reads as in a direct statement.
    const detail::Statement statement = connection.Translate(sql);
    if (statement.kind != detail::StatementKind::Select) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    sqlite3* db = connection.handle();
    detail::Savepoint savepoint(db, "define_query");
    EnsureSavedTextTable(db, temporary);
    // A temporary query leaves a stored one of the same name in the file, hidden while it lives.
    const bool replacesOwnKind = replaced && replaced->temporary == temporary;
    if (replacesOwnKind) {
        if (!temporary) {
            detail::ExecuteSql(db, QStringLiteral("DROP VIEW %1").arg(QualifiedName(*replaced)));
        }
        // The row of the same name is replaced by the insert below.
        if (replaced->name != name) {
            ForgetSavedText(connection, replaced->name, temporary);
        }
    }
    const std::optional<detail::Connection::QueryColumns> described =
        Columns(connection, sql, statement);
    const QString columnList = described ? described->list : QString();
    if (!temporary) {
        detail::ExecuteSql(db, QStringLiteral("CREATE VIEW %1%2 AS %3")
                                   .arg(detail::QuoteIdentifier(name), columnList,
                                        QString::fromStdString(statement.sql)));
        connection.ObjectChanged(name);
    }
    const auto insert = connection.SqliteAction(
        temporary ? QStringLiteral("INSERT OR REPLACE INTO %1 (name, sql, columns) VALUES (?1, "
                                   "?2, ?3)")
                        .arg(SavedTextTable(true))
                  : QStringLiteral("INSERT OR REPLACE INTO %1 (name, sql) VALUES (?1, ?2)")
                        .arg(SavedTextTable(false)));
    detail::BindValues(insert->handle.get(),
                       temporary ? std::vector<Value>{Value(name), Value(sql), Value(columnList)}
                                 : std::vector<Value>{Value(name), Value(sql)});
    detail::RunToEnd(db, insert->handle.get());
    savepoint.Release();
    if (temporary) {
        if (replacesOwnKind) {
            connection.ForgetTemporaryQuery(replaced->name);
        }
        connection.SetTemporaryQuery({name, sql, columnList});
        connection.ObjectChanged(name);
        // Read from the statement just prepared, so that the statements reading the query are
        // translated without preparing its text again.
        if (described) {
            connection.SetFieldTypes(name, described->types);
        }
        connection.SetTemporaryText(name, sql);
    }
}

}  // namespace

QueryDefs::QueryDefs(Database& database) : database_(database) {}

QStringList QueryDefs::names() const {
    return detail::ViewNames(database_.impl().live());
}

bool QueryDefs::exists(const QString& name) const {
    const auto object = detail::FindObject(database_.impl().live(), name);
    return object && object->isView;
}

QString QueryDefs::sql(const QString& name) const {
    detail::Connection& connection = database_.impl().live();
    if (const detail::Connection::TemporaryQuery* query = connection.temporaryQuery(name)) {
        return query->jetSql;
    }
    const auto object = detail::FindObject(connection, name);
    if (!object || !object->isView) {
        throw detail::MakeError(kObjectNotFound, name);
    }
    EnsureSavedTextTable(connection.handle(), object->temporary);
    const auto query = connection.SqliteSelect(QStringLiteral("SELECT sql FROM %1 WHERE name = ?1")
                                                   .arg(SavedTextTable(object->temporary)));
    const detail::ResultRows rows =
        detail::ReadRows(connection.handle(), *query, {Value(object->name)});
    return rows.cells.empty() ? QString() : rows.cells.front().text();
}

void QueryDefs::Create(const QString& name, const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    if (detail::FindObject(connection, name)) {
        throw detail::MakeError(kObjectExists, name);
    }
    DefineQuery(connection, name, sql, std::nullopt, false);
}

void QueryDefs::Replace(const QString& name, const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    auto object = detail::FindObject(connection, name);
    // The stored query is the one replaced: a temporary one of the name goes first.
    if (object && object->isView && object->temporary) {
        Delete(name);
        object = detail::FindObject(connection, name);
    }
    if (object && !object->isView) {
        throw detail::MakeError(kObjectExists, name);
    }
    DefineQuery(connection, name, sql, object, false);
}

void QueryDefs::ReplaceTemporary(const QString& name, const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    // Made again from the same text over the same objects it would be the same query: the
    // connection's statements stay prepared. The connection forgets the text as soon as the
    // query, an object of its name or anything it reads changes, or a rollback may have undone
    // it, so the query is still there as it was made and need not be looked up.
    if (!sql.isEmpty() && connection.temporaryText(name) == sql) {
        return;
    }
    const auto object = detail::FindObject(connection, name);
    if (object && !object->isView) {
        throw detail::MakeError(kObjectExists, name);
    }
    DefineQuery(connection, name, sql, object, true);
}

void QueryDefs::Delete(const QString& name) {
    detail::Connection& connection = database_.impl().live();
    const auto object = detail::FindObject(connection, name);
    if (!object || !object->isView) {
        throw detail::MakeError(kObjectNotFound, name);
    }
    sqlite3* db = connection.handle();
    detail::Savepoint savepoint(db, "delete_query");
    EnsureSavedTextTable(db, object->temporary);
    if (!object->temporary) {
        detail::ExecuteSql(db, QStringLiteral("DROP VIEW %1").arg(QualifiedName(*object)));
        connection.ObjectChanged(object->name);
    }
    ForgetSavedText(connection, object->name, object->temporary);
    savepoint.Release();
    if (object->temporary) {
        connection.ForgetTemporaryQuery(object->name);
        connection.ObjectChanged(object->name);
    }
}

}  // namespace jet
