#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The product lines portions of dishes consume, for the portion cost routines: one expansion
// per distinct card and output however often it is asked for.

// A portion of a dish: the card and its grams.
struct Portion {
    std::int32_t cardId = 0;
    float output = 0;
};

// One product line of a portion's expansion: the product and its gross grams (0 when the
// recipe line has none).
struct PortionLine {
    std::int32_t product = 0;
    double gross = 0;
};

struct ExpandedPortions {
    // Per asked portion, its lines in the expansion's order; nothing when the expansion's visit
    // budget ran out.
    std::vector<std::optional<std::vector<PortionLine>>> lines;
    // Whether cc2 was rebuilt: at least one portion could be expanded.
    bool expansionQuery = false;
};

// Expands each distinct portion through its nested cards and rebuilds the saved query cc2 as
// the lines of each card at the first grams asked: every product involved, for the statements
// that read their prices at once. A failing statement is thrown as jet::Error.
ExpandedPortions ExpandPortions(jet::Database& database, const std::vector<Portion>& portions);
