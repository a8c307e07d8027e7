#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "packages/package_values.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

// Row-level helpers of the package importers. Every value reaches SQL as a bound parameter.
namespace packages {

using FieldList = std::vector<std::pair<QString, jet::Value>>;

// Adds a row to `table` with the given fields and returns its automatic key `keyField`.
int InsertRow(jet::Database& database, const QString& table, const FieldList& fields,
              const QString& keyField = QStringLiteral("id"));

// Adds many rows to one table through one open recordset, as InsertRow adds one.
class RowInserter {
public:
    RowInserter(jet::Database& database, const QString& table,
                const QString& keyField = QStringLiteral("id"));
    int Insert(const FieldList& fields);

private:
    jet::Recordset rows_;
    QString keyField_;
};

// The ids of a table's rows by a name column, letter case ignored as the database compares
// names, read once (the first row of a name wins, as a lookup finds it). Names added meanwhile
// are told with Add.
class NameIds {
public:
    NameIds(jet::Database& database, const QString& table, const QString& nameField);
    int Find(const QString& name) const;  // 0 when none
    void Add(const QString& name, int id);

private:
    QHash<QString, int> ids_;
};

// The "id" of the first row of the query, or 0 when it gives none.
int LookupId(jet::Database& database, const QString& sql, const std::vector<jet::Value>& parameters);
// The menu type a package names: by its name, and by its season where one is given (0 for
// none); 0 when the file has no such menu type.
int MenuTypeIdByName(jet::Database& database, const QString& name, int season);
// Whether the query gives a row.
bool RowExists(jet::Database& database, const QString& sql,
               const std::vector<jet::Value>& parameters);

// The text of a package element converted to the type of the recordset's field: numbers read
// and checked by PackageNumber (a refused one refuses the package), yes/no from "true"/"false"
// or a number, times of day and dates parsed, texts as they are. Null for a blank number or a
// time or date that does not convert.
jet::Value ConvertForField(const jet::Recordset& rows, int fieldIndex,
                           const pugi::xml_node& element);

// Whether an element of that name may choose a column of `rows`: a real column that is none
// of `ownColumns` (the table's key and the columns the importer sets itself).
bool IsFreeColumn(const jet::Recordset& rows, const QString& name, const QStringList& ownColumns);

}  // namespace packages
