#pragma once

#include <optional>

#include "platform/jet/database.h"

// The default distribution of the day's energy over the meals (table RASPS_CALL), chosen by
// the number of meals and the edition of the sanitary norms.

// The meal scheme stored in the settings (Settings/vr, default 1); nothing when the stored
// text is not a number.
std::optional<int> StoredMealScheme();

// Chooses the default for a meal scheme (0 or 3 four meals, 1 or 4 five, 2 six) and an
// edition (0 fixed shares, any other ranges) into DefaultEnergyDistribution; any other scheme
// leaves it as it was.
void SeedEnergyDistribution(int mealScheme, int normsEdition);

// Adds the rows of DefaultEnergyDistribution to RASPS_CALL, each naming its meal of `eating`
// by name regardless of letter case. Writes nothing when `eating` has no row; never changes
// existing rows.
void RebuildEnergyDistribution(jet::Database& database);

// When RASPS_CALL has no row: chooses the default for the stored meal scheme and
// NormsEdition and writes it. MealScheme keeps its value. Errors reach the caller.
void CheckEnergyDistribution(jet::Database& database);

// Rows in RASPS_CALL; errors reach the caller.
int CountEnergyDistributionRows(jet::Database& database);
