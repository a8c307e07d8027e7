#pragma once

#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// Energy or one nutrient of the plan menu spread over the meals, per type of eaters.

enum class EnergyFactor { Calories = 0, Protein = 1, Fat = 2, Carbohydrates = 3 };

struct EnergyLists {
    // Per meal with a norm and type of eaters over the analysed days.
    AnalysisRows summary;
    // The same shares day by day; meals without a norm show an empty norm.
    AnalysisRows byDay;
};

// Rebuilds the queries qq (the meals with a norm and its text, "20" or "20 - 25") and qq2 (per
// type of eaters and meal: the factor summed to 1 decimal, the type's total and the meal's share
// of the scale, type_menu.sumdolpotr or 100 when that is 0 or empty) and lists both. Columns:
// meal, share, norm. A type of eaters heads its rows (bold, highlight) whenever it changes, in
// both lists alike; a day heads its rows in red bold. A share that cannot be computed (no dish,
// or a total of 0) is empty and its row red; so is the row of a share outside its meal's norm
// (below the first or above the second figure of "20 - 25", or other than a single figure).
// A failing statement is thrown.
EnergyLists CalcEnergyDistribution(jet::Database& database, std::int32_t menuTypeId,
                                   EnergyFactor factor);
