#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "requirement/replace_line.h"

// What the replacement dialog's OK writes into the line.
struct ReplacementRequest {
    std::int32_t substituteId = 0;
    // The substitute's quantities: grams for one eater, and for all eaters in its unit; under
    // a partial replacement, the part it takes.
    double perEaterBrutto = 0;
    double perEaterNetto = 0;
    double allBrutto = 0;
    double allNetto = 0;
    // The substitute's store balance, kept with its line.
    double balance = 0;
    bool partial = false;
    // Partial: what stays with the product, for all eaters in its unit; no brutto: nothing
    // stays and the product leaves the line.
    std::optional<double> keptBrutto;
    double keptNetto = 0;
};

// Writes the replacement into the line's working copy in one transaction.
// A whole replacement puts the substitute with its quantities and balance on the line's first
// row; a partial one keeps the kept part on that row (or removes the product when nothing, or
// less than a hundredth of a gram per eater, stays) and adds the substitute's part to its row
// of the line, or writes it as a new row with the dish's output. Either way the product's other
// rows of the line go: the line is one line. Returns the reason when the replacement cannot be
// made (the substitute has no unit, or the kept part cannot be shared out per eater for want of
// eaters or of the product's unit), writing nothing; database errors are thrown and write
// nothing.
std::optional<QString> ApplyReplacement(jet::Database& database, const ReplaceLine& line,
                                        const ReplacementRequest& request);
