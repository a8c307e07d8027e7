/*
 * Carries values between the program-wide hand-over variables and the request and result a card
 * works with. Reading and publishing a request mirror each other for the mode, the row id and the
 * copy flag, so a published request reads back as the same action.
 */
#include "recordcard/record_card_request.h"

#include "common/program_variables.h"
#include "common/shared_state.h"
#include "common/shell_state.h"

RecordCardRequest RequestFromHandOvers() {
    RecordCardRequest request;
    request.mode = static_cast<RefMode>(RefKind);
    request.recordId = CurrentRecordId;
    // Search wins over the copy flag, and the flag over the id. With id 12 the flag gives Copy and
    // no flag gives Edit; id 0 without the flag gives Add.
    if (RefKind == ref_mode::Search) {
        request.action = RecordCardAction::Search;
        request.searchedMode = SavedRefKind;
        request.searchedCaption = SearchWindowCaption;
    } else if (CopyRowFlag) {
        request.action = RecordCardAction::Copy;
    } else {
        request.action = CurrentRecordId == 0 ? RecordCardAction::Add : RecordCardAction::Edit;
    }
    request.ownerId = CardOwnerId;
    request.masterRowId = CardMasterRowId;
    request.filterId = CardFilterId;
    request.filterValue = CardFilterValue;
    request.documentId = CurrentDocumentId;
    request.rowMenuTypeId = RowMenuTypeId;
    request.menuTypeStatus = MenuTypeStatus;
    request.context = CardContext;
    return request;
}

void PublishRequest(const RecordCardRequest& request) {
    RefKind = request.action == RecordCardAction::Search ? ref_mode::Search : request.mode;
    // A new row publishes 0 even if the request holds an id, since any other id would read back as
    // Edit.
    CurrentRecordId = request.action == RecordCardAction::Add ? 0 : request.recordId;
    CopyRowFlag = request.copies();
    CardOwnerId = request.ownerId;
    CardMasterRowId = request.masterRowId;
    CardFilterId = request.filterId;
    CardFilterValue = request.filterValue;
    CurrentDocumentId = request.documentId;
}

RecordCardResult UnconfirmedResult(const RecordCardRequest& request) {
    RecordCardResult result;
    result.masterRowId = request.masterRowId;
    result.ownerId = request.ownerId;
    result.filterValue = request.filterValue;
    return result;
}

void PublishResult(const RecordCardResult& result) {
    DialogConfirmed = result.confirmed ? -1 : 0;
    // Without a save the caller's ids stay as they were.
    if (!result.confirmed) {
        return;
    }
    CurrentRecordId = result.savedId;
    CardMasterRowId = result.masterRowId;
    CardOwnerId = result.ownerId;
    CardFilterValue = result.filterValue;
    // An empty optional or an empty list means the save reported nothing, so the earlier value
    // stays.
    if (result.productReplaced) {
        ProductReplaced = *result.productReplaced;
    }
    if (!result.recalculatedComposition.empty()) {
        RecalculatedComposition = result.recalculatedComposition;
    }
}
