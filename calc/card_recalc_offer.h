#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

// After a card's recipe changed: asks whether to recalculate its nutritive value (handing the
// values to the card editor when `handOver`), then, when any product has a plan price, whether
// to recalculate and store its planned cost. The user setting User/ispAvtRas holding a number
// other than 1 turns both questions off.
void OfferCardRecalc(jet::Database& database, const QString& cardName, std::int32_t cardId,
                     bool handOver);
