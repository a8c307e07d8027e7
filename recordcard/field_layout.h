#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "recordcard/field_row.h"

// The field layouts of the record card: one row per field of a mode, in order.

// What a layout depends on besides the mode.
struct LayoutContext {
    std::int32_t recordId = 0;  // 0: a new row
    bool copy = false;
    int menuTypeStatus = 0;       // 1 by dish categories, 2 by meals
    bool stockWindowLot = false;  // a lot opened from the stock window
    std::int32_t reqProductId = 0;
    QString workingUser;  // the user whose role locks the role list of mode Users
};

struct FieldLayout {
    std::vector<FieldRow> rows;
    // Mode Recipes: the stored line nests a dish / is a comment (false for a new line).
    bool recipeLineIsCard = false;
    bool recipeLineIsComment = false;
    // Mode DayMenus: the dish category of the edited line's dish (0 when none).
    std::optional<std::int32_t> dishCategoryId;
};

// The layout of `mode`; modes without one give no rows. Lookups that fail take their empty
// value (a caption then ends after its fixed part).
FieldLayout BuildFieldLayout(jet::Database& database, int mode, const LayoutContext& context);

// Rewrites the item, the gross and net quantities and the main line of a recipe-line layout (mode
// Recipes) for the line's kind: a comment line, a nested dish or a product line; the main line is
// required for a variant or a comment.
void ApplyRecipeLineKind(std::vector<FieldRow>& rows, bool isComment, bool isCard, bool isVariant);
