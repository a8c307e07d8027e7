#pragma once

#include <QDate>
#include <cstdint>
#include <vector>

#include "common/choice_lists.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The card of one supplier: its particulars and the lots its approved receipts brought in a
// period, in every store.

// The suppliers by name.
std::vector<ChoiceListItem> SupplierItems(jet::Database& database);

// Fills the sheet opened from its template and answers the row after its table, or 0 when the
// supplier brought nothing in the period.
int FillSupplierCard(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     std::int32_t supplierId, const QDate& start, const QDate& end);
