#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// What the plan-menu forms read of a menu type: its name, its active types of
// eaters, the dishes of its planned days and the dishes' outputs.

struct MenuEaterType {
    std::int32_t id = 0;
    QString name;
    QString shortName;  // the sheet's name; the name when empty
};

// The menu type's name (type_menu.tname); empty for an unknown type.
QString MenuTypeName(jet::Database& database, std::int32_t menuTypeId);

// The active types of eaters of the menu type, by id.
std::vector<MenuEaterType> ActiveEaterTypes(jet::Database& database, std::int32_t menuTypeId);

struct PlannedDish {
    std::int32_t planMenuId = 0;
    std::int32_t dayId = 0;
    std::int32_t mealId = 0;
    std::int32_t cardId = 0;
};

// The dishes of every planned day of the menu type, by day id, meal id and
// plan-menu row.
std::vector<PlannedDish> PlannedDishes(jet::Database& database, std::int32_t menuTypeId);

// The outputs of the dishes for a type of eaters, in grams by card; a card
// without an output (none stored, or not above 0) is missing.
std::map<std::int32_t, double> DishOutputs(jet::Database& database, std::int32_t eaterTypeId);

// The output of `cardId` in `outputs`, nothing when the dish has none for the
// type.
std::optional<double> OutputOf(const std::map<std::int32_t, double>& outputs, std::int32_t cardId);
