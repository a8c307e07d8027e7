#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/flexgrid/flex_grid.h"
#include "platform/jet/database.h"

// The grid of a requirement window: its working copy's products by dishes, in three views.
// Before a view the caller empties the grid and gives it one fixed row and column; after it
// the caller arranges the columns (ArrangeGridColumns) and shows the grid.

// What the cells show, by the list index of the quantity selector (none chosen: brutto).
enum class QuantityShown { Brutto, Netto, Both };
QuantityShown QuantityShownByIndex(int listIndex);

// The grids' groupings: dish columns under their dish category (1) or their meal (else).
inline constexpr int kGroupByDishCategory = 1;

enum class GridRowKind { Other, PerEater, AllEaters };

// The ids behind the cells, by grid row and column, so that nothing read from a cell has to be
// looked up by its name. 0 (Other) where a row or column has none.
struct RequirementGridIds {
    // ColumnCardIds: the dish (card_recipes.id) of each visible dish column.
    std::vector<std::int32_t> columnCardIds;
    // The meal or the dish category the column stands under (both columns of a pair).
    std::vector<std::int32_t> columnGroupIds;
    // The product of each row (summary view).
    std::vector<std::int32_t> rowProductIds;
    // The type of eaters of each row (the views by types of eaters).
    std::vector<std::int32_t> rowEaterTypeIds;
    std::vector<GridRowKind> rowKinds;

    std::int32_t CardOfColumn(int col) const { return At(columnCardIds, col); }
    std::int32_t GroupOfColumn(int col) const { return At(columnGroupIds, col); }
    std::int32_t ProductOfRow(int row) const { return At(rowProductIds, row); }
    std::int32_t EaterTypeOfRow(int row) const { return At(rowEaterTypeIds, row); }
    GridRowKind KindOfRow(int row) const {
        return row >= 0 && row < static_cast<int>(rowKinds.size()) ? rowKinds[row]
                                                                   : GridRowKind::Other;
    }

private:
    static std::int32_t At(const std::vector<std::int32_t>& ids, int index) {
        return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : 0;
    }
};

// The window's controls as a view leaves them.
struct GridViewControls {
    bool panelShown = false;          // Frame1
    bool listShown = false;           // List1
    bool storeControlsShown = false;  // Cm2 and CmdS
    bool allDishesShown = false;      // Check1
    QString groupCaption;             // Label6
};

struct RequirementGridView {
    RequirementGridIds ids;
    GridViewControls controls;
    // The product the view follows (the views by types of eaters); the window keeps it as its
    // chosen product.
    QString followedProductName;
};

struct RequirementGridRequest {
    std::int32_t copyId = 0;  // the window's own working copy (idm1)
    int groupingKind = 0;     // MenuTypeStatus
    QuantityShown quantity = QuantityShown::Brutto;
    bool allDishes = true;  // "Показать все блюда"; cleared: only the dishes with the product
    // The views by types of eaters: the window's chosen product, and the product of the
    // shortage list's selected row (empty when none is selected), which the cells follow
    // while no product is chosen.
    QString productName;
    QString listProductName;
    // The category view: the chosen type of eaters and its text in the view selector.
    std::int32_t eaterTypeId = 0;
    QString eaterTypeText;
    // The view by types of eaters: the product another window asked to follow; 0: none. The
    // caller clears it (and the replacement's line product) after the view.
    std::int32_t focusProductId = 0;
};

// The summary view: two rows per product (grams per eater, the product's own unit for all
// eaters), all types of eaters summed.
RequirementGridView FillGridTotal(jet::Database& database, flexgrid::FlexGrid& grid,
                                  const RequirementGridRequest& request);
// The category view: the chosen product for one type of eaters.
RequirementGridView FillGridCategory(jet::Database& database, flexgrid::FlexGrid& grid,
                                     const RequirementGridRequest& request);
// The view by types of eaters: the chosen product, four rows per type of eaters.
RequirementGridView FillGridPerCategory(jet::Database& database, flexgrid::FlexGrid& grid,
                                        const RequirementGridRequest& request);

// Column widths of the views' layout: column 0 extraWidth + 900 twips, the visible column of
// every pair extraWidth + 1300, the hidden ones 0; row 0 5 twips high.
void ArrangeGridColumns(flexgrid::FlexGrid& grid, double extraWidth);
