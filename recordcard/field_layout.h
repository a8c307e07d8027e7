#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The field layouts of the record card: one row per field of a mode, in order. A row tells the
// card which control to build, which record column it shows and saves, and how saving checks
// it. Rows are found by their caption, so captions are exact texts.

enum class ControlKind {
    Text = 0,       // one-line text or number
    List = 1,       // choice from a list (list kind in `size`)
    Check = 2,      // check box
    Date = 3,       // date, "dd.MM.yyyy"
    LongText = 4,   // several lines; takes two row slots
    Password = 5,   // caption only: no Part stores a password through the card
    Time = 6,       // time of day
    TextList = 7,   // list that stores its text (no layout uses it)
    Spinner = 8,    // text with a spinner (no layout uses it)
    Heading = 10,   // a bold label and no control
    Option = 11,    // one of a pair of option buttons
};

// What the card does with a row beyond showing and storing its column. The loading, the
// editing and the save ask a row for its role instead of counting its position.
enum class FieldRole {
    Plain,
    VitaminAmount,    // a vitamin's amount: kept in the owner's vitamin table, not in a column
    CardComposition,  // a technology card's composition or losses: 0 when new or left blank
    FreeText,         // a list row whose text is typed freely (a comment, a new group name)
    SearchText,       // the search card's text, spanning the caption column
    GrossWeight,      // a recipe line's gross and net quantities, stored per 100 g of the dish
    NetWeight,
    Quantity,  // a store line's quantity, its price and their sum
    Price,
    LineSum,
};

struct FieldRow {
    QString caption;
    int width = 2;  // in the mode's value-width units
    ControlKind kind = ControlKind::Text;
    QString column;  // "" binds no column; "$" + short name on a vitamin row
    int size = 0;    // maximum text length (0 none), or the list kind of a list row
    bool locked = false;
    int numberKind = 0;  // 0 text, 1 whole number, 2 decimal number
    int required = 0;    // 0 optional, 1 required, 2 required and unique
    std::int32_t vitaminId = 0;  // the vitamin of a vitamin row
    FieldRole role = FieldRole::Plain;

    bool operator==(const FieldRow&) const = default;
};

// A recipe line's gross or net quantity.
bool IsRecipeWeight(const FieldRow& row);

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

// Rewrites rows 3, 4, 5 and 8 of a recipe-line layout (mode Recipes) for the line's kind: a comment
// line, a nested dish or a product line; row 8 is required for a variant or a comment.
void ApplyRecipeLineKind(std::vector<FieldRow>& rows, bool isComment, bool isCard, bool isVariant);

// The index of the first row of `role`; none when no row has it.
std::optional<int> FieldWithRole(const std::vector<FieldRow>& rows, FieldRole role);

// The index of the first row whose caption equals `caption`, letter case aside; none when no
// caption does.
std::optional<int> FieldListItem(const std::vector<FieldRow>& rows, const QString& caption);
