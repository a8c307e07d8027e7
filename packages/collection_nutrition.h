#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

namespace packages {

// A collection may give its cards without their nutritive value; such a card gets it
// computed from its lines, as the technology card editor computes it, so that no card reads
// a plain 0. Runs inside the caller's transaction. Gives the names of the cards that could
// not be computed (their figures stay as they were; the reason is logged).
QStringList ComputeCardNutrition(jet::Database& database, const std::vector<std::int32_t>& cardIds);

// Tells the user which cards of an import have no computed nutritive value; nothing when
// `cardNames` is empty.
void ReportUncomputedCards(const QStringList& cardNames);

}  // namespace packages
