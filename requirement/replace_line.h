#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/required_field.h"
#include "platform/jet/database.h"

// One requirement line of a working copy, as the requirement window hands it to the product
// replacement: a product of one dish for one type of eaters, in one meal, or in one dish
// category when the type of menu groups dishes by category (the meal is then no part of the
// line, and a dish served at two meals gives the line two rows).
struct ReplaceLine {
    Required<std::int32_t> workId;
    std::int32_t productId = 0;
    // Meal (eating.id), or dish category (type_meal.id) when byDishCategory.
    std::int32_t mealId = 0;
    std::int32_t cardId = 0;
    std::int32_t eaterTypeId = 0;
    Required<std::int32_t> dayMenuId;
    bool byDishCategory = false;
    QDate date{};
    // Store whose lots count; 0: all stores.
    std::int32_t storeId = 0;
    // Expense document the balances leave out; 0 or below: none.
    std::int32_t excludedExpenseId = 0;
};

struct LineRow {
    std::int32_t id = 0;  // IDMP1
    double kol = 0;
    double kolv = 0;
    double kolN = 0;
    double kolNv = 0;
    double output = 0;
};

// The rows of `productId` in the line's dish, type of eaters and (unless byDishCategory) meal
// of its working copy, in the order they were written.
std::vector<LineRow> LineRows(jet::Database& database, const ReplaceLine& line,
                              std::int32_t productId);

// Eaters of the line's type at each day-menu line that serves the dish (at the line's meal
// unless byDishCategory), in the order of those lines.
std::vector<int> LineEaterCounts(jet::Database& database, const ReplaceLine& line);

// Grams in one unit of the product's own unit, rounded half to even; nothing when the product
// has no unit or the unit weighs nothing.
std::optional<int> ProductUnitFactor(jet::Database& database, std::int32_t productId);

// Name of the product's own unit; empty when it has none.
QString ProductUnitName(jet::Database& database, std::int32_t productId);
