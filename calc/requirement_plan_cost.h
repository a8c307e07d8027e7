#pragma once

#include <QDate>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/portion_lines.h"
#include "calc/requirement_lines.h"
#include "platform/jet/database.h"

// Cost of one portion of a dish by the products' planned prices: the card is expanded into its
// products for `portionOutput` grams (nested cards to any depth, rebuilt as the saved query cc2),
// and each product line costs its gross grams times the planned price per gram (plpris over the
// unit's grams); a product without a planned price adds nothing. With `applySeasonLoss` and the
// INF seasonal switch on, each line's quantity is first raised by the product's seasonal loss
// valid on `onDate`, and the sum is left unrounded; otherwise each line and the sum are rounded
// to StoredRoundingDigits. Costs are kept in double precision. No other saved query is touched.
// Nothing when the expansion's visit budget ran out; a failing statement is thrown as jet::Error,
// never given as a cost.
std::optional<double> CalcRequirementPlanCost(jet::Database& database, std::int32_t cardId,
                                              float portionOutput, bool applySeasonLoss,
                                              const QDate& onDate);

// The same for many portions on one date, each in the order asked: every distinct card and
// grams is expanded once and the products' prices are read together; cc2 then holds the lines
// of each card once. A portion whose expansion ran out of visits has nothing.
std::vector<std::optional<double>> CalcRequirementPlanCosts(jet::Database& database,
                                                            const std::vector<Portion>& portions,
                                                            bool applySeasonLoss,
                                                            const QDate& onDate);

// Cost of one eater's portion of a dish by the products' planned prices, from the lines of a
// menu-requirement, rebuilt as the saved query cc2: each distinct product, output and gross
// grams (kol, seasonal losses already in it) costs its grams times the planned price per gram,
// rounded to StoredRoundingDigits, and the sum is rounded again by the database engine; a product
// without planned price adds nothing, no line gives 0. Only the lines of meal `mealId` (0 for
// a dish line without a meal) and the lines without a meal count: a copy grouped by dish
// categories keeps no meal, one grouped by meals is costed meal by meal, so a dish served at
// two meals is not priced twice over. No other saved query is touched. A failing statement is
// thrown as jet::Error.
double CalcRequirementPlanCost(jet::Database& database, const RequirementDishLines& lines,
                               std::int32_t mealId);
