#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/jet/schema.h"

namespace jet::detail {

// SQLite's schema versions of the file and of the connection's temporary schema: any change of
// a table, field or index in either moves one of them.
struct SchemaVersions {
    qint64 main = -1;
    qint64 temp = -1;
    bool operator==(const SchemaVersions&) const = default;
};

// Table definitions and the list of table names as last read, kept while both schema versions
// stay as they were when read. Reading a definition takes several queries of SQLite's catalogue;
// opening a file and every recordset on a table would read the same ones again and again.
class TableInfoCache {
public:
    // The definition kept for the name (nothing when it names no table), or null when none is
    // kept for these versions.
    const std::optional<TableInfo>* find(const QString& name, SchemaVersions versions);
    void insert(const QString& name, SchemaVersions versions, std::optional<TableInfo> info);

    const QStringList* names(SchemaVersions versions) const;
    void setNames(SchemaVersions versions, QStringList names);

    // What a name means can change without a schema change (a temporary query made under it).
    void forget(const QString& name);
    void clear();

private:
    void keepOnly(SchemaVersions versions);

    SchemaVersions versions_;
    QHash<QString, std::optional<TableInfo>> tables_;  // by case-folded name
    std::optional<QStringList> names_;
};

}  // namespace jet::detail
