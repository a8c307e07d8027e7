#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "platform/jet/database.h"

// Reading a technology card for its editor: the field values, and the composition and heat
// losses for the grams the card's output is given for.

namespace cards {

struct StoredTechCard {
    std::vector<QString> texts;         // per field row: a text box's text ("" for Null)
    std::vector<std::int32_t> listIds;  // per field row: a list's stored id (0 for Null)
};

// The card's field values; none when the card has no row. Throws jet::Error.
std::optional<StoredTechCard> ReadTechCard(jet::Database& database, std::int32_t cardId,
                                           const std::vector<FormField>& fields);

struct TechPanelValues {
    QString grams = QStringLiteral("100");
    std::vector<QString> composition;  // per nutrient, for `grams` grams
    std::vector<QString> losses;       // per nutrient, in per cent
};

// The panels of card `cardId`: the grams of its output (100 without one), each nutrient for
// those grams ("0" for Null or no row; a vitamin row kept for other grams scaled to them,
// 2 decimals), and the heat losses. A new card or a card without a row shows 100 g and "0"
// everywhere. Throws jet::Error.
TechPanelValues ReadTechPanels(jet::Database& database, std::int32_t cardId,
                               const std::vector<NutrientEntry>& nutrients);

// The stored per-100 g composition of the card scaled to the whole grams of `gramsText` (its
// leading number, "." the decimal point, rounded half to even; a sign typed first gives 0),
// 2 decimals; none for a nutrient without a stored value. Empty when the card has no row.
// Throws jet::Error.
std::vector<std::optional<QString>> CompositionForGrams(jet::Database& database,
                                                         std::int32_t cardId,
                                                         const std::vector<NutrientEntry>& nutrients,
                                                         const QString& gramsText);

}  // namespace cards
