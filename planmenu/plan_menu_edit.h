#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "calc/plan_menu_copy.h"
#include "common/choice_lists.h"
#include "planmenu/tablet_model.h"
#include "platform/jet/database.h"

// The changes of plan_menu that the plan-menu window's commands make: copying a day into
// another plan menu, moving a dish row, deleting a whole plan menu, deleting the dishes of a
// tablet cell or of the selected list rows. Each asks what it must ask, writes in one
// transaction, and on a failure rolls back and shows "Произошла непредвиденная ошибка: " with
// the error's number and description. The edit lock is the caller's to check.

// Shows the choices offered with `proposedId` preselected (the first entry when none matches)
// and returns the user's answer.
using PlanMenuChooser = std::function<MenuTypeChoice(const std::vector<ChoiceListItem>& offered,
                                                     std::int32_t proposedId)>;

struct DayCopyResult {
    bool copied = false;
    // Where the dishes went: the window shows that plan menu with that day selected.
    std::int32_t menuTypeId = 0;
    std::int32_t dayId = 0;
};

// Copies every dish of planned day `sourceDayId` into a day that the user chooses: first a plan
// menu of the same grouping as `shownMenuTypeId` (`chooseMenu`, the shown one proposed), then
// one of its planned days other than the source (`chooseDay`, the first proposed). Meals are
// kept only in plan menus grouped by meals; the target's dishes stay.
DayCopyResult CopyDayToPlanMenu(jet::Database& database, std::int32_t sourceDayId,
                                std::int32_t shownMenuTypeId, const PlanMenuChooser& chooseMenu,
                                const PlanMenuChooser& chooseDay);

enum class MoveDirection { Up, Down };

struct RowMoveResult {
    // False when a failure was rolled back (and shown).
    bool ok = true;
    // 1-based position in the list to select after the refill; 0: nothing moved, keep all.
    int selectPosition = 0;
};

// Moves the dish at 1-based `position` of the dishes list, whose plan_menu ids in list order
// are `rowIds` (0 for a row without one), one place: the two rows exchange their meal, dish
// category, card and day and keep their ids. No position (0) shows why nothing moves; the first
// row up and the last down do nothing.
RowMoveResult MovePlanMenuRow(jet::Database& database, const std::vector<std::int32_t>& rowIds,
                              int position, MoveDirection direction);

// Deletes every dish of every planned day of `menuTypeId` (shown as `menuTypeCaption`) in one
// statement, after the warning; the days and the menu type stay. True when deleted.
bool DeleteWholePlanMenu(jet::Database& database, std::int32_t menuTypeId,
                         const QString& menuTypeCaption);

enum class DeleteOutcome {
    Deleted,
    Refused,  // the cell or selection cannot be deleted, or the user said No
    Failed,   // rolled back and shown
};

// Deletes by the tablet cell, after the question: the dish row, else the dishes of the meal of
// the day, else every dish of the day. A cell without a dish, meal or day (or a volume or
// energy line without a dish, by `cellText`) is refused with the reason.
DeleteOutcome DeleteTabletCellDishes(jet::Database& database, const TabletCellIds& cell,
                                     const QString& cellText);

// Which list the selected rows come from: ids of plan_menu rows, or of planned days whose
// dishes go (the days themselves stay).
enum class PlanMenuListKind { Dishes, Days };

struct ListDeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Refused;
    // The rows deleted, as "Удалено строк: " reports them.
    int deletedCount = 0;
};

// Deletes the selected rows after the question ("ую строку?" for fewer than two, "ые
// строки?" otherwise); `selectedIds` in list order, an empty id read as 0. The status bar says
// how many went. The caller skips an empty list altogether.
ListDeleteResult DeleteSelectedRows(jet::Database& database, PlanMenuListKind kind,
                                    const std::vector<std::int32_t>& selectedIds);
