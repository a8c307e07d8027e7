#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "store/document_layouts.h"
#include "store/norm_header_steps.h"

// The checks and the write of a store document's header (day menus, expenses, receipts,
// write-offs and orders), from what its header controls hold.

// What the control of one header field holds.
struct HeaderFieldValue {
    QString text;  // text boxes, a combo box's text; a day menu's plan-day list its text
    std::optional<std::int32_t> choiceId;  // a combo box's selected item, nothing when none
    bool checked = false;                  // check boxes
    QDate date;                            // date pickers
    QTime time;                            // time pickers
};

struct HeaderSaveRequest {
    std::int32_t documentId = 0;  // the stored header; 0 while the document is new
    bool copy = false;            // a new copy of `copySourceId`, not stored yet
    std::int32_t copySourceId = 0;
    bool autoExpense = false;  // an expense the program writes without the user
    bool modified = true;      // an unchanged header is not written
    // The type of menu a new day menu gets when its plan-day list names none.
    std::int32_t dayMenuTypeId = 0;
    std::vector<HeaderFieldValue> fields;  // one per header field of the layout
    QString comment;
    NormGroupState norm;  // a nutrition norm's group list and editor state
};

enum class HeaderSaveOutcome {
    Unchanged,  // nothing had changed: nothing written
    Saved,
    Refused,  // a check refused and told the user why: nothing written
    Failed,   // the write failed and the save error was shown: nothing written
};

struct HeaderSaveResult {
    HeaderSaveOutcome outcome = HeaderSaveOutcome::Refused;
    std::int32_t documentId = 0;  // the header's id when it is stored
    int focusField = -1;          // the field a refusal points at
    bool closeEditor = false;     // a norm's save was cancelled with its editor
    // A norm's group list, its selection and the norm as the editor must show them.
    std::optional<NormStepsResult> norm;
    // A saved norm's type of eaters, which the norms list shows next.
    std::optional<std::int32_t> listFilterId;

    bool stored() const {
        return outcome == HeaderSaveOutcome::Saved || outcome == HeaderSaveOutcome::Unchanged;
    }
};

// The largest attempts at a free number before a duplicate is refused.
inline constexpr int kNumberTries = 1000;

// Checks the header and writes it: a new row for a new document or a copy, else the stored
// row. A blank required field, or a required list with no item chosen and no text, is
// refused; the number must not repeat (letter case ignored) among the documents of the kind
// dated in the year of this document's date, its own stored row excluded unless it is a copy. A
// repeated number is replaced by the next one (the year's largest by value, increased) without a
// question for a copy (not of a day menu), an automatic expense or a new write-off, else after
// asking; the replacement is left in the request. A new automatic expense without a number takes
// the next one of its date's year the same way. A receipt's lots follow a changed receipt date.
// Everything is one transaction, inside the caller's when one is open. A nutrition norm has no
// number; its group steps run before its write, in the same transaction, and a saved norm names its
// type of eaters for the norms list.
HeaderSaveResult SaveHeader(jet::Database& database, const StoreDocumentLayout& layout,
                            HeaderSaveRequest& request);

// SaveHeader without the save error's message: a failed write is thrown (jet::Error) to a caller
// that reports it in its own terms, as the writers of documents made without the user do. A
// refusal still tells the user why.
HeaderSaveResult SaveHeaderOrThrow(jet::Database& database, const StoreDocumentLayout& layout,
                                   HeaderSaveRequest& request);
