#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "cards/product_store.h"
#include "platform/jet/database.h"

// Checking and storing one technology card apart from its editor window: the card row, its
// composition per 100 g and per output, its heat losses, its vitamin rows, the output row a
// card made from the dish picker gets, and a copy's lines and outputs. Questions and messages
// go through ui::MsgBox.

namespace cards {

// The card the editor holds.
struct TechCardState {
    std::int32_t cardId = 0;  // 0: a new card; for a copy, the card it was copied from
    bool copyMode = false;    // a copy not stored yet
    bool modified = false;    // the card's fields or panels changed (stays set after a save)
};

// What the editor shows.
struct TechCardInput {
    std::vector<CardFieldValue> fields;  // per field row
    std::vector<QString> composition;    // per nutrient, for `grams` grams
    std::vector<QString> compositionTags;  // per nutrient, as loaded
    std::vector<QString> losses;         // per nutrient, heat loss in per cent
    QString grams;                       // the grams the composition is given for
    QString gramsTag;                    // the grams as loaded
};

// Where a refused save puts the focus.
enum class TechFocus { Field, Composition, Loss, Grams };
struct TechFocusTarget {
    TechFocus area = TechFocus::Field;
    int index = 0;
};

struct TechCardSaveResult {
    bool saved = false;      // the save ran to its end
    bool rowStored = false;  // the card row was written
    std::optional<TechFocusTarget> focus;  // a check or question stopped the save here
};

// Saves the card: grams, field checks, nutrient checks and the duplicate-number question, then
// in one transaction the card row (a new row for a new card or a copy), the dish picker's
// output row for `pickerEaterTypeId` (a new card opened from the picker), one vitamin row per
// vitamin of the panel and a copy's lines and outputs. A new card or an unstored copy is always
// checked and written. On success `state` names the stored card (copy mode ended, modified
// kept); a failure shows the save-error message and leaves `state` and the database as before.
TechCardSaveResult SaveTechCard(jet::Database& database, const std::vector<FormField>& fields,
                                const std::vector<NutrientEntry>& nutrients,
                                const TechCardInput& input, TechCardState& state,
                                std::int32_t pickerEaterTypeId);

// Gives card `targetId` the lines and outputs of card `sourceId`: every line in the order main
// line, then the lines hanging on it; a variant or comment points to the copy of its own main
// line (a comment without one to the last plain line copied before it). Throws jet::Error.
void CopyCardLinesAndOutputs(jet::Database& database, std::int32_t sourceId,
                             std::int32_t targetId);

// The grams a save reads: the leading number with "," or "." as the decimal point.
double SavedGrams(const QString& text);

}  // namespace cards
