#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/figure_bounds.h"

// One row of a record card's field layout: which control the card builds, which record column
// it shows and saves, how saving checks it and what role the card gives it. Rows are found by
// their caption or their role, so captions are exact texts.

enum class ControlKind {
    Text = 0,      // one-line text or number
    List = 1,      // choice from a list (list kind in `size`)
    Check = 2,     // check box
    Date = 3,      // date, "dd.MM.yyyy"
    LongText = 4,  // several lines; takes two row slots
    Password = 5,  // masked text; never shows what is stored
    Time = 6,      // time of day
    TextList = 7,  // list that stores its text (no layout uses it)
    Spinner = 8,   // text with a spinner (no layout uses it)
    Heading = 10,  // a bold label and no control
    Option = 11,   // one of a pair of option buttons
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
    Quantity,  // a line's quantity; a store line's price, their sum and the sum with VAT
    Price,
    LineSum,
    SumWithVat,
    // Rows the save and its steps look up by what they hold.
    Dish,          // the dish (technology card) of the row
    DishCategory,  // the dish category of the row
    Product,       // the product of the row
    Substitute,    // a replacement's substitute product
    ProductGroup,  // a product's group
    EaterType,     // the type of eaters of the row
    Meal,          // the meal of the row, or the dish category a menu by categories has instead
    Vitamin,       // the vitamin of the row
    MenuType,      // the type of menu of the row
    PlanDay,       // the planned day of a plan-menu line
    MenuGrouping,  // a type of menu's grouping: by dish categories or by meals
    Name,          // the row's name where a check names it (a type of menu, a planned day)
    ShortName,     // a type of eaters' short name
    DishName,      // a technology card's name, its number and its collection of recipes
    CardNumber,
    RecipeCollection,
    Season,         // a type of menu's season
    UnitFactor,     // a unit's factor into grams
    Unit,           // the unit of a product or a store line
    Store,          // the store of a store line
    StoragePeriod,  // a product's period of storage time and its rounding rule
    Rounding,
    Lot,              // a lot of the stock an expense or write-off line takes from
    CostDate,         // a planned cost's date
    NestedDish,       // a recipe line's "nest a dish" box
    DishWeight,       // a recipe line's dish weight that its quantities are typed for
    VariantLine,      // a recipe line's "variant" box
    CommentLine,      // a recipe line's "comment" box
    MainLine,         // a recipe line's main product or dish
    GroupNorm,        // a norm's quantity for its product group
    EatersQuantity,   // the number of eaters of a day-menu line or of the vitamin journal
    VitaminPerEater,  // the vitamin journal's amount per eater and its total
    VitaminTotal,
    PeriodStartDay,  // a seasonal loss's period: its first day and month, its last ones
    PeriodStartMonth,
    PeriodEndDay,
    PeriodEndMonth,
    MainOutput,  // the output of the main dish and of the two extra dishes
    FirstExtraOutput,
    SecondExtraOutput,
    PrintChosenCards,  // print options: the chosen cards, the cards of the chosen category
    PrintCategoryCards,
    PrintAllCards,
    PerHundredGrams,  // computed per 100 g of output, or for the types of eaters' outputs
    PerEaterOutputs,
    NestedRecipes,  // with the recipes of nested dishes
    NestedTotal,    // with the products of nested dishes in the total
    SearchField,    // the search card's field, direction and options
    SearchDirection,
    WholeWord,
    AllSections,
    DayCount,   // the number of days a new type of menu starts with
    EntryTime,  // the vitamin journal's time of entry and time of intake
    IntakeTime,
    Equipment,      // a room's piece of equipment, whose brand the card shows
    GrossPerEater,  // a menu-requirement cell's gross and net amounts, per eater and in all
    GrossTotal,
    NetPerEater,
    NetTotal,
    NewPassword,  // a user's new password and its confirmation; empty keeps the stored one
    PasswordConfirmation,
};

struct FieldRow {
    QString caption;
    int width = 2;  // in the mode's value-width units
    ControlKind kind = ControlKind::Text;
    QString column;  // "" binds no column; "$" + short name on a vitamin row
    int size = 0;    // maximum text length (0 none), or the list kind of a list row
    bool locked = false;
    int numberKind = 0;          // 0 text, 1 whole number, 2 decimal number
    int required = 0;            // 0 optional, 1 required, 2 required and unique
    std::int32_t vitaminId = 0;  // the vitamin of a vitamin row
    FieldRole role = FieldRole::Plain;
    // The kind of figure a number row holds, whose range saving keeps it in; none for a row
    // with no range of its own.
    std::optional<FigureKind> figure;

    bool operator==(const FieldRow&) const = default;
};

// A recipe line's gross or net quantity.
bool IsRecipeWeight(const FieldRow& row);

// The index of the first row of `role`; none when no row has it.
std::optional<int> FieldWithRole(const std::vector<FieldRow>& rows, FieldRole role);

// The index of the first row whose caption equals `caption`, letter case aside; none when no
// caption does.
std::optional<int> FieldListItem(const std::vector<FieldRow>& rows, const QString& caption);
