#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/jet/types.h"

namespace jet {

class Database;

// The tables of a database with their fields and indexes, read back in the engine's terms:
// type codes, sizes, attribute bits and index field lists such as "+id;-date".
class TableDefs {
public:
    explicit TableDefs(Database& database);

    // Table names as stored, letter case included (work and system tables of the layer
    // itself are not listed).
    QStringList names() const;
    // Lookups ignore letter case.
    bool exists(const QString& name) const;
    std::optional<TableDef> find(const QString& name) const;

    // Creates a table with its fields and indexes. A field with dbAutoIncrField is the
    // table's auto-increment key.
    void Append(const TableDef& table);
    void Drop(const QString& name);

    // Field changes keep every row and every other field's values.
    void AppendField(const QString& table, const FieldDef& field);
    void DropField(const QString& table, const QString& field);
    void RenameField(const QString& table, const QString& oldName, const QString& newName);
    void SetFieldAttributes(const QString& table, const QString& field, int attributes);

    void CreateIndex(const QString& table, const IndexDef& index);

    // A yes/no field is never Null: a write that leaves it out or writes Null stores No. A table
    // of a file made before that rule may hold Null there and take it again; this rebuilds such
    // a table with its rows, its Nulls in yes/no fields becoming No. True when it was rebuilt.
    bool RenewYesNoFields(const QString& table);

    // Runs a SELECT ... INTO whose new table lives only as long as the connection and is
    // never written into the file: for work tables a routine makes anew before it reads them.
    // It may hide a stored table of its name while it lives.
    void SelectIntoTemporary(const QString& sql);
    void DropIndex(const QString& table, const QString& indexName);

private:
    Database& database_;
};

}  // namespace jet
