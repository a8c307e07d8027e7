#pragma once

#include <functional>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// Opening the record card. The caller sets RefKind, CurrentRecordId (0: a new row),
// CopyRowFlag and the context its mode needs (common/shared_state.h), then calls
// ShowRecordCard, or runs the menu command "frmSD1". The search card (mode 40) is shown
// without waiting by the menu command "frmSD1.Search".

// Shows the card modally; true when its row was saved (DialogConfirmed is then -1). A row that
// is gone is reported and gives no card.
bool ShowRecordCard();

// Validates and saves the card's row; true when the card may close. Until one is registered,
// OK leaves the card open.
using RecordCardSaver = std::function<bool(jet::Database&, RecordCardState&)>;
void SetRecordCardSaver(RecordCardSaver saver);
const RecordCardSaver& CurrentRecordCardSaver();

// Registers the menu commands "frmSD1" and "frmSD1.Search" and the search card's opener.
void RegisterRecordCard();
