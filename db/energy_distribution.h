#pragma once

#include "platform/jet/database.h"

// The default distribution of the day's energy over the meals (table RASPS_CALL), chosen by
// the number of meals and the edition of the sanitary norms.

// The default for a meal scheme (0 or 3 four meals, 1 or 4 five, 2 six) and an edition (0
// fixed shares, any other ranges), as "meal'status'proz1'proz2'..."; empty for any other
// scheme.
QString DefaultEnergyDistribution(int mealScheme, int normsEdition);

// Adds the rows of `distribution` (as DefaultEnergyDistribution gives it) to RASPS_CALL, each
// naming its meal of `eating` by name regardless of letter case. Writes nothing when `eating`
// has no row; never changes existing rows.
void RebuildEnergyDistribution(jet::Database& database, const QString& distribution);

// When RASPS_CALL has no row: writes the default for the stored meal scheme (StoredMealScheme)
// and `normsEdition`. Errors reach the caller.
void CheckEnergyDistribution(jet::Database& database, int normsEdition);

// Rows in RASPS_CALL; errors reach the caller.
int CountEnergyDistributionRows(jet::Database& database);
