#pragma once

#include <QString>

#include "platform/jet/types.h"

// Changes of the fields of an existing table. Where SQLite cannot change a column in place, the
// table is rebuilt in one transaction: a new table with the changed fields, every row copied,
// the old one dropped, the new one renamed, the indexes made again. Saved queries over the
// table are kept as they are.
namespace jet::detail {

class Connection;

void AddField(Connection& connection, const QString& table, const FieldDef& field);
void DropField(Connection& connection, const QString& table, const QString& field);
void RenameField(Connection& connection, const QString& table, const QString& oldName,
                 const QString& newName);
// A new type, size or attributes for the field `field.name`; values are kept and converted.
void ChangeField(Connection& connection, const QString& table, const FieldDef& field);
void SetFieldAttributes(Connection& connection, const QString& table, const QString& field,
                        int attributes);
// Rebuilds the table when one of its yes/no fields was made by an earlier version of the layer,
// which let it hold Null: the table takes its fields as they are made now, and its Nulls become
// No. True when the table was rebuilt.
bool RenewYesNoFields(Connection& connection, const QString& table);

}  // namespace jet::detail
