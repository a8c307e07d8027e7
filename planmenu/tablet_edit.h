#pragma once

#include <cstdint>

#include "planmenu/tablet_model.h"
#include "platform/jet/database.h"

// The changes of plan_menu made in the tablet: pasting a copied dish, meal or day into a cell,
// and moving a dish there (a cut-and-paste or a drag and drop). Each writes in one transaction;
// a failure rolls back and is shown to the user.

struct TabletEditContext {
    std::int32_t menuTypeId = 0;
    // Ask about a dish planned on the two days before or after the target day.
    bool repeatCheck = false;
};

enum class TabletEditOutcome {
    Written,
    Refused,  // a check said no (and told the user why); nothing was written
    Failed,   // the database refused the change; it was rolled back and the error shown
    RowGone,  // the held or the target row was deleted meanwhile; the user was told and
              // nothing was written
};

struct TabletEditResult {
    TabletEditOutcome outcome = TabletEditOutcome::Refused;
    // The plan-menu row the tablet selects once it is filled again; 0: none.
    std::int32_t selectRowId = 0;
};

// Adds the held dish (with its row id), or every dish of the held meal of its day (a meal id
// without a row), or of the held day, to the target cell's day. A dish goes into the target's
// meal or, on a cell without one, its own, after the checks against a duplicate in that day and
// meal and, when asked, against a repeat on the neighbouring days; a meal's dishes go into the
// target's meal, a day's keep their own meals, both without checks.
TabletEditResult PasteCopiedCell(jet::Database& database, const TabletEditContext& context,
                                 const TabletCellIds& held, const TabletCellIds& target);

// Moves the held dish row to the target cell's day and meal. Dropped on a dish with a smaller
// row id the two rows exchange their contents, so the moved dish takes that dish's place in its
// meal. `keepHeldRow`: the repeat check counts the held row itself (a cut-and-paste). When the
// held row, or the dish row it is exchanged with, is gone, nothing is written and the user is
// told to refresh the window (RowGone).
TabletEditResult MoveHeldDish(jet::Database& database, const TabletEditContext& context,
                              const TabletCellIds& held, const TabletCellIds& target,
                              bool keepHeldRow);
