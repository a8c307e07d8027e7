#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

// The norm volume of the dishes of one meal for one type of eaters, as " (500)" or
// " (400 - 450)" after the meal's name; empty when no norm exists.
QString DishVolumeText(jet::Database& database, std::int32_t eaterTypeId, std::int32_t mealId);
