#pragma once

#include <functional>

#include "platform/jet/database.h"

struct CardRecalcTally {
    int recalculated = 0;
    int failed = 0;
};

// Recalculates the nutritive value of every technology card of the table, each card in its own
// transaction; `progress` gets the number recalculated so far after each card that succeeded.
CardRecalcTally RecalcAllCardChemistry(jet::Database& database,
                                       const std::function<void(int)>& progress);

// Puts every vitamin of the table into the calculations.
void IncludeEveryVitamin(jet::Database& database);
