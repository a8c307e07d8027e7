#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/jet/types.h"

// The definition of one table (or of the fields one upgrade or conversion item adds), as the
// schema passes read it. Field types, sizes and attribute bits are the engine's; index field
// lists are written "+id;-date".
struct TableDefinition {
    QString DefTableName;
    std::vector<jet::FieldDef> DefFields;
    // Empty, or one value per field: the field's first value ("" writes nothing).
    QStringList DefFieldDefaults;
    // A single blank name and field list stand for "no index".
    QStringList DefIndexNames;
    QStringList DefIndexFields;
};

// Attribute bits of the table's auto-increment key.
inline constexpr int kKeyAttributes = jet::dbAutoIncrField | jet::dbFixedField;

// The attribute bits the engine gives a new field of a type: variable width for text and
// long text, fixed width for every other type.
int DefaultFieldAttributes(int type);

// "CREATE TABLE name ([field] TYPE, ...);" in the engine's dialect, or empty text when the
// definition has no field.
QString BuildCreateTableSql(const TableDefinition& definition);
// "CREATE INDEX name ON table (field, other DESC)[ WITH PRIMARY];" for index position k, or
// empty text when its field list holds no field.
QString BuildCreateIndexSql(const TableDefinition& definition, int k);
