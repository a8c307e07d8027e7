#pragma once

#include <QDate>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The sanitary journals the commission fills by hand, with what the program knows filled in:
// the finished dishes of the approved menu-requirements and the lots of the approved receipts.
// Each fills the sheet opened from its template and answers the row after its table, or 0
// when the period has nothing for it.
int FillDishJournal(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                    const QDate& start, const QDate& end);
// `recent`: the layout of the norms editions 3 and 4, else the earlier one.
int FillProductJournal(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                       const QDate& start, const QDate& end, bool recent);
