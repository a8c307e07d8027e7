#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// Moving a row of an ordered reference one place: ids never change, the two rows exchange
// their contents. Each move runs in one transaction; a database error rolls it back and goes to
// the caller.

// Exchanges the names and times of meals `a` and `b` and re-points every row that refers to one
// of them to the other (plan menus, day menus, menu-requirements, norms per meal, energy shares
// and dish volumes), so everything stays with the meal's name. Tables the database lacks are
// passed over.
void SwapMeals(jet::Database& database, std::int32_t a, std::int32_t b);

// Exchanges the names of planned days `a` and `b`; their dishes stay with the day ids.
void SwapPlanDayNames(jet::Database& database, std::int32_t a, std::int32_t b);
