#pragma once

#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "requirement/replace_line.h"
#include "requirement/replace_sources.h"

// What a substitute takes of a requirement line, and what the store holds of it.

// Decimals of the substitute's quantities for RoundByRule: its rounding rule less one (whole
// units for rule 1); 3 for a product without a rule (rule 0 or empty).
int SubstituteDecimals(jet::Database& database, std::int32_t substituteId);

struct SubstituteAmounts {
    // Grams for one eater, the line's rows added.
    double perEaterBrutto = 0;
    double perEaterNetto = 0;
    // For every eater of the line, in the substitute's own unit; nothing when the substitute
    // has no unit weight to convert the grams with.
    std::optional<double> allBrutto;
    std::optional<double> allNetto;
};

// The substitute's quantities by the source's method, each rounded by the substitute's rule:
// the variants take the substitute's own line of the dish's card at each row's output; the
// book converts the product's grams by the pair's weights; the stock takes the grams one for
// one. Each row's grams count for the eaters of its own day-menu line. Nothing when the book
// has no such pair; all 0 when the line has no rows.
std::optional<SubstituteAmounts> SubstituteQuantities(jet::Database& database,
                                                      const ReplaceLine& line, ReplaceSource source,
                                                      std::int32_t substituteId);

// The substitute's balance at the line's date in its own unit, every lot of the line's store
// (all stores for 0) converted from the lot's unit, the line's excluded expense left out,
// rounded to 3 decimals; 0 without lots. Nothing when the substitute has no unit weight.
// Rebuilds the balance chain "Form1". Errors go to the caller.
std::optional<double> SubstituteBalance(jet::Database& database, const ReplaceLine& line,
                                        std::int32_t substituteId);
