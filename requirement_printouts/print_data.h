#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// What the menu-requirement layouts print, read once from the database and kept in memory, so
// that nothing a layout writes into its sheet is read back. Every reader throws jet::Error
// when the database cannot be read.

// A type of eaters counted above 0 in the day menu.
struct PrintCategory {
    std::int32_t id = 0;
    QString shortName;
};

// One row (products layout) or column (cook's layout) of a dish for a type of eaters, in its
// group: a dish category when the day menu goes by dish categories, else a meal.
struct PrintDishRow {
    std::int32_t groupId = 0;
    QString groupName;
    std::int32_t dishId = 0;
    QString dishName;
    std::int32_t typeId = 0;
    QString typeShortName;
    jet::Value output;
    jet::Value portions;  // the most eaters of the type on the dish's lines (of the meal)
};

struct PrintProduct {
    std::int32_t id = 0;
    QString name;
    QString unit;  // empty when the product's unit is not there
    QString code;
};

// A cell's quantities: the sums of its stored lines of one product.
struct PrintQuantity {
    double perPortion = 0;
    double allPortions = 0;
};

// The types of eaters counted above 0 on the day menu's lines, by id.
std::vector<PrintCategory> CountedCategories(jet::Database& database, std::int32_t dayMenuId);

// How the dish rows are ordered within a group.
enum class DishOrder {
    TypeThenDish,      // by type of eaters, then dish id
    DishThenType,      // by dish id, then type
    DishNameThenType,  // by dish name, then dish id, then type
};

// One row per dish and type of eaters in its group. By dish categories (`byCategory`): from
// the day menu's lines with eaters and an output of the dish for the type, groups by category
// id, the portions over all the dish's lines. Otherwise from the stored requirement's lines,
// groups by meal id, the output of the dish's last stored line, the portions of that meal.
std::vector<PrintDishRow> DishRows(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t requirementId, bool byCategory, DishOrder order);

// All eaters of the day menu's lines of a dish (at meal `mealId` unless `byCategory`); Null
// when there is none.
jet::Value DishPortions(jet::Database& database, std::int32_t dayMenuId, std::int32_t dishId,
                        std::int32_t mealId, bool byCategory);

// The products of the stored requirement, by trimmed name (or code), then id.
std::vector<PrintProduct> RequirementProducts(jet::Database& database, std::int32_t requirementId,
                                              bool byCode);

// The stored quantities of the requirement, gross (`brutto`) or net, summed by meal (0 for every
// meal when `byCategory`), dish, type of eaters and product.
class PrintQuantities {
public:
    PrintQuantities(jet::Database& database, std::int32_t requirementId, bool byCategory,
                    bool brutto);
    // The quantities of `product` in `row`, nothing when no line holds it.
    std::optional<PrintQuantity> Find(const PrintDishRow& row, std::int32_t product) const;

private:
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    bool byCategory_;
    std::map<Key, PrintQuantity> cells_;
};
