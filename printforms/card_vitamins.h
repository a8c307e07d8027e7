#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The vitamins and minerals a dish's card shows, and their amounts per 100 g as the card stores
// them.

struct CardVitamin {
    std::int32_t id = 0;
    QString shortName;
};

// The vitamins marked to be shown on cards, by id.
std::vector<CardVitamin> CardVitamins(jet::Database& database);

// The card's stored amount (mg per 100 g) of each of `vitamins`, in their order; Null where the
// card stores none.
std::vector<jet::Value> CardVitaminAmounts(jet::Database& database, std::int32_t cardId,
                                           const std::vector<CardVitamin>& vitamins);
