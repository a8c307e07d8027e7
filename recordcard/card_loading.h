#pragma once

#include <QString>
#include <optional>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"
#include "recordcard/record_card_request.h"

// Loading the record card: the mode's layout, one row per field with its value (stored,
// copied, a default or the caller's context), the preselections of a new row, the values kept
// for the save and the title. The mode, the row, the caller's ids, the grouping of the type of
// menu and what the caller knows of the row come from the request.

enum class LoadOutcome { Loaded, RecordMissing };

// Loads `state` for `request`. RecordMissing: the row to edit or copy is gone; the card shows
// MissingRecordMessage and closes.
LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state,
                           const RecordCardRequest& request);
// The same for the request the hand-over values describe (RequestFromHandOvers).
LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state);

QString MissingRecordMessage(bool copy);

// The row that takes the focus when the card is shown, none for the first control.
std::optional<int> FirstFocusField(const RecordCardState& state);

// Mode RequirementQuantities over all types of eaters: each row's share (percent, 5 decimals) of
// the four totals shown, into state.eaterShares; a total of 0 gives no shares for that quantity.
void ComputeReqEaterShares(jet::Database& database, RecordCardState& state);

// The row slot and column of every field: a first column of slots 0 to 18 (a long text takes
// two), every later row in the second column.
void PlaceFields(RecordCardState& state);
