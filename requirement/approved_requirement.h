#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// The expense document (id_ex) of the approved stored requirement of a day menu, found by the
// requirement's link to the day menu; 0 when there is none or it has no expense. The balances
// of the day menu's requirements leave that document out. Errors are thrown.
std::int32_t ApprovedRequirementExpense(jet::Database& database, std::int32_t dayMenuId);
