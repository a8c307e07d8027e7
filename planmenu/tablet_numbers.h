#pragma once

#include <QString>
#include <optional>

#include "common/list_cell_text.h"

// A meal's share of its day's energy in per cent: its energy `mealEnergy` (none: 0) rounded to
// one decimal, over the day's `dayEnergy` (0: share 0), times the menu type's total share, to
// one decimal, halves to even; never above 100.
double TabletEnergyShare(std::optional<double> mealEnergy, double dayEnergy, double menuShare);
