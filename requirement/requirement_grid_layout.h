#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/jet/value.h"
#include "requirement/requirement_grid.h"

// What the three grid views share: the dish columns, the totals and the cell texts.

// A dish of the working copy under one group (meal or dish category).
struct DishColumn {
    std::int32_t cardId = 0;
    std::int32_t groupId = 0;
    QString groupName;
    QString dishName;  // cname " №" number "/" numRec
};

// The dish columns of a working copy in the grids' order (group, then dish); with `productId`
// only the dishes that hold that product. A query that fails gives none.
std::vector<DishColumn> ReadDishColumns(jet::Database& database, std::int32_t copyId,
                                        int groupingKind, std::optional<std::int32_t> productId);

// Adds a pair of columns per dish from column 1 on (`Cols` ends as 3 + 2 × dishes): the group
// name over both in row 1, the dish name in row 2 of the visible one, the ids beside them.
// `fill` writes the dish's cells into its visible column.
void LayDishColumns(flexgrid::FlexGrid& grid, RequirementGridIds& ids,
                    const std::vector<DishColumn>& columns,
                    const std::function<void(int col, const DishColumn& dish)>& fill);

// Rows whose cells the totals add up, and how their totals are drawn.
struct TotalsRows {
    std::vector<int> perEater;        // feed the first "Итого" row
    std::vector<int> allEaters;       // feed the second
    std::vector<int> rowTotals;       // rows that get a total in the last column
    std::vector<int> largeRowTotals;  // of those, the ones drawn at 12 points
};
// Writes the "Итого" labels, the column totals into the last two rows, the row totals into the
// last column and its "Итого" heading, with their fonts; sums are read back from the cells.
void WriteTotals(flexgrid::FlexGrid& grid, QuantityShown quantity, const TotalsRows& rows);

// A cell's quantity: brutto, netto or both joined by "/"; a Null side is empty.
QString QuantityText(const jet::Value& brutto, const jet::Value& netto, QuantityShown quantity);

inline constexpr double kLargeFont = 12;
inline constexpr int kRowHeight = 500;

// The label of the dish-group line of the information panel.
QString GroupCaption(int groupingKind);
