#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// How the expense of a day menu takes one product's need from the product's lots.

struct ExpenseBatch {
    std::int32_t lotId = 0;
    double factor = 0;   // grams in one unit of the lot
    double balance = 0;  // in the lot's unit; lowered by what is taken
};

struct ExpenseTake {
    std::int32_t lotId = 0;
    double quantity = 0;  // in the lot's unit
};

// The product's need in a unit of `factor` grams, rounded by the product's rule in that unit.
using NeedInUnit = std::function<double(double factor)>;

// Takes the need from `batches` (one product's lots in the order they are used), lowering their
// balances for the next taker. The need is counted in the first lot's unit and carried in
// grams. A lot with a balance (to 3 decimals) of 0 or less is passed over. What the lots do not
// cover goes onto the last lot: added to its take when it has one, else as a take of its own;
// when no lot could give anything, the last lot takes the whole need counted in its unit.
std::vector<ExpenseTake> TakeFromBatches(std::vector<ExpenseBatch>& batches,
                                         const NeedInUnit& needIn);
