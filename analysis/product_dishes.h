#pragma once

#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// Products by dishes, from the VREMANPROD that FillPlanDishProducts left.

// Every product once per name and id, by name: the name and the hidden product id.
AnalysisRows DishProductRows(jet::Database& database);

// The product list with the row of `productId` red and bold and every other row plain.
void MarkChosenProduct(AnalysisRows& rows, std::int32_t productId);

// The days and dishes of product `productId`, by day and card name: the day, the plan-menu dish
// ("5/12 Суп"), the nested card that holds the product (a blank when the dish holds it itself),
// and the hidden day, plan dish (0: none) and card ids.
AnalysisRows ProductDishRows(jet::Database& database, std::int32_t productId);
