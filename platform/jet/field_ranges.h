#pragma once

#include <string>

#include "platform/jet/value.h"

struct sqlite3;

// The ranges of the engine's numeric field types. A value its field cannot hold is refused
// with kNumericFieldOverflow, whether it comes from an assignment to a recordset field or from
// an INSERT or UPDATE statement; text, memo and yes/no fields take any value, a yes/no field
// No for Null.
namespace jet::detail {

// True when `dataType` has a range to keep.
bool HasRange(int dataType);
// Whether a field of `dataType` can hold `number` (whole number types after rounding half to
// even).
bool FitsFieldType(double number, int dataType);
// Throws kNumericFieldOverflow when the number `value` holds does not fit; Null and text pass.
void RequireFits(const Value& value, int dataType);

// `valueSql`, the SQLite text of a value written into a field of `dataType`, as it fails the
// statement when the value does not fit: jet_fit(value, type); for a yes/no field, StoredSql.
// Unchanged for the other types.
std::string FittedSql(const std::string& valueSql, int dataType);
// `valueSql` as a field of `dataType` stores it without a range check: for a yes/no field No in
// place of Null (a statement that skips refused rows would otherwise skip the row), unchanged
// for the other types.
std::string StoredSql(const std::string& valueSql, int dataType);
// True when a value written into a field of `dataType` is changed by FittedSql.
bool IsFitted(int dataType);
// An SQLite truth: whether the value of `valueSql` fits (jet_fits(value, type)).
std::string FitsSql(const std::string& valueSql, int dataType);

// Registers jet_fit and jet_fits on a connection.
void RegisterFieldRangeFunctions(sqlite3* connection);

}  // namespace jet::detail
