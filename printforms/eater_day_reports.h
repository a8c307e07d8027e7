#pragma once

#include <QDate>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The children's days of the approved menu-requirements of a period, and their actual cost
// against the plan. Each fills the sheet opened from its template and answers the row after
// its table, or 0 when the period has no children's days.
int FillEaterDays(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                  const QDate& start, const QDate& end);
int FillEaterDayCostDeviation(jet::Database& database, sheet::Worksheet ws,
                              sheet::Workbook& book, const QDate& start, const QDate& end);
