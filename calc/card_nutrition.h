#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// Nutritive value of a technology card: fat, protein, carbohydrates, energy and every vitamin
// shown on cards, summed over the products its lines reach through nested cards (a nested
// card's lines scaled by netto / 100 down the way), each product reduced by its inedible share
// and each card's own lines by that card's heat-treatment losses. Stored on the card per 100 g
// and per output, the card's vitamin rows rewritten (their loss percents kept). A cycle of
// nested cards counts the repeated card as nothing. Returns the per-output values stored:
// protein, fat, carbohydrates, energy, then each vitamin shown on cards (empty for a card that
// is not found); nothing when the work query could not be built or read, and nothing is
// written then.
std::optional<std::vector<double>> RecalcCardNutritionValue(jet::Database& database,
                                                            std::int32_t cardId);

// Builds the saved query cc of the card's product lines and those of its nested cards, with
// each owning card's loss percents (used by the recalculation).
void CalcCardNutrients(jet::Database& database, std::int32_t cardId);
