#pragma once

#include <string>

#include "platform/jet/value.h"

struct sqlite3;

// The ranges of the engine's numeric field types. A value its field cannot hold is refused
// with kNumericFieldOverflow, whether it comes from an assignment to a recordset field or from
// an INSERT or UPDATE statement; text, memo and yes/no fields take any value.
namespace jet::detail {

// True when `dataType` has a range to keep.
bool HasRange(int dataType);
// Whether a field of `dataType` can hold `number` (whole number types after rounding half to
// even).
bool FitsFieldType(double number, int dataType);
// Throws kNumericFieldOverflow when the number `value` holds does not fit; Null and text pass.
void RequireFits(const Value& value, int dataType);

// `valueSql`, the SQLite text of a value written into a field of `dataType`, as it fails the
// statement when the value does not fit: jet_fit(value, type). Unchanged for types without a
// range.
std::string FittedSql(const std::string& valueSql, int dataType);
// An SQLite truth: whether the value of `valueSql` fits (jet_fits(value, type)).
std::string FitsSql(const std::string& valueSql, int dataType);

// Registers jet_fit and jet_fits on a connection.
void RegisterFieldRangeFunctions(sqlite3* connection);

}  // namespace jet::detail
