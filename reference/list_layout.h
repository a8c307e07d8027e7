#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/list_column_layout.h"
#include "platform/jet/database.h"


// What the window sets up from its mode before the toolbar.
struct ModeLayouts {
    ListColumnLayout master;
    ListColumnLayout detail;  // empty outside the master-detail modes
    // 1-based sort columns; 1 keeps the query's order, 0 no sort.
    int masterSortColumn = 1;
    int detailSortColumn = 0;
    // The master list allows one selected row only.
    bool singleSelection = false;
    // A table name or a query text fixed at load; empty where the refresh builds the query.
    QString fixedSource;
};

// The layouts of `mode`, reading the main currency's short name, the vitamins shown on cards
// and, for the meals, the sanitary-norm edition from the database. A mode without a layout
// gets empty lists.
ModeLayouts BuildModeLayouts(jet::Database& database, int mode);

// The season-suffixed name of a type of menu as an SQL expression over `tname` and `sezon`.
QString MenuTypeNameExpression();
