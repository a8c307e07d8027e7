#pragma once

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "recordcard/record_card_request.h"

// What the store-document editor hands to the record card that adds, edits or copies one of its
// rows.

struct RowCardInput {
    int kind = 0;                                     // the document kind: 8, 11, 22, 24, 25 or 28
    RecordCardAction action = RecordCardAction::Add;  // Add, Edit or Copy
    std::int32_t documentId = 0;  // the stored document (a day menu's id for a day menu)
    QDate documentDate;           // the document's date field
    QStringList selectedRow;      // the selected list row's column texts; empty: none selected
};

// The card's request for that row, its context holding the row's lot or type of eaters, its
// text, the document date and for a day menu its types of menu, with the type of menu of the row
// and its grouping. It sets no program-wide value.
// A norm's row opens in the card's mode of norm rows. Nothing, and nothing set, when edit or copy
// has no selected row or no key, or an edited row lacks its name or its unit.
std::optional<RecordCardRequest> HandOverRowCard(jet::Database& database,
                                                 const RowCardInput& input);
