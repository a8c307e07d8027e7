#include "platform/jet/querydefs.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

// A saved query is a SQLite view over its translated text, so that later SQL uses it as a
// table; the text as it was given is kept beside it in a table of the layer.
namespace jet {
namespace {

QString SavedTextTable() {
    return detail::QuoteIdentifier(QLatin1String(detail::kSavedQueryTable));
}

void EnsureSavedTextTable(sqlite3* db) {
    detail::ExecuteSql(
        db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, sql TEXT)")
                .arg(SavedTextTable()));
}

void ForgetSavedText(detail::Connection& connection, const QString& name) {
    const auto remove = connection.SqliteAction(
        QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(SavedTextTable()));
    detail::BindValues(remove->handle.get(), {Value(name)});
    detail::RunToEnd(connection.handle(), remove->handle.get());
}

// Columns that share a name are "table.field" in the saved query, as in a recordset; SQLite
// would number them instead. A query over objects that do not exist yet keeps SQLite's names.
QString ColumnList(sqlite3* db, const detail::Statement& statement) {
    std::shared_ptr<detail::PreparedQuery> query;
    try {
        query = detail::PrepareSelect(db, statement);
    } catch (const Error&) {
        return {};
    }
    QStringList names;
    bool renamed = false;
    for (const detail::ResultColumn& column : *query->columns) {
        names << detail::QuoteIdentifier(column.name);
        renamed = renamed || column.name != column.baseName;
    }
    return renamed ? QStringLiteral("(%1)").arg(names.join(QLatin1String(", "))) : QString();
}

void DefineView(detail::Connection& connection, const QString& name, const QString& sql,
                const std::optional<detail::SchemaObject>& replaced) {
    // With the field types, so that "&" over a date field reads as in a direct statement.
    const detail::Statement statement = connection.Translate(sql);
    if (statement.kind != detail::StatementKind::Select) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    sqlite3* db = connection.handle();
    detail::Savepoint savepoint(db, "define_query");
    EnsureSavedTextTable(db);
    if (replaced) {
        detail::ExecuteSql(
            db, QStringLiteral("DROP VIEW %1").arg(detail::QuoteIdentifier(replaced->name)));
        ForgetSavedText(connection, replaced->name);
    }
    detail::ExecuteSql(db, QStringLiteral("CREATE VIEW %1%2 AS %3")
                               .arg(detail::QuoteIdentifier(name), ColumnList(db, statement),
                                    QString::fromStdString(statement.sql)));
    connection.SchemaChanged();
    const auto insert = connection.SqliteAction(
        QStringLiteral("INSERT OR REPLACE INTO %1 (name, sql) VALUES (?1, ?2)")
            .arg(SavedTextTable()));
    detail::BindValues(insert->handle.get(), {Value(name), Value(sql)});
    detail::RunToEnd(db, insert->handle.get());
    savepoint.Release();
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
    const auto object = detail::FindObject(connection, name);
    if (!object || !object->isView) {
        throw detail::MakeError(kObjectNotFound, name);
    }
    EnsureSavedTextTable(connection.handle());
    const auto query = connection.SqliteSelect(
        QStringLiteral("SELECT sql FROM %1 WHERE name = ?1").arg(SavedTextTable()));
    const detail::ResultRows rows =
        detail::ReadRows(connection.handle(), *query, {Value(object->name)});
    return rows.cells.empty() ? QString() : rows.cells.front().text();
}

void QueryDefs::Create(const QString& name, const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    if (detail::FindObject(connection, name)) {
        throw detail::MakeError(kObjectExists, name);
    }
    DefineView(connection, name, sql, std::nullopt);
}

void QueryDefs::Replace(const QString& name, const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    const auto object = detail::FindObject(connection, name);
    if (object && !object->isView) {
        throw detail::MakeError(kObjectExists, name);
    }
    DefineView(connection, name, sql, object);
}

void QueryDefs::Delete(const QString& name) {
    detail::Connection& connection = database_.impl().live();
    const auto object = detail::FindObject(connection, name);
    if (!object || !object->isView) {
        throw detail::MakeError(kObjectNotFound, name);
    }
    sqlite3* db = connection.handle();
    detail::Savepoint savepoint(db, "delete_query");
    EnsureSavedTextTable(db);
    detail::ExecuteSql(db,
                       QStringLiteral("DROP VIEW %1").arg(detail::QuoteIdentifier(object->name)));
    connection.SchemaChanged();
    ForgetSavedText(connection, object->name);
    savepoint.Release();
}

}  // namespace jet
