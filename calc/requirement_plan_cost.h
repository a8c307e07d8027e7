#pragma once

#include <QDate>
#include <cstdint>
#include <optional>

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
