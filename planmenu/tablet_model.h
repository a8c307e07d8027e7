#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The tablet of a plan menu: its planned days side by side as column groups of three (caption,
// output, a hidden separator), the meals of the menu type as row groups (caption, a dish row and
// a hidden row per dish place, the volume line and the energy line). Built from the database
// alone, so it is tested without a window.

// The dish, meal, day and plan-menu row a cell stands for; 0 where it has none.
struct TabletCellIds {
    std::int32_t cardId = 0;
    std::int32_t mealId = 0;
    std::int32_t dayId = 0;
    std::int32_t planMenuId = 0;

    bool operator==(const TabletCellIds&) const = default;
};

// How a cell is drawn; the widget maps these to its colours and fonts.
enum class TabletCellFace { Plain, Caption, Summary };

struct TabletCell {
    QString text;
    TabletCellFace face = TabletCellFace::Plain;
    bool bold = false;
    bool red = false;       // a breached norm
    bool centred = false;
    bool raised = false;    // the raised light text style of captions
    // Columns this cell spans to its right (day and meal captions span the output column).
    int columnSpan = 1;
};

struct TabletModel {
    int rowCount = 1;
    int columnCount = 1;
    // Heights and widths in twips; 0 hides the row or column. -1: the grid's default height.
    std::vector<int> rowHeights;
    std::vector<int> columnWidths;
    // cells[row][column]
    std::vector<std::vector<TabletCell>> cells;
    // By column: the planned day of the day's caption and output columns, 0 elsewhere.
    std::vector<std::int32_t> dayIds;
    // mealIds[column][row]: the meal of meal captions and summary lines, 0 elsewhere.
    std::vector<std::vector<std::int32_t>> mealIds;
    // cellKeys[column][row]: "card*meal*day*plan_menu" of a dish cell, empty elsewhere.
    std::vector<std::vector<QString>> cellKeys;

    const TabletCell& cell(int row, int column) const { return cells[row][column]; }
    QString cellKey(int row, int column) const;
    std::int32_t mealIdAt(int row, int column) const;
    std::int32_t dayIdAt(int column) const;
    // The cell of the plan-menu row `planMenuId` as (row, column); (-1, -1) when none shows it.
    std::pair<int, int> findPlanMenuRow(std::int32_t planMenuId) const;
};

// Width in twips of the fixed column, of a day's output column, and the default section width.
inline constexpr int kTabletFixedColumnTwips = 450;
inline constexpr int kTabletOutputColumnTwips = 450;
inline constexpr int kTabletSectionTwipsDefault = 2450;

// The ids of the cell (row, column): a dish cell's key gives all four; the column's day then
// counts; a meal caption or summary line gives its meal, any other cell the nearest meal id
// above it in the same column.
TabletCellIds TabletCellIdsAt(const TabletModel& model, int row, int column);

// Builds the tablet of menu type `menuTypeId` for type of eaters `eaterTypeId` (0: none). The
// saved queries "calfIt" and "calf" are made anew for them and left in the database.
TabletModel BuildTabletModel(jet::Database& database, std::int32_t menuTypeId,
                             std::int32_t eaterTypeId);
