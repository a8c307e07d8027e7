#pragma once

#include <QString>

#include "platform/jet/types.h"

// How the engine's field types are declared in SQLite and read back. Text keeps text affinity
// ("001" stays "001") and the engine's case-insensitive collation; the declaration alone tells
// the type code and size back.
namespace jet::detail {

// The name of the CHECK constraint that keeps a text within its field size; a violation is
// reported as kFieldTooSmall.
inline constexpr const char* kSizeConstraintName = "field_size";

// The name of the CHECK constraint that keeps a Byte or Integer within its range; a violation
// is reported as kNumericFieldOverflow.
inline constexpr const char* kRangeConstraintName = "field_range";

// Largest size of a text field; a text field declared without a size gets it.
inline constexpr int kMaxTextSize = 255;

// "name" with inner quotes doubled, for SQL text.
QString QuoteIdentifier(const QString& name);

// The field as the engine would report it after creation: an auto-increment field is a Long,
// sizes are the type's width (a text field keeps its length), attributes follow the type.
FieldDef NormalizedField(const FieldDef& field);

// The column definition of a CREATE TABLE or ADD COLUMN statement.
QString ColumnDefinition(const FieldDef& field);

// The type code of a declared type, 0 for a declaration the layer did not write.
int DataTypeOfDeclaration(const QString& declaredType);

// The field a column of that declaration reads back as; `rowidKey` tells the column is the
// table's INTEGER PRIMARY KEY, which the layer makes only for auto-increment fields.
FieldDef FieldFromDeclaration(const QString& name, const QString& declaredType, bool rowidKey);

}  // namespace jet::detail
