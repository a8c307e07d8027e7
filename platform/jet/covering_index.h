#pragma once

#include <QString>
#include <QStringList>

namespace jet {

class Database;

// Makes, when missing, an index that only speeds reading up: it holds `fields` in order, so that
// a sum over a table's rows grouped by its first fields is read from the index alone. It is no
// index of the table's definition: TableDefs never lists it, and rebuilding the table for a
// change of its fields leaves it out until it is made again. kTableNotFound or kItemNotFound
// when the table or a field is missing.
void EnsureCoveringIndex(Database& database, const QString& table, const QString& name,
                         const QStringList& fields);

}  // namespace jet
