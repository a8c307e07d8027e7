#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// After a card's recipe changed: asks whether to recalculate its nutritive value, then, when
// any product has a plan price, whether to recalculate and store its planned cost. The user
// setting User/ispAvtRas holding a number other than 1 turns both questions off. Returns the
// per-output values a card editor shows once the recalculation stored them, while cards show
// vitamins; else empty.
std::vector<double> OfferCardRecalc(jet::Database& database, const QString& cardName,
                                    std::int32_t cardId);
