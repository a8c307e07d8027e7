#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/flexgrid/flex_grid.h"
#include "platform/jet/database.h"
#include "requirement/requirement_grid.h"

// The information panel of a requirement window: what the grid's cell in hand stands for.

enum class RequirementView { Total, PerCategory, Category };

struct PanelProduct {
    std::int32_t id = 0;
    QString name;  // empty: none
};

struct CellPanelRequest {
    RequirementView view = RequirementView::Total;
    QString viewText;              // the view selector's text
    std::int32_t eaterTypeId = 0;  // the category view's type of eaters
    int groupingKind = 0;          // MenuTypeStatus
    std::int32_t copyId = 0;       // the window's own working copy
    std::int32_t dayMenuId = 0;    // its day menu
    std::int32_t storeId = 0;      // the store whose lots count (0: every store)
    int row = -1;                  // the cell where the selection ends
    int col = -1;
    int currentRow = -1;  // the current cell, which decides the replacement
    int currentCol = -1;
    bool listEmpty = true;       // the shortage list has no entries
    PanelProduct chosenProduct;  // the window's chosen product
    PanelProduct listSelection;  // the shortage list's selected entry
};

// The panel's lines; a line without a value keeps the text it had.
struct CellPanelTexts {
    std::optional<QString> product;
    std::optional<QString> group;  // meal or dish category
    std::optional<QString> dish;
    std::optional<QString> output;  // the dish's output for the type of eaters
    std::optional<QString> eaterType;
    std::optional<QString> eaters;   // number of eaters
    std::optional<QString> balance;  // what the expense may issue
    std::optional<QString> needed;   // needed quantity with its unit
    // Whether "Заменить" is enabled; no value: it keeps its state.
    std::optional<bool> replaceEnabled;
};

// The panel for the cell of `request` in `grid`, with the ids the view left beside it. Reads the
// database; changes nothing. A balance that cannot be counted (a day menu without a date, a
// unit without a factor, a failing statement) is thrown as jet::Error.
CellPanelTexts CellInformation(jet::Database& database, const flexgrid::FlexGrid& grid,
                               const RequirementGridIds& ids, const CellPanelRequest& request);
