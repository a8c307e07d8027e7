#pragma once

#include <QDate>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/portion_lines.h"
#include "platform/jet/database.h"

// Cost of one portion of a dish by the products' planned prices: the card is expanded into its
// products for `portionOutput` grams (nested cards to any depth, rebuilt as the saved query cc2),
// and each product line costs its gross grams times the planned price per gram (plpris over the
// unit's grams); a product without a planned price adds nothing. With `applySeasonLoss` and the
// INF seasonal switch on, each line's quantity is first raised by the product's seasonal loss
// valid on `onDate`, and the sum is left unrounded; otherwise each line and the sum are rounded
// to RoundingDigits. No other saved query is touched. Nothing when the expansion's visit budget
// ran out; a failing statement is thrown as jet::Error, never given as a cost.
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
