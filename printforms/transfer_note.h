#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/choice_lists.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The note of an approved expense document handing products from the store to the kitchen.

// The approved expense documents, newest first, as "№<n> от dd.MM.yyyy".
std::vector<ChoiceListItem> ApprovedExpenseDocuments(jet::Database& database);

// Fills the sheet opened from its template and answers the row after its table, or 0 when
// the document has no lines.
int FillTransferNote(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     std::int32_t expenseDocumentId);
