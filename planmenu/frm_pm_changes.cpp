/*
 * Carries out the changes to the stored plan menu: the dish picker for a tablet cell, the copy of
 * a day, moving a dish, and deleting rows, a cell or the whole menu. RunChangeCommand picks the
 * handler, which gathers ids from the tablet cell or the list rows and passes them to a database
 * function. The view is refilled or reselected only after that call reports success, so a refused
 * or cancelled change leaves it as it was. List positions exchanged with those functions count
 * from 1, with 0 for no row.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "planmenu/frm_pm.h"
#include "planmenu/frm_pm_choosers.h"
#include "planmenu/frm_sd1_map.h"
#include "planmenu/plan_menu_edit.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_widget.h"
#include "platform/jet/value.h"

namespace {

// The id is kept as text in the row's last column. The leading "0" makes an empty cell read as 0,
// and "17" becomes "017", still 17. The row must already belong to a tree, because the column
// count comes from it.
std::int32_t RowId(const QTreeWidgetItem* row) {
    return static_cast<std::int32_t>(
        jet::ValLocal(QLatin1Char('0') + row->text(row->treeWidget()->columnCount() - 1).trimmed()));
}

// Sets both the current item and the selection, because MoveRow counts a row only when it is
// current and selected at once. The row must not be null.
void SelectAlone(QTreeWidget* list, QTreeWidgetItem* row) {
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
}

}  // namespace

// The one shared instance is created on the first call, with both choosers empty until someone
// assigns them through this reference.
PlanMenuDayCopyChoosers& DayCopyChoosers() {
    static PlanMenuDayCopyChoosers choosers;
    return choosers;
}

// Reached from the default branch of RunCommand, after its edit-lock check. A command not listed
// here does nothing.
void frmPM::RunChangeCommand(PlanMenuCommand command) {
    using C = PlanMenuCommand;
    switch (command) {
        case C::ChangeCell:
            OpenDishPicker(false);
            break;
        case C::CopyDay:
            CopyDay();
            break;
        case C::DeleteRows:
            // The days list only when it has the focus.
            DeleteRows(focusWidget() == days_ ? days_ : dishes_);
            break;
        case C::DeleteCell:
            DeleteCell();
            break;
        case C::DeleteWholeMenu:
            DeleteWholeMenu();
            break;
        case C::MoveUp:
        case C::MoveDown:
            MoveRow(command == C::MoveUp ? MoveDirection::Up : MoveDirection::Down);
            break;
        default:
            break;
    }
}

// Serves both adding and changing a dish in the tablet. Adding sends row id 0 and card id 0, while
// the day and meal still come from the selected cell.
void frmPM::OpenDishPicker(bool adding) {
    if (PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    if (!RequireReferenceFilled(windowMode_)) {
        return;
    }
    // A pending cut or copy of the tablet ends when the picker changes the rows.
    tablet_->cancelPendingMark();
    CloseSearchCard();
    // Without a chosen menu type there is nothing to look up, so the status is set directly to 2,
    // the value ShowView demands for the tablet.
    if (menuTypes_->currentIndex() < 0) {
        MenuTypeStatus = 2;
        CurrentMenuTypeId = 0;
    } else {
        CurrentMenuTypeId = MenuTypeId();
        MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), CurrentMenuTypeId);
    }
    EnsurePlanMenuDays();
    const TabletCellIds cell = tablet_->selectedCellIds();
    DishPickerRequest request{.menuTypeId = CurrentMenuTypeId,
                              .eaterTypeId = EaterTypeId(),
                              .editedRowId = adding ? 0 : cell.planMenuId};
    request.copy = CopyRowFlag;
    request.repeatCheck = check4_->isChecked();
    request.cardId = adding ? 0 : cell.cardId;
    request.dayId = cell.dayId;
    request.mealId = cell.mealId;
    RefKind = windowMode_;
    // An empty result means nothing was saved, and the tablet is left alone.
    if (const std::optional<std::int32_t> saved = ShowDishPicker(AppDatabase(), request, this)) {
        tablet_->showSavedRow(*saved);
    }
}

void frmPM::CopyDay() {
    const std::int32_t sourceDay = tabletView_ ? tablet_->selectedCellIds().dayId : SelectedDayId();
    const PlanMenuDayCopyChoosers& choosers = DayCopyChoosers();
    if (!choosers.chooseMenu || !choosers.chooseDay) {
        return;
    }
    const DayCopyResult result = CopyDayToPlanMenu(AppDatabase(), sourceDay, MenuTypeId(),
                                                   choosers.chooseMenu, choosers.chooseDay);
    if (!result.copied) {
        return;
    }
    // A copy into another menu type switches the combo box instead of refilling here. If the type
    // is not in the box, findData gives -1 and the current view is refilled.
    const int index = menuTypes_->findData(result.menuTypeId);
    if (index >= 0 && index != menuTypes_->currentIndex()) {
        menuTypes_->setCurrentIndex(index);
    } else if (tabletView_) {
        tablet_->fillPlanTablet(false, true);
    } else {
        ref();
    }
    // The target day is found by id, not by position, since the list may have been rebuilt. It
    // must be selected before its dishes are filled, as they follow the selected day.
    if (!tabletView_) {
        for (int i = 0; i < days_->topLevelItemCount(); ++i) {
            if (RowId(days_->topLevelItem(i)) == result.dayId) {
                SelectAlone(days_, days_->topLevelItem(i));
                FillSelectedDayDishes();
                break;
            }
        }
    }
}

void frmPM::MoveRow(MoveDirection direction) {
    // The move works on the dishes list; with the focus on another control nothing moves.
    if (tabletView_ || (focusWidget() != nullptr && focusWidget() != dishes_)) {
        return;
    }
    std::vector<std::int32_t> ids;
    for (int i = 0; i < dishes_->topLevelItemCount(); ++i) {
        ids.push_back(RowId(dishes_->topLevelItem(i)));
    }
    QTreeWidgetItem* selected = dishes_->currentItem();
    // Turns the index into a position from 1: the third row has index 2 and gives 3. A current row
    // that is not selected gives 0.
    const int position =
        selected != nullptr && selected->isSelected() ? dishes_->indexOfTopLevelItem(selected) + 1 : 0;
    const RowMoveResult result = MovePlanMenuRow(AppDatabase(), ids, position, direction);
    if (!result.ok || result.selectPosition == 0) {
        return;
    }
    // The refill discards the old row items, so the moved dish is selected again by its new
    // position, provided the list still reaches that far.
    FillSelectedDayDishes();
    if (result.selectPosition <= dishes_->topLevelItemCount()) {
        SelectAlone(dishes_, dishes_->topLevelItem(result.selectPosition - 1));
    }
    // Keeps the focus on the dishes so that a repeated move passes the focus test at the top.
    dishes_->setFocus();
}

void frmPM::DeleteWholeMenu() {
    CurrentMenuTypeId = MenuTypeId();
    if (!DeleteWholePlanMenu(AppDatabase(), MenuTypeId(), menuTypes_->currentText())) {
        return;
    }
    if (tabletView_) {
        tablet_->fillPlanTablet(false, false);
    } else {
        ref();
    }
}

void frmPM::DeleteCell() {
    if (PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    const DeleteOutcome outcome =
        DeleteTabletCellDishes(AppDatabase(), tablet_->selectedCellIds(), tablet_->selectedCellText());
    if (outcome == DeleteOutcome::Deleted) {
        // The cell is noted before the refill, while the selection is still on the deleted dishes.
        tablet_->rememberSelectedCell();
        tablet_->fillPlanTablet(false, true);
    }
}

void frmPM::DeleteRows(QTreeWidget* list) {
    if (list->topLevelItemCount() == 0) {
        return;
    }
    std::vector<std::int32_t> ids;
    int firstPosition = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected()) {
            ids.push_back(RowId(row));
            // 0 means that no selected row has been met yet, so only the topmost one sets the
            // position.
            if (firstPosition == 0) {
                firstPosition = i + 1;
            }
        }
    }
    const ListDeleteResult result = DeleteSelectedRows(
        AppDatabase(), list == days_ ? PlanMenuListKind::Days : PlanMenuListKind::Dishes, ids);
    list->setFocus();
    if (result.outcome != DeleteOutcome::Deleted || result.deletedCount == 0) {
        return;
    }
    // The days stay: the first of them is selected again with what is left of its dishes.
    if (list == days_) {
        if (firstPosition > 0) {
            SelectAlone(days_, days_->topLevelItem(firstPosition - 1));
        }
        FillSelectedDayDishes();
        return;
    }
    FillSelectedDayDishes();
    // Keeps the position inside the shortened list. With rows 4 and 5 of 5 deleted, position 4
    // becomes 3 and the new last row is selected; an empty list gives 0 and selects nothing.
    firstPosition = std::min(firstPosition, dishes_->topLevelItemCount());
    if (firstPosition > 0) {
        SelectAlone(dishes_, dishes_->topLevelItem(firstPosition - 1));
    }
}
