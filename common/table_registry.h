#pragma once

#include <QString>
#include <array>

inline constexpr int kLastMode = 70;

// Percentages of the daily norms per meal-scheme code (MealScheme, 0..10).
inline constexpr std::array<int, 11> NormPercents{75, 75, 95, 95, 100, 90, 25, 60, 40, 50, 30};
// Meal sequences of four, five and six meals ("/" between meals), and at index 3 the six
// pairs of neighbouring meals ("*" between pairs).
inline const std::array<QString, 4> MealSets{
    QStringLiteral("ЗАВТРАК/ЗАВТРАК 2/ОБЕД/ПОЛДНИК"),
    QStringLiteral("ЗАВТРАК/ЗАВТРАК 2/ОБЕД/ПОЛДНИК/УЖИН"),
    QStringLiteral("ЗАВТРАК/ЗАВТРАК 2/ОБЕД/ПОЛДНИК/УЖИН/УЖИН 2"),
    QStringLiteral("ЗАВТРАК/ЗАВТРАК 2*ЗАВТРАК/ОБЕД*ЗАВТРАК 2/ОБЕД*ОБЕД/ПОЛДНИК*ПОЛДНИК/"
                   "УЖИН*УЖИН/УЖИН 2"),
};
// Caption of the summed volume of dishes (mode 55 and the nutrient summaries).
inline const QString DishVolumeCaption = QStringLiteral("Суммарный объем блюд");

// Per mode (0..kLastMode), the table a window works on, its key column, the caption of one
// record and the caption of the mode's list window; empty texts where a mode has none.
struct TableRegistry {
    std::array<QString, kLastMode + 1> tableName;
    std::array<QString, kLastMode + 1> keyField;
    std::array<QString, kLastMode + 1> itemCaption;
    std::array<QString, kLastMode + 1> windowCaption;
    // The record-card field whose text names a record, per mode and for the eight positions
    // beyond the last mode.
    std::array<int, kLastMode + 9> nameFieldIndex{};
};

// The program's one registry, built from the fixed list on first use and never changed.
const TableRegistry& ProgramTables();

// The table of `mode` (0..kLastMode); empty for a mode without one or out of range.
QString ModeTable(int mode);
