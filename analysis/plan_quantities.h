#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

// The products of a plan menu per portion, nested cards included, in the work tables the
// analyses read.

// Adds to vremTablAnaliz one row per product line of a dish, plan-menu row and day of
// `menuTypeId` for the active type of eaters `eaterTypeId`, on the days `dayFilter` selects
// (a condition on "id_day", empty for all). A product placed in a dish weighs
// netto × output / 100 rounded to the product's digits n (rule_okr − 1, else 3); a nested card
// weighs W = that rounded to 4, and its product round(round(netto / 100, n) × W, n); a card
// nested deeper W' = round(round(netto / 100, 4) × W, 4). Dishes without an output for the
// type, comment and variant lines add nothing.
void AddPlanQuantities(jet::Database& database, std::int32_t menuTypeId,
                       std::int32_t eaterTypeId, const QString& dayFilter);

// Refills VREMANPROD: one row per product, day, card holding the product and plan-menu dish
// (0 for the dish's own lines) over every planned day of `menuTypeId`.
void FillPlanDishProducts(jet::Database& database, std::int32_t menuTypeId);
