#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kPlanMenuDishList = QStringLiteral("План-меню по блюдам");
inline const QString kPlanMenuDishListWithCost =
    QStringLiteral("План-меню по блюдам (с калькуляцией)");
// Its template holds the dishes list on its first sheet and the products list on its last.
inline const QString kPlanMenuByCategories = QStringLiteral("План-меню по категориям блюд");

enum class DishGrouping { ByMeal, ByCategory };

// The plan-menu window's dishes list over every planned day of a menu type, in list order, on the
// template's first sheet: the day, the meal or dish category, the dish, its number and recipe
// number, and the dish's output for each active type of eaters. With the calculation (the
// template then has a cost column) the portion's cost at plan prices per type, "Итого за день"
// after each day, "Итого за период" and "В среднем за день" at the end. A dish without an output
// for a type prints that output empty and costs nothing. Saved as `caption` and the menu type;
// refused when the menu type has no planned dish.
FormFill FillPlanMenuDishList(jet::Database& database, sheet::Workbook& book,
                              std::int32_t menuTypeId, DishGrouping grouping, bool withCost,
                              const QString& caption);
