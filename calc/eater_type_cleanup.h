#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// Removes the rows that hang on a type of eaters (outputs of dishes, nutrition norms with
// their lines, physiological norms with their vitamins), lines before their headers, in one
// transaction; the type_eating row itself stays. A failing step is skipped and leaves nothing
// half-removed.
void DeleteEaterTypeDependents(jet::Database& database, std::int32_t eaterTypeId);
