#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/jet/types.h"

// Tables, fields and indexes of the file, read and changed in the engine's terms. SQLite keeps
// index names for the whole file; the engine per table. An index is therefore stored as
// "<table>$<name>", or "<table>!<name>" for the table's primary key.
namespace jet::detail {

class Connection;

// Names of the layer's own tables, never shown as tables of the database.
inline constexpr const char* kSavedQueryTable = "__saved_queries";
inline constexpr const char* kRebuildTable = "__rebuild";
// Indexes on a table's counter key: recorded here, never built (the key finds rows already).
inline constexpr const char* kKeyIndexTable = "__key_indexes";

struct SchemaObject {
    QString name;  // as stored
    bool isView = false;
    // Lives on the connection only, never in the file.
    bool temporary = false;
};

// A table or saved query by name, without regard to letter case; a temporary one first.
std::optional<SchemaObject> FindObject(Connection& connection, const QString& name);
// The stored name of a table; kTableNotFound when there is none.
QString RequireTable(Connection& connection, const QString& name);

// The DataType of a field of a table or saved query, 0 when either is unknown.
int FieldDataType(Connection& connection, const QString& source, const QString& field);
// The DataTypes of the fields of a table or saved query in their order; empty when unknown.
std::vector<int> FieldDataTypes(Connection& connection, const QString& source);

QStringList TableNames(Connection& connection);
QStringList ViewNames(Connection& connection);

struct IndexInfo {
    IndexDef definition;
    QString sqliteName;
};

struct TableInfo {
    TableDef definition;
    std::vector<IndexInfo> indexes;
};

std::optional<TableInfo> ReadTable(Connection& connection, const QString& name);
TableInfo RequireTableInfo(Connection& connection, const QString& name);

// The SQLite statement that makes the index on `table` (its stored name); checks that every
// field of the list is a field of the table.
QString IndexSql(const TableDef& table, const IndexDef& index);
// Parses "+a;-b" (signs optional) into names and descending flags.
std::vector<std::pair<QString, bool>> IndexFields(const QString& fields);
QString IndexFieldsText(const std::vector<std::pair<QString, bool>>& fields);

// Makes the index of `table`, or records it when it is on the table's counter key alone.
void BuildIndex(Connection& connection, const TableDef& table, const IndexDef& index);
// Forgets every recorded key index of the table.
void ForgetKeyIndexes(Connection& connection, const QString& table);

// A temporary table lives only on the connection and may hide a stored one of its name.
void CreateTable(Connection& connection, const TableDef& table, bool temporary = false);
void DropTable(Connection& connection, const QString& name);
void CreateIndex(Connection& connection, const QString& table, const IndexDef& index);
void DropIndex(Connection& connection, const QString& table, const QString& indexName);

}  // namespace jet::detail
