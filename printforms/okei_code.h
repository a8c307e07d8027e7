#pragma once

#include <QString>

// The code of a unit of measure in the all-Russian classifier of units (ОКЕИ), which the
// public forms print beside the unit's name. The units table keeps only names, so the code is
// known for the usual names alone: "кг" 166, "г" 163, "л" 112, "мл" 111, "шт" 796, in any
// case and with or without a closing dot. Empty for any other name.
QString OkeiCode(const QString& unitName);
