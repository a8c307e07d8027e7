#pragma once

#include <functional>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"
#include "recordcard/record_save.h"

// Opening the record card. The caller sets RefKind, CurrentRecordId (0: a new row),
// CopyRowFlag and the context its mode needs (common/shared_state.h), then calls
// ShowRecordCard, or runs the menu command "frmSD1". The search card (mode 40) is shown
// without waiting by the menu command "frmSD1.Search".

// Shows the card modally; true when its row was saved (DialogConfirmed is then -1). A row that
// is gone is reported and gives no card.
bool ShowRecordCard();

// Validates and saves the card's row and tells the card whether to close, hide or stay open.
// SaveRecordCard unless another is set (an empty saver restores it).
using RecordCardSaver = std::function<SaveOutcome(jet::Database&, RecordCardState&)>;
void SetRecordCardSaver(RecordCardSaver saver);
const RecordCardSaver& CurrentRecordCardSaver();

// Registers the menu commands "frmSD1" and "frmSD1.Search" and the search card's opener.
void RegisterRecordCard();
