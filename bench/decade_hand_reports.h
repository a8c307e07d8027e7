#pragma once

#include <sqlite3.h>

#include <QDate>

#include "analysis/analysis_rows.h"

// The order run and the norms analysis written straight for SQLite with the program's
// algorithm and writes. A statement SQLite refuses ends the run.

// The automatic order run on `today` as the program runs it, each menu type from the day it
// recommends: each product's balance per store and unit into VREM_OS (the lots' expense and
// write-off read from the kept lot totals), the plan's demand of the settings' eaters into
// VREMAUTOZ and VREM_TAB_KOL, the shortfalls into VREM_TAB and the order, its lines, its days
// (ZAKAZ) and its sum written. `withoutRule`: the decimals of a product without a rounding rule.
// Whether an order was written.
bool HandOrderRun(sqlite3* h, const QDate& today, int withoutRule);

// The plan of every active type of eaters of menu type `menuTypeId` over its analysed days put
// into vremTablAnaliz, its totals per type and product into a temporary table, every norm
// against them into jjj, and the list read from those as the norms list shows it.
AnalysisRows HandNormsAnalysis(sqlite3* h, int menuTypeId);
