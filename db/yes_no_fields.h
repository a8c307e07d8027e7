#pragma once

#include "platform/jet/database.h"

// Gives every yes/no field of the file No wherever it holds Null, and makes each table that a
// version before this one made take No for a yes/no field a write leaves out or writes as Null,
// as new tables do: queries testing "=0" then see every row. Each table is rebuilt in its own
// transaction; one that cannot be is passed over (and logged) with its Nulls, the others go on.
void RenewYesNoFields(jet::Database& database);
