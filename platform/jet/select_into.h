#pragma once

#include <vector>

#include "platform/jet/value.h"

namespace jet::detail {

class Connection;
struct PreparedQuery;

// Runs SELECT ... INTO: makes the target table with the fields the source columns have (their
// declared types and sizes, or the type of the expression or of its values) and copies the
// rows. Returns the number of rows copied. A temporary table lives only on the connection.
int SelectInto(Connection& connection, PreparedQuery& query, const std::vector<Value>& parameters,
               bool temporary = false);

}  // namespace jet::detail
