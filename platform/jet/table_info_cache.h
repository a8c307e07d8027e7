#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/jet/schema.h"

namespace jet::detail {

// SQLite's schema versions of the file and of the connection's temporary schema: any change of
// a table, field or index in either moves one of them.
struct SchemaVersions {
    qint64 main = -1;
    qint64 temp = -1;
    bool operator==(const SchemaVersions&) const = default;
};

// A table or view of the file or of the connection's temporary schema, as SQLite lists it.
struct CatalogueObject {
    QString name;
    QByteArray utf8Name;
    bool isView = false;
    bool temporary = false;
    qint64 rowid = 0;  // the order in which the objects of one schema were made
};

// Table definitions, the list of table names and the catalogue's tables and views as last read,
// kept while both schema versions stay as they were when read. Reading a definition takes several
// queries of SQLite's catalogue; opening a file and every recordset on a table would read the same
// ones again and again.
class TableInfoCache {
public:
    // The definition kept for the name (nothing when it names no table), or null when none is
    // kept for these versions.
    const std::optional<TableInfo>* find(const QString& name, SchemaVersions versions);
    void insert(const QString& name, SchemaVersions versions, std::optional<TableInfo> info);

    const QStringList* names(SchemaVersions versions) const;
    void setNames(SchemaVersions versions, QStringList names);

    // Every table and view, SQLite's and the layer's own included.
    const std::vector<CatalogueObject>* objects(SchemaVersions versions) const;
    void setObjects(SchemaVersions versions, std::vector<CatalogueObject> objects);

    // What a name means can change without a schema change (a temporary query made under it).
    void forget(const QString& name);
    void clear();

private:
    void keepOnly(SchemaVersions versions);

    SchemaVersions versions_;
    QHash<QString, std::optional<TableInfo>> tables_;  // by case-folded name
    std::optional<QStringList> names_;
    std::optional<std::vector<CatalogueObject>> objects_;
};

}  // namespace jet::detail
