#pragma once

#include <sqlite3.h>

#include <QDate>

#include "analysis/analysis_rows.h"

// The order run and the norms analysis written straight for SQLite with the program's
// algorithm and writes. A statement SQLite refuses ends the run.

// The run's work tables emptied and each product's balance per store and unit on `today` put
// into VREM_OS, the lots' expense and write-off read from the kept lot totals; then the order
// settings and the shortfalls read. The file's order settings are expected to hold none in use:
// a file with some ends the run. Whether an order would be written.
bool HandOrderRun(sqlite3* h, const QDate& today, int withoutRule);

// The plan of every active type of eaters of menu type `menuTypeId` over its analysed days put
// into vremTablAnaliz, its totals per type and product into a temporary table, every norm
// against them into jjj, and the list read from those as the norms list shows it.
AnalysisRows HandNormsAnalysis(sqlite3* h, int menuTypeId);
