#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/record_card_context.h"
#include "common/ref_mode.h"

// What opens a record card and what it gives back, as values. A window that opens the card
// builds a request and reads the result; the program-wide hand-over values of
// common/shared_state.h (RefKind, CurrentRecordId, CardOwnerId, MenuTypeStatus, ...) are read
// into the request and filled from it and from the result only where the card is opened by its
// menu command, so windows that still talk through them keep working. The card's logic reads
// only the request and hands back only the result.

enum class RecordCardAction {
    Add,     // a new row
    Edit,    // the row `recordId`
    Copy,    // a new row started as a copy of `recordId`
    Search,  // the search card (mode Search), shown beside the list it searches
};

struct RecordCardRequest {
    RefMode mode = ref_mode::DishCategories;
    RecordCardAction action = RecordCardAction::Add;
    std::int32_t recordId = 0;     // the row edited or copied; 0 for a new row
    std::int32_t ownerId = 0;      // owner row of a new row (CardOwnerId)
    std::int32_t masterRowId = 0;  // the calling window's selected master row (CardMasterRowId)
    std::int32_t filterId = 0;     // the calling window's current master choice (CardFilterId)
    std::int32_t filterValue = 0;  // the calling window's filter value (CardFilterValue)
    std::int32_t documentId = 0;   // the document whose line the card edits (CurrentDocumentId)
    // The row's type of menu (RowMenuTypeId) and its grouping (MenuTypeStatus): 1 by dish
    // categories, 2 by meals.
    std::int32_t rowMenuTypeId = 0;
    int menuTypeStatus = 0;
    std::optional<int> searchedMode{};  // Search: the mode of the list searched (SavedRefKind)
    QString searchedCaption{};          // Search: the caption of the window searched
    RecordCardContext context{};        // what the caller knows of the row (CardContext)

    bool copies() const { return action == RecordCardAction::Copy; }
};

struct RecordCardResult {
    bool confirmed = false;    // the row was saved
    std::int32_t savedId = 0;  // the row saved (the new row's id for Add and Copy); 0 unsaved
    // The values the save hands back to the calling window for re-selecting its lists.
    std::int32_t masterRowId = 0;
    std::int32_t ownerId = 0;
    std::int32_t filterValue = 0;
    // Menu-requirement cells: whether the save changed the cell's quantities.
    std::optional<bool> productReplaced;
    // A recipe line saved from the technology card window: the card's recalculated composition.
    std::vector<double> recalculatedComposition;
};

// What a card gives back until a save commits: nothing saved, and the ids it was given.
RecordCardResult UnconfirmedResult(const RecordCardRequest& request);

// The request that the hand-over values describe (as a caller of the menu command "frmSD1"
// left them).
RecordCardRequest RequestFromHandOvers();
// Sets the hand-over values from `request`, for the parts of the card and the windows it opens
// that read them.
void PublishRequest(const RecordCardRequest& request);
// Sets the hand-back values from what a card opened by the menu command "frmSD1" gave back, for
// the window that ran it: the confirmation always, the rest only when the row was saved.
void PublishResult(const RecordCardResult& result);
