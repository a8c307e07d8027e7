#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/list_column_layout.h"
#include "planmenu/tablet_model.h"
#include "platform/jet/database.h"

// The statistics beside the tablet: for the selected cell, its dish, its meal, its day, the
// plan menu's daily average and the daily norms of the type of eaters, in protein, fat and
// carbohydrate (grams and shares of the energy), energy, optionally the vitamins shown on
// cards and the costs by actual and by planned prices.

struct TabletStatsCell {
    QString text;
    bool bold = false;
    bool red = false;
};

// One line of the list; cells are indexed by the layout's columns (column 1 holds the caption).
struct TabletStatsRow {
    std::vector<TabletStatsCell> cells;
};

struct TabletStats {
    ListColumnLayout layout;
    // Dish, meal, day, daily average, daily norms.
    std::vector<TabletStatsRow> rows;
};

struct TabletStatsRequest {
    std::int32_t menuTypeId = 0;
    std::int32_t eaterTypeId = 0;
    TabletCellIds cell;
    bool costShown = false;
    bool vitaminsShown = false;
    QDate today = QDate::currentDate();
};

// The norm ranges of the energy shares, per cent, inclusive at both ends.
struct EnergyShareNorm {
    double low;
    double high;
};
inline constexpr EnergyShareNorm kProteinShareNorm{10, 15};
inline constexpr EnergyShareNorm kFatShareNorm{30, 32};
inline constexpr EnergyShareNorm kCarbohydrateShareNorm{55, 60};
// Kilocalories per gram.
inline constexpr double kProteinKcalPerGram = 4;
inline constexpr double kFatKcalPerGram = 9;
inline constexpr double kCarbohydrateKcalPerGram = 4;

// The share of a nutrient's energy in `kilocalories`, per cent to one decimal (halves to even);
// none when there is no energy.
std::optional<double> EnergySharePercent(double grams, double kcalPerGram, double kilocalories);

// The fixed planned cost of a day for one eater of `eaterTypeId` dated `today` or earlier;
// 0 when none.
double PlannedDayCost(jet::Database& database, std::int32_t eaterTypeId, const QDate& today);

// Computes the five lines. The norms line is filled first so that the day and average lines
// are compared with it; a cost that cannot be computed leaves its cells empty.
TabletStats CalcTabletStats(jet::Database& database, const TabletStatsRequest& request);
