#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// Deletes every nutrition norm of the type of eaters with the points of those norms, in one
// transaction: on a failure (thrown) nothing is deleted.
void DeleteNormsOfEaterType(jet::Database& database, std::int32_t eaterType);
