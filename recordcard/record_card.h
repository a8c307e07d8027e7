#pragma once

#include <functional>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"
#include "recordcard/record_card_request.h"
#include "recordcard/record_save.h"

// Opening the record card. A window opens it with a request and reads the result
// (OpenRecordCard). Older callers set RefKind, CurrentRecordId (0: a new row), CopyRowFlag and
// the context their mode needs (common/shared_state.h), then call ShowRecordCard or run the
// menu command "frmSD1". The search card is shown without waiting by the menu command
// "frmSD1.Search".

// Shows the card of `request` modally and returns what it saved; the hand-back values are left
// as they were. A row that is gone is reported and gives no card. A search request shows the
// search card without waiting and returns an unconfirmed result.
RecordCardResult OpenRecordCard(jet::Database& database, const RecordCardRequest& request);

// OpenRecordCard for the request the hand-over values describe, whose CardContext it empties;
// the card's result is then published into the hand-back values (PublishResult) for the
// window that ran the menu command. True when its row was saved (DialogConfirmed is then -1).
bool ShowRecordCard();

// Validates and saves the card's row and tells the card whether to close, hide or stay open.
// SaveRecordCard unless another is set (an empty saver restores it).
using RecordCardSaver = std::function<SaveOutcome(jet::Database&, RecordCardState&)>;
void SetRecordCardSaver(RecordCardSaver saver);
const RecordCardSaver& CurrentRecordCardSaver();

// Registers the menu commands "frmSD1" and "frmSD1.Search" and the search card's opener.
void RegisterRecordCard();
