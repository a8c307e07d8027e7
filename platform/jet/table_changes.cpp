#include "platform/jet/table_changes.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/jet/connection.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

namespace jet::detail {
namespace {

// Renaming the rebuilt table must leave saved queries over the old one untouched: SQLite
// would otherwise check them all, and refuse when one of them no longer fits the table.
class LegacyRename {
public:
    explicit LegacyRename(sqlite3* connection) : connection_(connection) {
        ExecuteSql(connection_, "PRAGMA legacy_alter_table = ON");
    }
    ~LegacyRename() {
        sqlite3_exec(connection_, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
    }
    LegacyRename(const LegacyRename&) = delete;
    LegacyRename& operator=(const LegacyRename&) = delete;

private:
    sqlite3* connection_;
};

std::optional<std::int64_t> Sequence(Connection& connection, const QString& table) {
    const auto exists = connection.SqliteSelect(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"));
    if (ReadRows(connection.handle(), *exists, {}).cells.empty()) {
        return std::nullopt;
    }
    const auto query =
        connection.SqliteSelect(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
    const ResultRows rows = ReadRows(connection.handle(), *query, {Value(table)});
    if (rows.cells.empty() || rows.cells[0].isNull()) {
        return std::nullopt;
    }
    return rows.cells[0].integer();
}

// Makes `table` anew with the fields of `target`; `sources` gives for every target field the
// current field its values come from, or an empty name for a new, empty field.
void Rebuild(Connection& connection, const TableDef& table, const TableDef& target,
             const QStringList& sources) {
    sqlite3* db = connection.handle();
    QStringList columns;
    QStringList names;
    QStringList values;
    for (qsizetype i = 0; i < static_cast<qsizetype>(target.fields.size()); ++i) {
        columns << ColumnDefinition(target.fields[i]);
        names << QuoteIdentifier(target.fields[i].name);
        values << (sources[i].isEmpty() ? QStringLiteral("NULL") : QuoteIdentifier(sources[i]));
    }
    const QString rebuilt = QuoteIdentifier(QLatin1String(kRebuildTable));
    const QString name = QuoteIdentifier(table.name);

    const std::optional<std::int64_t> sequence = Sequence(connection, table.name);
    {
        LegacyRename legacy(db);
        Savepoint savepoint(db, "rebuild_table");
        ExecuteSql(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(rebuilt));
        ExecuteSql(
            db,
            QStringLiteral("CREATE TABLE %1 (%2)").arg(rebuilt, columns.join(QLatin1String(", "))));
        ExecuteSql(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                           .arg(rebuilt, names.join(QLatin1String(", ")),
                                values.join(QLatin1String(", ")), name));
        ExecuteSql(db, QStringLiteral("DROP TABLE %1").arg(name));
        ExecuteSql(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, name));
        ForgetKeyIndexes(connection, table.name);
        for (const IndexDef& index : target.indexes) {
            BuildIndex(connection, target, index);
        }
        // Keys of deleted rows are never given again.
        const bool counted =
            std::any_of(target.fields.begin(), target.fields.end(),
                        [](const FieldDef& f) { return (f.attributes & dbAutoIncrField) != 0; });
        if (counted && sequence) {
            const auto keep = connection.SqliteAction(QStringLiteral(
                "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
            BindValues(keep->handle.get(), {Value(table.name), Value(*sequence)});
            RunToEnd(db, keep->handle.get());
            const auto raise = connection.SqliteAction(
                QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
            BindValues(raise->handle.get(), {Value(table.name), Value(*sequence)});
            RunToEnd(db, raise->handle.get());
        }
        savepoint.Release();
    }
    connection.SchemaChanged();
}

// The fields of the table as sources of themselves.
QStringList SameFields(const TableDef& table) {
    QStringList sources;
    for (const FieldDef& field : table.fields) {
        sources << field.name;
    }
    return sources;
}

std::size_t RequireField(const TableDef& table, const QString& name) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw MakeError(kItemNotFound, name);
}

bool HasAutoIncrement(const TableDef& table) {
    return std::any_of(table.fields.begin(), table.fields.end(), [](const FieldDef& field) {
        return (field.attributes & dbAutoIncrField) != 0;
    });
}

// A field given the properties of `field`, rebuilding the table when they differ.
void ReplaceField(Connection& connection, const TableDef& table, std::size_t position,
                  const FieldDef& field) {
    const FieldDef& current = table.fields[position];
    FieldDef changed = NormalizedField(field);
    changed.name = current.name;
    if (changed.type == current.type && changed.size == current.size &&
        changed.attributes == current.attributes) {
        return;
    }
    if ((changed.attributes & dbAutoIncrField) != 0 &&
        (current.attributes & dbAutoIncrField) == 0 && HasAutoIncrement(table)) {
        throw MakeError(kInvalidOperation);
    }
    TableDef target = table;
    target.fields[position] = changed;
    Rebuild(connection, table, target, SameFields(table));
}

}  // namespace

void AddField(Connection& connection, const QString& tableName, const FieldDef& field) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    if (table.field(field.name) != nullptr) {
        throw MakeError(kFieldExists, field.name);
    }
    if ((field.attributes & dbAutoIncrField) != 0) {
        if (HasAutoIncrement(table)) {
            throw MakeError(kInvalidOperation);
        }
        // SQLite adds no key column in place; the rebuilt table numbers the rows.
        TableDef target = table;
        target.fields.push_back(NormalizedField(field));
        QStringList sources = SameFields(table);
        sources << QString();
        Rebuild(connection, table, target, sources);
        return;
    }
    ExecuteSql(connection.handle(), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                        .arg(QuoteIdentifier(table.name), ColumnDefinition(field)));
    connection.SchemaChanged();
}

void DropField(Connection& connection, const QString& tableName, const QString& fieldName) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    const std::size_t position = RequireField(table, fieldName);
    for (const IndexDef& index : table.indexes) {
        for (const auto& [name, descending] : IndexFields(index.fields)) {
            if (name.compare(fieldName, Qt::CaseInsensitive) == 0) {
                throw MakeError(kFieldInIndex, fieldName);
            }
        }
    }
    if (table.fields.size() == 1) {
        throw MakeError(kInvalidOperation);
    }
    TableDef target = table;
    target.fields.erase(target.fields.begin() + static_cast<std::ptrdiff_t>(position));
    QStringList sources = SameFields(target);
    Rebuild(connection, table, target, sources);
}

void RenameField(Connection& connection, const QString& tableName, const QString& oldName,
                 const QString& newName) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    const std::size_t position = RequireField(table, oldName);
    const FieldDef* existing = table.field(newName);
    if (existing != nullptr && existing != &table.fields[position]) {
        throw MakeError(kFieldExists, newName);
    }
    if (table.fields[position].name == newName) {
        return;
    }
    TableDef target = table;
    target.fields[position].name = newName;
    for (IndexDef& index : target.indexes) {
        auto fields = IndexFields(index.fields);
        for (auto& [name, descending] : fields) {
            if (name.compare(oldName, Qt::CaseInsensitive) == 0) {
                name = newName;
            }
        }
        index.fields = IndexFieldsText(fields);
    }
    Rebuild(connection, table, target, SameFields(table));
}

void ChangeField(Connection& connection, const QString& tableName, const FieldDef& field) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    ReplaceField(connection, table, RequireField(table, field.name), field);
}

void SetFieldAttributes(Connection& connection, const QString& tableName, const QString& fieldName,
                        int attributes) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    const std::size_t position = RequireField(table, fieldName);
    FieldDef field = table.fields[position];
    field.attributes = attributes;
    ReplaceField(connection, table, position, field);
}

bool RenewYesNoFields(Connection& connection, const QString& tableName) {
    const TableDef table = RequireTableInfo(connection, tableName).definition;
    // The kept definition tells most tables apart without asking SQLite: this runs at every open.
    if (std::none_of(table.fields.begin(), table.fields.end(),
                     [](const FieldDef& field) { return field.type == dbBoolean; })) {
        return false;
    }
    // Only the layer declares BIT columns, and since yes/no fields are never Null it declares
    // them NOT NULL.
    const auto query = connection.SqliteSelect(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE upper(type) = 'BIT' AND "
                       "\"notnull\" = 0 LIMIT 1"));
    if (ReadRows(connection.handle(), *query, {Value(table.name)}).cells.empty()) {
        return false;
    }
    Rebuild(connection, table, table, SameFields(table));
    return true;
}

}  // namespace jet::detail
