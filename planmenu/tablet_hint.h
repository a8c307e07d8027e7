#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

// The hint shown over a dish name: the products and nested dishes of its card with their net
// weights for the type of eaters (`eaterTypeId` 0: per the card's own yield).
struct IngredientHint {
    QString text;
    // Lines the hint box needs: one for the heading, and per ingredient one more for every
    // 27 characters of its line (rounded, halves to even) beyond the first 27.
    int lines = 1;
};

IngredientHint DishIngredientHint(jet::Database& database, std::int32_t cardId,
                                  std::int32_t eaterTypeId);

// Lines of one ingredient line `length` characters long.
int IngredientLineCount(int length);
