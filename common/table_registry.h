#pragma once

#include <QString>
#include <array>

// The table registry: per mode (0..70), the table a window works on, its key column, the
// caption of one record and the caption of the mode's list window. Built once at start-up and
// read-only afterwards; empty texts where a mode has none.
inline constexpr int kLastMode = 70;
inline std::array<QString, kLastMode + 1> RefTableName;
inline std::array<QString, kLastMode + 1> RefKeyField;
inline std::array<QString, kLastMode + 1> RefItemCaption;
inline std::array<QString, kLastMode + 1> RefWindowCaption;
// The record-card field whose text names a record, per mode and for the eight positions
// beyond the last mode.
inline std::array<int, kLastMode + 9> RefNameFieldIndex{};

// Percentages of the daily norms per meal-scheme code (MealScheme, 0..10).
inline std::array<int, 11> NormPercents{};
// Meal sequences of four, five and six meals ("/" between meals), and at index 3 the six
// pairs of neighbouring meals ("*" between pairs).
inline std::array<QString, 4> MealSets;
// Caption of the summed volume of dishes (mode 55 and the nutrient summaries).
inline QString DishVolumeCaption;

// The table of `mode` (0..kLastMode) from the fixed list itself, whether or not the registry
// was built; empty for a mode without one or out of range.
QString ModeTable(int mode);

// Fills NormPercents and MealSets.
void BuildProgramLists();
// Fills the five registry lists; mode 55 copies DishVolumeCaption, which must be set before.
void BuildTableRegistry();
