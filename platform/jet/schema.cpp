/*
 * Reads and changes the tables, views and indexes of a SQLite database in terms of the layer's own
 * definitions. The object list, the table names and the table definitions are kept in
 * connection.tableInfos under the schema versions they were read at, and the functions that change
 * the schema finish by telling the connection. An index normally becomes a SQLite index whose name
 * joins table name, mark and index name; one on the counter key alone is just a row in the layer's
 * catalogue table. Reading a table merges both kinds into one list, on which the duplicate checks
 * and DropIndex rely.
 */
#include "platform/jet/schema.h"

#include <sqlite3.h>

#include <utility>

#include "platform/jet/connection.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/functions.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

namespace jet::detail {
namespace {

// The cells come back as one flat list, row after row, so callers step through it by the number of
// columns they selected.
ResultRows Select(Connection& connection, const QString& sql,
                  const std::vector<Value>& parameters) {
    return ReadRows(connection.handle(), *connection.SqliteSelect(sql), parameters);
}

// The tables and views of both schemas, the file's first, each in the order made; read once
// while the schema stays as it is: opening a file looks up every table by name, and each
// look-up would scan the whole catalogue again.
const std::vector<CatalogueObject>& CatalogueObjects(Connection& connection) {
    // The same versions serve for the look-up, the storing and the reading back, so the list is
    // found again until the schema changes.
    const SchemaVersions versions = connection.schemaVersions();
    if (const std::vector<CatalogueObject>* kept = connection.tableInfos.objects(versions)) {
        return *kept;
    }
    const ResultRows rows = Select(
        connection,
        QStringLiteral("SELECT name, type, 0, rowid FROM sqlite_master WHERE type IN ('table', "
                       "'view') UNION ALL SELECT name, type, 1, rowid FROM sqlite_temp_master "
                       "WHERE type IN ('table', 'view') ORDER BY 3, 4"),
        {});
    std::vector<CatalogueObject> objects;
    // Four cells make one object: name, type, 0 for the file or 1 for the temporary schema, and
    // rowid. The last two are also the sort keys.
    for (std::size_t i = 0; i < rows.cells.size(); i += 4) {
        CatalogueObject object;
        object.name = rows.cells[i].text();
        // Kept beside the name because FindObject compares the UTF-8 form of every user object at
        // each look-up.
        object.utf8Name = object.name.toUtf8();
        object.isView = rows.cells[i + 1].text() == QLatin1String("view");
        object.temporary = rows.cells[i + 2].integer() != 0;
        object.rowid = rows.cells[i + 3].integer();
        objects.push_back(std::move(object));
    }
    connection.tableInfos.setObjects(versions, std::move(objects));
    // The list was moved into the connection's store, so the reference has to come from there. It
    // belongs to the store and should not be held across a schema change.
    return *connection.tableInfos.objects(versions);
}

// Objects of SQLite itself and of the layer are not the database's tables.
bool IsUserObject(const QString& name) {
    // Names with these beginnings are neither listed nor found by FindObject. Code that needs the
    // layer's own table looks through CatalogueObjects directly, as HasKeyIndexTable does.
    return !name.startsWith(QLatin1String("sqlite_")) && !name.startsWith(QLatin1String("__"));
}

// The file's objects, then those that live only on the connection, each in the order made.
QStringList ObjectNames(Connection& connection, bool views) {
    QStringList all;
    for (const CatalogueObject& object : CatalogueObjects(connection)) {
        if (object.isView == views && IsUserObject(object.name)) {
            all << object.name;
        }
    }
    if (views) {
        // Temporary queries are held by the connection and not in SQLite's catalogue, so they are
        // added by hand.
        all << connection.temporaryQueryNames();
    }
    // A temporary object that hides a stored one of its name is listed once.
    QStringList names;
    for (const QString& name : all) {
        // The first spelling wins, and since the file's objects come first, that is the stored
        // one.
        if (!names.contains(name, Qt::CaseInsensitive)) {
            names << name;
        }
    }
    return names;
}

QString KeyIndexTable() {
    // The schema is named because SQLite looks in the temporary schema first when a name stands
    // alone.
    return QStringLiteral("main.") + QuoteIdentifier(QLatin1String(kKeyIndexTable));
}

bool HasKeyIndexTable(Connection& connection) {
    // The table exists only once an index on a counter key has been recorded. Statements that read
    // or clean it must ask here first, as SQLite cannot prepare them against a missing table.
    const QLatin1String name(kKeyIndexTable);
    for (const CatalogueObject& object : CatalogueObjects(connection)) {
        if (!object.temporary && !object.isView && object.name == name) {
            return true;
        }
    }
    return false;
}

// An index on the counter key alone repeats the key SQLite finds rows by already, so it is
// only recorded in the layer's catalogue.
bool OnCounterKey(const TableDef& table, const IndexDef& index) {
    const auto fields = IndexFields(index.fields);
    // An index on the counter and a second field orders rows in a way the key alone does not
    // record, so it becomes a real SQLite index.
    if (fields.size() != 1) {
        return false;
    }
    const FieldDef* field = table.field(fields.front().first);
    return field != nullptr && (field->attributes & dbAutoIncrField) != 0;
}

void ForgetKeyIndex(Connection& connection, const QString& table, const QString& index) {
    if (!HasKeyIndexTable(connection)) {
        return;
    }
    // A null index name removes all records of the table, because ?2 is then NULL and the first
    // half of the condition holds for each of its rows. The columns have no collation of their
    // own, so names are matched exactly, letter case included, and callers pass the spelling of
    // the definition.
    const auto remove = connection.SqliteAction(
        QStringLiteral("DELETE FROM %1 WHERE tbl = ?1 AND (?2 IS NULL OR name = ?2)")
            .arg(KeyIndexTable()));
    BindValues(remove->handle.get(), {Value(table), index.isNull() ? Value() : Value(index)});
    RunToEnd(connection.handle(), remove->handle.get());
}

// The engine's name of an index stored under `sqliteName` on `table`, and whether it is the
// primary key; nothing for an index the layer did not make.
std::optional<std::pair<QString, bool>> EngineIndexName(const QString& table,
                                                        const QString& sqliteName) {
    // For the table Orders, "Orders!PrimaryKey" gives PrimaryKey as the primary key and
    // "orders$ByDate" gives ByDate as an ordinary index. "sqlite_autoindex_Orders_1" fails the
    // prefix test and gives nothing. The length test makes sure that a mark and at least one more
    // character follow the table name.
    if (sqliteName.size() <= table.size() + 1 ||
        sqliteName.left(table.size()).compare(table, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const QChar separator = sqliteName.at(table.size());
    if (separator != QLatin1Char('$') && separator != QLatin1Char('!')) {
        return std::nullopt;
    }
    return std::make_pair(sqliteName.mid(table.size() + 1), separator == QLatin1Char('!'));
}

}  // namespace

std::optional<SchemaObject> FindObject(Connection& connection, const QString& name) {
    // The connection's temporary queries are asked first, so one of them hides any table or view
    // of the same name. It is reported as a temporary view.
    if (const Connection::TemporaryQuery* query = connection.temporaryQuery(name)) {
        return SchemaObject{query->name, true, true};
    }
    // Compared as SQL compares them under the text collation.
    const QByteArray wanted = name.toUtf8();
    // A temporary object hides one of the file by the same name, as it does in SQL; of two
    // names that differ only where SQLite tells them apart, the first made counts.
    const CatalogueObject* best = nullptr;
    for (const CatalogueObject& object : CatalogueObjects(connection)) {
        if (!IsUserObject(object.name) || CompareTextUtf8(object.utf8Name, wanted) != 0) {
            continue;
        }
        // True ranks above false here, so a temporary object replaces a stored one whatever their
        // rowids; within one schema the lower rowid wins.
        if (best == nullptr || object.temporary > best->temporary ||
            (object.temporary == best->temporary && object.rowid < best->rowid)) {
            best = &object;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // `best` points into the kept list, so its values are handed out in an object of their own.
    return SchemaObject{best->name, best->isView, best->temporary};
}

// Returns the name as stored, which may differ in letter case from the one asked for. A view
// counts as a missing table.
QString RequireTable(Connection& connection, const QString& name) {
    const std::optional<SchemaObject> object = FindObject(connection, name);
    if (!object || object->isView) {
        throw MakeError(kTableNotFound, name);
    }
    return object->name;
}

int FieldDataType(Connection& connection, const QString& source, const QString& field) {
    const ResultRows rows = Select(
        connection,
        QStringLiteral("SELECT type, pk FROM pragma_table_info(?1) WHERE name = ?2 COLLATE %1")
            .arg(QLatin1String(kTextCollation)),
        {Value(source), Value(field)});
    // No row comes back when either the source or the field does not exist; both cases give 0.
    if (rows.cells.empty()) {
        return 0;
    }
    // The last argument is false, so the type follows from the declared type alone, without regard
    // to whether the column is the rowid key.
    return FieldFromDeclaration(field, rows.cells[0].text(), false).type;
}

// Gives one type for each column in table order, so an index into the result is also the column's
// position. An unknown source gives an empty list.
std::vector<int> FieldDataTypes(Connection& connection, const QString& source) {
    const ResultRows rows = Select(
        connection, QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"),
        {Value(source)});
    std::vector<int> types;
    for (std::size_t i = 0; i + 1 < rows.cells.size(); i += 2) {
        types.push_back(FieldFromDeclaration(rows.cells[i].text(), rows.cells[i + 1].text(), false).type);
    }
    return types;
}

QStringList TableNames(Connection& connection) {
    // The filtered and deduplicated names are kept separately from the object list, under the same
    // versions, so repeated calls skip that work too.
    const SchemaVersions versions = connection.schemaVersions();
    if (const QStringList* kept = connection.tableInfos.names(versions)) {
        return *kept;
    }
    QStringList names = ObjectNames(connection, false);
    connection.tableInfos.setNames(versions, names);
    return names;
}
QStringList ViewNames(Connection& connection) {
    // Put together at each call, since it also takes in the connection's temporary queries.
    return ObjectNames(connection, true);
}

namespace {

// Builds the definition straight from SQLite: first the columns, then the indexes recorded for the
// counter key, then the real indexes in the order made. ReadTable is the way in that keeps the
// result.
std::optional<TableInfo> ReadTableFromCatalogue(Connection& connection, const QString& name) {
    const std::optional<SchemaObject> object = FindObject(connection, name);
    if (!object || object->isView) {
        return std::nullopt;
    }
    TableInfo info;
    TableDef& table = info.definition;
    table.name = object->name;

    const ResultRows columns = Select(
        connection, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid"),
        {Value(table.name)});
    // The pk column is 0 outside the key and otherwise the place within it, counted from 1. The
    // key columns are counted in a pass of their own because the next loop must know the total
    // before it judges the first column.
    int keyColumns = 0;
    for (std::size_t i = 0; i < columns.cells.size(); i += 3) {
        keyColumns += columns.cells[i + 2].integer() > 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < columns.cells.size(); i += 3) {
        const QString declared = columns.cells[i + 1].text();
        // SQLite makes a column another name for the rowid only if it is the whole primary key and
        // declared exactly INTEGER. With a key over two INTEGER columns the count is 2 and neither
        // qualifies; a single key column declared INT does not either.
        const bool rowidKey = columns.cells[i + 2].integer() > 0 && keyColumns == 1 &&
                              declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        table.fields.push_back(FieldFromDeclaration(columns.cells[i].text(), declared, rowidKey));
    }

    // Indexes on the counter key come first, as the key is made first.
    if (!object->temporary && HasKeyIndexTable(connection)) {
        // Read only for the file's tables: records are found by table name, and a temporary table
        // would otherwise pick up those of the stored table it hides.
        const ResultRows recorded = Select(
            connection,
            QStringLiteral("SELECT name, fields, is_primary, is_unique FROM %1 WHERE tbl = ?1 "
                           "ORDER BY rowid")
                .arg(KeyIndexTable()),
            {Value(table.name)});
        for (std::size_t i = 0; i < recorded.cells.size(); i += 4) {
            IndexDef index;
            index.name = recorded.cells[i].text();
            index.fields = recorded.cells[i + 1].text();
            index.primary = recorded.cells[i + 2].integer() != 0;
            index.unique = recorded.cells[i + 3].integer() != 0;
            table.indexes.push_back(index);
            // The empty SQLite name marks an index that exists only as a record; DropIndex chooses
            // its way by it.
            info.indexes.push_back(IndexInfo{index, QString()});
        }
    }
    // The catalogue is scanned once for the table's own indexes. Whether one is unique is read
    // from its text, which SQLite writes as "CREATE UNIQUE INDEX ..." or "CREATE INDEX ..."
    // whatever the statement's letter case (an index a constraint made has none, and is
    // unique): the index list pragma would be prepared again for every index.
    const ResultRows keys =
        Select(connection,
               QStringLiteral("SELECT m.name, m.sql IS NULL OR substr(m.sql, 1, 20) = 'CREATE "
                              "UNIQUE INDEX ', x.name, x.desc FROM sqlite_master AS m CROSS JOIN "
                              "pragma_index_xinfo(m.name) AS x WHERE m.type = 'index' AND "
                              "m.tbl_name = ?1 AND x.key = 1 ORDER BY m.rowid, x.seqno"),
               {Value(table.name)});
    // Each index gives one row per field, with its name repeated, and the inner loop gathers the
    // run of equal names. That loop alone advances `i`, so the outer one has no step. An index on
    // two fields takes up eight cells. The condition on x.key leaves out the rowid column that
    // SQLite appends to an index.
    for (std::size_t i = 0; i < keys.cells.size();) {
        const QString sqliteName = keys.cells[i].text();
        const bool unique = keys.cells[i + 1].integer() != 0;
        std::vector<std::pair<QString, bool>> fields;
        for (; i < keys.cells.size() && keys.cells[i].text() == sqliteName; i += 4) {
            fields.emplace_back(keys.cells[i + 2].text(), keys.cells[i + 3].integer() != 0);
        }
        const auto engineName = EngineIndexName(table.name, sqliteName);
        // Indexes without the layer's naming, such as those a constraint made, are passed over;
        // `i` already stands at the next one.
        if (!engineName) {
            continue;
        }
        IndexDef index;
        index.name = engineName->first;
        index.primary = engineName->second;
        index.unique = unique;
        index.fields = IndexFieldsText(fields);
        table.indexes.push_back(index);
        info.indexes.push_back(IndexInfo{index, sqliteName});
    }
    return info;
}

}  // namespace

std::optional<TableInfo> ReadTable(Connection& connection, const QString& name) {
    const SchemaVersions versions = connection.schemaVersions();
    // A null pointer means that the name has not been looked up at these versions, while an empty
    // optional behind the pointer means that it was and there is no such table. Misses are thus
    // remembered too, and repeated questions about a missing table do not read the catalogue
    // again.
    if (const std::optional<TableInfo>* kept = connection.tableInfos.find(name, versions)) {
        return *kept;
    }
    std::optional<TableInfo> info = ReadTableFromCatalogue(connection, name);
    connection.tableInfos.insert(name, versions, info);
    return info;
}

TableInfo RequireTableInfo(Connection& connection, const QString& name) {
    std::optional<TableInfo> info = ReadTable(connection, name);
    if (!info) {
        throw MakeError(kTableNotFound, name);
    }
    // Moves out of the local copy, not out of the kept entry.
    return std::move(*info);
}

std::vector<std::pair<QString, bool>> IndexFields(const QString& fields) {
    std::vector<std::pair<QString, bool>> result;
    // "+Name;-Date; Id" gives Name ascending, Date descending and Id ascending: a missing sign
    // means ascending, and spaces around a part or after its sign are dropped. Empty parts are
    // skipped, so an empty text gives an empty list, which IndexSql refuses.
    for (QString part : fields.split(QLatin1Char(';'))) {
        part = part.trimmed();
        bool descending = false;
        if (part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-'))) {
            descending = part.startsWith(QLatin1Char('-'));
            part = part.mid(1).trimmed();
        }
        if (!part.isEmpty()) {
            result.emplace_back(part, descending);
        }
    }
    return result;
}

QString IndexFieldsText(const std::vector<std::pair<QString, bool>>& fields) {
    QStringList parts;
    for (const auto& [name, descending] : fields) {
        // The sign is written for ascending fields too, so " Name;-Date" read by IndexFields comes
        // out here as "+Name;-Date". Reading that text again gives the same fields.
        parts << (descending ? QLatin1Char('-') : QLatin1Char('+')) + name;
    }
    return parts.join(QLatin1Char(';'));
}

// For the table Orders and an index ByDate on "-Date" this gives CREATE INDEX on Orders, named
// Orders$ByDate, over Date DESC, with the names quoted.
QString IndexSql(const TableDef& table, const IndexDef& index) {
    const auto fields = IndexFields(index.fields);
    if (fields.empty()) {
        throw MakeError(kInvalidOperation);
    }
    QStringList columns;
    for (const auto& [name, descending] : fields) {
        // The definition's spelling of the field goes into the SQL, and a field that the table
        // lacks is reported here, before SQLite sees the statement.
        const FieldDef* field = table.field(name);
        if (field == nullptr) {
            throw MakeError(kItemNotFound, name);
        }
        columns << QuoteIdentifier(field->name) + (descending ? QLatin1String(" DESC") : QString());
    }
    // SQLite keeps the index names of all tables in one space, so the table name in front lets two
    // tables each have an index of the same name. EngineIndexName takes this form apart again, so
    // the two must change together.
    const QString sqliteName =
        table.name + (index.primary ? QLatin1Char('!') : QLatin1Char('$')) + index.name;
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.primary || index.unique ? QStringLiteral("UNIQUE ") : QString(),
             QuoteIdentifier(sqliteName), QuoteIdentifier(table.name),
             columns.join(QLatin1String(", ")));
}

void BuildIndex(Connection& connection, const TableDef& table, const IndexDef& index) {
    // Built even when the index will only be recorded, because IndexSql throws for an empty field
    // list or an unknown field. The record below relies on that when it uses the first field and
    // its definition unchecked. Existing names and the change notice are left to the callers.
    const QString sql = IndexSql(table, index);
    sqlite3* db = connection.handle();
    if (!OnCounterKey(table, index)) {
        ExecuteSql(db, sql);
        return;
    }
    ExecuteSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tbl TEXT NOT NULL, name TEXT NOT "
                                  "NULL, fields TEXT NOT NULL, is_primary INTEGER NOT NULL, "
                                  "is_unique INTEGER NOT NULL, PRIMARY KEY (tbl, name))")
                       .arg(KeyIndexTable()));
    const FieldDef* key = table.field(IndexFields(index.fields).front().first);
    // Prepared only now, as the table it names may have been made by the statement above. The
    // table's key is table and index name, so recording the same index again replaces the old row.
    const auto record = connection.SqliteAction(
        QStringLiteral("INSERT OR REPLACE INTO %1 (tbl, name, fields, is_primary, is_unique) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)")
            .arg(KeyIndexTable()));
    // The field list is written anew from the definition's spelling with its sign, and a primary
    // key is recorded as unique even if the index does not say so, as IndexSql does for real
    // indexes.
    BindValues(record->handle.get(),
               {Value(table.name), Value(index.name),
                Value(IndexFieldsText({{key->name, IndexFields(index.fields).front().second}})),
                Value(index.primary ? 1 : 0), Value(index.primary || index.unique ? 1 : 0)});
    RunToEnd(db, record->handle.get());
}

void ForgetKeyIndexes(Connection& connection, const QString& table) {
    // The null name stands for every index recorded for the table.
    ForgetKeyIndex(connection, table, QString());
}

void CreateTable(Connection& connection, const TableDef& table, bool temporary) {
    const std::optional<SchemaObject> existing = FindObject(connection, table.name);
    // A temporary table may hide a stored object of its name but not another temporary one. A
    // stored table is refused if anything has the name, be it a view, a temporary table or a
    // temporary query.
    if (existing && (!temporary || existing->temporary)) {
        throw MakeError(kTableExists, table.name);
    }
    if (table.fields.empty()) {
        throw MakeError(kNoFields, table.name);
    }
    // Filled field by field and index by index, so that looking up each new name in it finds
    // duplicates within the request. All these checks run before the first statement changes the
    // database.
    TableDef created;
    created.name = table.name;
    QStringList columns;
    int autoIncrementFields = 0;
    for (const FieldDef& field : table.fields) {
        if (created.field(field.name) != nullptr) {
            throw MakeError(kFieldExists, field.name);
        }
        created.fields.push_back(NormalizedField(field));
        autoIncrementFields += (field.attributes & dbAutoIncrField) != 0 ? 1 : 0;
        columns << ColumnDefinition(field);
    }
    if (autoIncrementFields > 1) {
        throw MakeError(kInvalidOperation);
    }
    bool hasPrimary = false;
    for (const IndexDef& index : table.indexes) {
        if (created.index(index.name) != nullptr) {
            throw MakeError(kIndexExists, index.name);
        }
        // The exchange returns the previous value while setting the flag, so the first primary
        // index passes and a second one throws.
        if (index.primary && std::exchange(hasPrimary, true)) {
            throw MakeError(kPrimaryKeyExists, table.name);
        }
        created.indexes.push_back(index);
    }

    sqlite3* db = connection.handle();
    // The table, the clearing of old records and all indexes fall under one savepoint, which is
    // released only after the last index is built.
    Savepoint savepoint(db, "create_table");
    ExecuteSql(db, QStringLiteral("CREATE %1TABLE %2 (%3)")
                       .arg(temporary ? QStringLiteral("TEMP ") : QString(),
                            QuoteIdentifier(table.name), columns.join(QLatin1String(", "))));
    // A table made again under the name of a dropped one starts without its recorded indexes.
    if (!temporary) {
        ForgetKeyIndexes(connection, created.name);
    }
    for (const IndexDef& index : created.indexes) {
        BuildIndex(connection, created, index);
    }
    savepoint.Release();
    // A work table of the connection changes nothing the file's other statements read.
    if (temporary) {
        connection.ObjectChanged(created.name);
    } else {
        connection.SchemaChanged();
    }
}

void DropTable(Connection& connection, const QString& name) {
    const std::optional<SchemaObject> object = FindObject(connection, name);
    if (!object || object->isView) {
        throw MakeError(kTableDoesNotExist, name);
    }
    Savepoint savepoint(connection.handle(), "drop_table");
    // The schema is spelled out so that the statement drops the very object FindObject chose, even
    // when a stored and a temporary table share the name.
    ExecuteSql(connection.handle(),
               QStringLiteral("DROP TABLE %1.%2")
                   .arg(object->temporary ? QStringLiteral("temp") : QStringLiteral("main"),
                        QuoteIdentifier(object->name)));
    if (!object->temporary) {
        // SQLite removes its own indexes with the table, but the recorded ones are plain rows that
        // would otherwise remain.
        ForgetKeyIndexes(connection, object->name);
    }
    savepoint.Release();
    if (object->temporary) {
        connection.ObjectChanged(object->name);
    } else {
        connection.SchemaChanged();
    }
}

void CreateIndex(Connection& connection, const QString& table, const IndexDef& index) {
    const TableInfo info = RequireTableInfo(connection, table);
    // The list holds recorded and real indexes alike, so a name taken by an index on the counter
    // key is refused as well, whatever its letter case. The same goes for a second primary key.
    for (const IndexDef& existing : info.definition.indexes) {
        if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0) {
            throw MakeError(kIndexExists, index.name);
        }
        if (existing.primary && index.primary) {
            throw MakeError(kPrimaryKeyExists, info.definition.name);
        }
    }
    BuildIndex(connection, info.definition, index);
    connection.SchemaChanged();
}

void DropIndex(Connection& connection, const QString& table, const QString& indexName) {
    const TableInfo info = RequireTableInfo(connection, table);
    for (const IndexInfo& index : info.indexes) {
        if (index.definition.name.compare(indexName, Qt::CaseInsensitive) == 0) {
            // A recorded index has nothing in SQLite to drop, so only its row is deleted. For a
            // real one the name comes from SQLite's catalogue and is not rebuilt from the table
            // and index names, whose letter case may differ.
            if (index.sqliteName.isEmpty()) {
                ForgetKeyIndex(connection, info.definition.name, index.definition.name);
            } else {
                ExecuteSql(connection.handle(),
                           QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(index.sqliteName)));
            }
            connection.SchemaChanged();
            return;
        }
    }
    // Reached only when no index has the name; a missing table was already reported by
    // RequireTableInfo.
    throw MakeError(kItemNotFound, indexName);
}

}  // namespace jet::detail
