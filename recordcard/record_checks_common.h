#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/message_box.h"
#include "recordcard/card_state.h"
#include "recordcard/record_checks.h"

// What the record card's checks share: reading a row's value, the refusal message and the
// texts put into messages.
namespace record_checks {

// Shows a refusal (exclamation icon, OK) and stops with the focus on `focusField`.
CheckResult Refuse(const QString& text, int focusField = -1);

// The text between double quotes.
using ui::Quoted;

// The id of the chosen item of list row `i`; none when nothing is chosen or the layout lacks
// the row.
std::optional<std::int32_t> IdOf(const RecordCardState& state, int i);
// The refusal of a list row with nothing chosen (the required-list message, focus on the row).
CheckResult RefuseUnchosen(const RecordCardState& state, int i);
// The shown text of row `i` (a list row's chosen text); empty for a row the layout lacks.
QString TextOf(const RecordCardState& state, int i);
// The number of a text row: commas read as points, read from its start, 0 when none.
double NumberOf(const RecordCardState& state, int i);
// The row of `caption` (letter case aside), -1 when the layout has none.
int RowOf(const RecordCardState& state, const QString& caption);

// The row to leave out of duplicate queries: the changed row, none (0) for a copy or a new row.
std::int32_t OwnRowId(const RecordCardState& state);
// A new row or a copy: saving adds a row.
bool IsInsertedRow(const RecordCardState& state);

// A date in a message: "dd MMMM yyyy" with the month in the genitive.
QString LongDateText(const QDate& date);

// The last block of the field checks: the stock of the lot of a write-off line (mode WriteOffs).
CheckResult CheckWriteOffStock(jet::Database& database, const RecordCardState& state);

}  // namespace record_checks
