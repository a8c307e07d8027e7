#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "refprint/print_modes.h"

// One row of the printed list: its texts by list column (column 0 the empty sort column, the
// last the record key) and whether it is selected.
struct PrintedRow {
    QStringList cells;
    bool selected = false;
};

// What the print command hands to the sheet filling and the save step.
struct PrintContext {
    PrintModeEntry entry;
    // The printed list's rows and the last index of its column layout (its key column).
    std::vector<PrintedRow> rows;
    int lastColumn = 0;
    // 0, 1 or 2: the selected rows counted up to two.
    int selectionCount = 0;
    bool withoutTemplate = false;
    // Products: all groups, or the group chosen in the filter (its text in `filterText`).
    bool allGroups = true;
    // Dish volumes: every type of eaters, or the chosen one.
    bool allEaterTypes = true;
    QString filterText;
};

// The number of selected rows, counted up to two.
int CountSelection(const std::vector<PrintedRow>& rows);
