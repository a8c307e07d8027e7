#pragma once

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// Leaving a one-line text row: the number checks of its number kind, then the recalculations
// that follow it (the vitamin total of the journal, the sums with VAT of the store rows, the
// partner quantity of a menu-requirement cell).

enum class LeaveResult { Accepted, Refused };

// Refused: the text fails its number kind; the message was shown and the focus belongs back in
// the row.
LeaveResult OnTextLeft(jet::Database& database, RecordCardState& state, int field);

// Store rows (modes Stock, Receipts, Orders): the sum and the sum with VAT from quantity and price,
// and the price and the sum with VAT from the sum.
void SumAndVatFromPrice(jet::Database& database, RecordCardState& state);
void PriceAndVatFromSum(jet::Database& database, RecordCardState& state);

// Mode RequirementQuantities: offers to recompute the partner of quantity box 1, 2, 4 or 5 after
// its change.
void RecalcRequirementQuantity(jet::Database& database, RecordCardState& state, int field);
