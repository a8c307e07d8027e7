/*
 * Turns toolbar and menu keys into plan-menu commands and carries them out: opening cards and
 * reference windows, marking tablet cells, running analyses and printing. RunCommand checks the
 * edit lock once and dispatches, leaving commands it does not know to RunChangeCommand. Handlers
 * take their ids from the tablet cell or from the list rows, depending on tabletView_. They pass
 * them on through shared variables such as CurrentRecordId, CardMasterRowId and RefKind, which
 * therefore must be set before the card, window or printout is started. Some handlers also switch
 * windowMode_ for the length of a call and must put it back.
 */
#include <QAction>
#include <QComboBox>
#include <QTreeWidget>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "planmenu/frm_pm.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/plan_menu_print.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_widget.h"
#include "platform/settings/settings.h"
#include "recordcard/record_card.h"

namespace {

// Prefers the current row, but only if it is selected, since Qt lets a row be current without
// being selected. Otherwise the first selected row is taken, or null when there is none.
QTreeWidgetItem* SelectedItem(const QTreeWidget* list) {
    QTreeWidgetItem* row = list->currentItem();
    if (row != nullptr && row->isSelected()) {
        return row;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Makes the row both current and selected, so that SelectedItem finds it on its first test. The
// row must not be null.
void SelectOnlyRow(QTreeWidget* list, QTreeWidgetItem* row) {
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
}

// Gives 0 for a null row and also for text that is not a number, so 0 serves as "no id" for the
// callers.
std::int32_t IdInLastColumn(const QTreeWidgetItem* row) {
    if (row == nullptr) {
        return 0;
    }
    return row->text(row->treeWidget()->columnCount() - 1).trimmed().toInt();
}

}  // namespace

void frmPM::Toolbar1_ButtonClick(const QString& key) {
    LogAction(QStringLiteral("Кнопка тулбара ") + key + QStringLiteral(" (") + windowTitle() +
              QStringLiteral(")"));
    // Cleared before dispatch because OpenDishPicker and OpenPlanMenuRowCard read it: a flag left
    // on would make an ordinary edit behave as a copy.
    CopyRowFlag = false;
    CommandListView = days_;
    // The view is part of the lookup, so one button key can stand for different commands in the
    // tablet and in the lists.
    RunCommand(PlanMenuButtonCommand(key, tabletView_), key);
}

// The key alone decides the command; the text is used only for the log. Unlike a button click,
// this leaves CopyRowFlag and CommandListView as they are.
void frmPM::Toolbar1_ButtonMenuClick(const QString& key, const QString& text) {
    LogAction(QStringLiteral("Кнопка тулбара ") + text + QStringLiteral(" (") + windowTitle() +
              QStringLiteral(")"));
    RunCommand(PlanMenuMenuItemCommand(key), key);
}

// The single entry for button and menu commands. The key is passed on only for PrintItem, where it
// tells the printouts apart.
void frmPM::RunCommand(PlanMenuCommand command, const QString& key) {
    using C = PlanMenuCommand;
    // One guard opens every command that changes the plan menu.
    if (ChangesPlanMenu(command) && PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    switch (command) {
        case C::Paste:
            tablet_->pasteDishToCell();
            break;
        case C::OpenTechCard:
            OpenTechCard();
            break;
        case C::FindDish:
            FindDishInCardReference();
            break;
        case C::AddDish:
            AddPlanMenuDish();
            break;
        case C::ChangeRow:
            ChangePlanMenuDish();
            break;
        case C::Cut:
        case C::CopyCell:
            CutCopyTabletCell(command == C::CopyCell);
            break;
        case C::CopyRow:
            CopyPlanMenuRow();
            break;
        case C::ShowList:
        case C::ShowTablet:
            ShowView(command == C::ShowTablet);
            break;
        case C::Print:
            PrintButton();
            break;
        case C::PrintItem:
            PrintMenuItem(key);
            break;
        case C::AnalyseNorms:
            // The two flags are the conditions Analyse checks first: here the norms reference must
            // be on, while the energy analysis below needs a menu type with status 2.
            Analyse(QStringLiteral("mnuPM"), true, false);
            break;
        case C::AnalyseEnergy:
            Analyse(QStringLiteral("mnuAnKall"), false, true);
            break;
        case C::AnalyseRepeats:
            // The row in hand is left out of the repeats.
            Analyse(QStringLiteral("mnuPMPovtor"), false, false, SelectedDishRowId());
            break;
        case C::AnalyseProducts:
            Analyse(QStringLiteral("mnuAnProdCard"), false, false);
            // Cleared after the call because Analyse itself sets it to true before running the
            // command; clearing it earlier would be undone.
            AnalysisMenuTypeKnown = false;
            break;
        default:
            RunChangeCommand(command);
            break;
    }
}

void frmPM::ShowView(bool tablet) {
    // The tablet is only for menu types with status 2. Otherwise the lists stay, and the two
    // buttons are set back to match, since the click may already have checked the tablet's button.
    if (tablet && MenuTypeStatusOf(AppDatabase(), MenuTypeId()) != 2) {
        tabletView_ = false;
        Button(QStringLiteral("keyMap"))->setChecked(false);
        Button(QStringLiteral("keyTable"))->setChecked(true);
        return;
    }
    tabletView_ = tablet;
    // Stores the position in the combo box, not the type's id. In window mode 6 with the third
    // type chosen, DG6 receives 2.
    settings::WriteSetting(settings::kUserSection, QStringLiteral("DG") + QString::number(windowMode_),
                           QString::number(menuTypes_->currentIndex()));
    Form_Activate();
    Form_Resize();
}

// ---- Adding and changing dishes ----

void frmPM::AddPlanMenuDish() {
    // Record id 0 marks a new row; OpenPlanMenuRowCard relies on it when it proposes a dish group.
    CurrentRecordId = 0;
    CopyRowFlag = false;
    CardMasterRowId = 0;
    CardOwnerId = MenuTypeId();
    // An id of 0 covers two cases: the combo box is empty, and the user is offered the menu types
    // reference, or nothing is chosen in a filled box, and the command ends silently.
    if (CardOwnerId == 0) {
        if (menuTypes_->count() == 0 &&
            ui::MsgBox(QStringLiteral("Список типов меню пуст. Сначала заполните справочник \"Типы "
                                      "меню\", после чего можно будет создавать и/или "
                                      "редактировать план-меню. Открыть справочник типов меню?"),
                       ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second) ==
                ui::Answer::Yes) {
            RefKind = ref_mode::MenuTypes;
            settings::WriteSetting(settings::kUserSection, QStringLiteral("DG35"),
                                   QString::number(menuTypes_->currentIndex()));
            OpenTableWindow();
        }
        return;
    }
    if (tabletView_) {
        OpenDishPicker(true);
        return;
    }
    // The list view needs a day to own the dish. An id of 0 splits further below: with days in the
    // list the user is asked to choose one, and with an empty list is offered the planned days
    // reference.
    CardMasterRowId = SelectedDayId();
    if (CardMasterRowId != 0) {
        OpenPlanMenuRowCard();
    } else if (days_->topLevelItemCount() > 0) {
        ui::MsgBox(QStringLiteral("Сначала выберите плановый день, для которого необходимо добавить "
                                  "блюдо."),
                   ui::Icon::Warning);
    } else if (ui::MsgBox(QStringLiteral("Список плановых дней пуст. Сначала заполните справочник "
                                         "\"Плановые дни\", после чего можно будет создавать и/или "
                                         "редактировать план-меню. Открыть справочник плановых "
                                         "дней?"),
                          ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second) ==
               ui::Answer::Yes) {
        RefKind = ref_mode::PlanDays;
        settings::WriteSetting(settings::kUserSection, QStringLiteral("DG31"),
                               QString::number(menuTypes_->currentIndex()));
        OpenTableWindow();
    }
}

void frmPM::ChangePlanMenuDish() {
    // The shared card ids are reset first, so that values left by an earlier card do not reach
    // this one when the method returns early or opens the picker.
    CardFilterValue = 0;
    CardOwnerId = 0;
    CardMasterRowId = 0;
    CurrentRecordId = 0;
    if (tabletView_) {
        OpenDishPicker(false);
        return;
    }
    CardOwnerId = MenuTypeId();
    if (dishes_->topLevelItemCount() == 0) {
        ui::MsgBox(QStringLiteral("Нет строк для редактирования!"), ui::Icon::Warning);
        return;
    }
    // Without a selected dish the id is not positive and no card opens.
    CurrentRecordId = SelectedDishRowId();
    if (CurrentRecordId > 0) {
        CopyRowFlag = false;
        OpenPlanMenuRowCard();
    }
}

void frmPM::CopyPlanMenuRow() {
    CardFilterValue = 0;
    CardOwnerId = 0;
    CardMasterRowId = 0;
    CurrentRecordId = 0;
    if (dishes_->topLevelItemCount() == 0) {
        ui::MsgBox(QStringLiteral("Нет строк для копирования!"), ui::Icon::Warning);
        return;
    }
    CurrentRecordId = SelectedDishRowId();
    if (CurrentRecordId <= 0) {
        return;
    }
    // The flag is raised only around the card. While it is on, OpenPlanMenuRowCard sets the owner
    // and the day for the copy, and lowering it keeps the next edit from becoming a copy.
    CopyRowFlag = true;
    OpenPlanMenuRowCard();
    CopyRowFlag = false;
}

void frmPM::CutCopyTabletCell(bool copying) {
    // A new cut or copy replaces a pending one: the old mark is dropped and the method goes on
    // with the cell now selected.
    if (tablet_->copyPending() || tablet_->cutPending()) {
        tablet_->cancelPendingMark();
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Операция отменена пользователем"));
    }
    CurrentMenuTypeId = MenuTypeId();
    MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), CurrentMenuTypeId);
    EnsurePlanMenuDays();
    const TabletCellIds cell = tablet_->selectedCellIds();
    const QString text = tablet_->selectedCellText();
    // Refuses an empty cell, a cell without day, meal and dish, a cut where no plan-menu row
    // stands behind the cell, and the total volume and calorie cells that carry no card. A meal
    // cell with text but no row id can thus be copied but not cut.
    const bool refused =
        (text.isEmpty() && cell.cardId == 0) ||
        (cell.dayId == 0 && cell.mealId == 0 && cell.cardId == 0) ||
        (!copying && cell.planMenuId == 0) ||
        ((text.contains(QStringLiteral("Суммарный объем")) ||
          text.contains(QStringLiteral("Калорийность"))) &&
         cell.cardId == 0);
    if (refused) {
        ui::MsgBox(QStringLiteral("Невозможно выполнить операцию. Для ") +
                       (copying ? QStringLiteral("копирования") : QStringLiteral("вырезания")) +
                       QStringLiteral(" выделите ячейку с блюдом") +
                       (copying ? QStringLiteral(", приемом пищи или плановым днем")
                                : QString()) +
                       QStringLiteral("."),
                   ui::Icon::Information);
        return;
    }
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Укажите ячейку и выберите \"Вставить\""));
    // Only marks the cell; the rows are handled later by the Paste command.
    tablet_->beginPendingMark(copying);
}

void frmPM::OpenPlanMenuRowCard() {
    // OpenTechCard enters with this mode set for the length of the call. The technical card's
    // window is opened instead of the row card, and none of the steps below apply.
    if (windowMode_ == ref_mode::CardEditor) {
        RefKind = ref_mode::CardEditor;
        OpenTableWindow();
        return;
    }
    if (!RequireReferenceFilled(windowMode_)) {
        return;
    }
    // The row card and the tablet's pending cut or copy share the hand-over ids.
    tablet_->cancelPendingMark();
    CloseSearchCard();
    const std::int32_t menuType = MenuTypeId();
    MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), menuType);
    // A store document editor may have set them for its own menu type meanwhile.
    RowMenuTypeId = menuType;
    InputChoiceId = SelectedDayId();
    // For a copy the owner and day are taken from the window here, because CopyPlanMenuRow has
    // just zeroed them.
    if (CopyRowFlag) {
        CardOwnerId = menuType;
        CardMasterRowId = InputChoiceId;
    }
    // A new dish is proposed in the group of the dish row selected.
    CardContext = RecordCardContext{};
    if (CurrentRecordId == 0) {
        if (const QTreeWidgetItem* row = SelectedItem(dishes_)) {
            // The group id is kept in the row's first column under Qt::UserRole + 1. A row without
            // it reads as 0 and proposes nothing.
            const std::int32_t group = row->data(0, Qt::UserRole + 1).toInt();
            if (group > 0) {
                CardContext.planMenuGroupId = group;
            }
        }
    }
    // The filter is preset only when a type is chosen in a visible box. CardFilterValue is read
    // again after saving to decide which type to show.
    if (menuTypes_->isVisible() && menuTypes_->currentIndex() >= 0) {
        CardFilterValue = menuType;
        CardFilterId = menuType;
    }
    RefKind = windowMode_;
    const bool saved = ShowRecordCard();
    if (saved) {
        // The combo box follows the type held in CardFilterValue after saving; a type missing from
        // the box gives -1 and changes nothing.
        const int index = menuTypes_->findData(CardFilterValue);
        if (index >= 0 && index != menuTypes_->currentIndex()) {
            menuTypes_->setCurrentIndex(index);
        }
        // The order matters: the days are reloaded, then the day held in CardMasterRowId is
        // selected and its dishes filled, and only then can the saved row be looked for among
        // them.
        ref();
        for (int i = 0; i < days_->topLevelItemCount(); ++i) {
            if (IdInLastColumn(days_->topLevelItem(i)) == CardMasterRowId) {
                SelectOnlyRow(days_, days_->topLevelItem(i));
                FillSelectedDayDishes();
                break;
            }
        }
        for (int i = 0; i < dishes_->topLevelItemCount(); ++i) {
            if (IdInLastColumn(dishes_->topLevelItem(i)) == CurrentRecordId) {
                SelectOnlyRow(dishes_, dishes_->topLevelItem(i));
                break;
            }
        }
    }
    // The focus goes to the dishes whether or not the card was saved.
    dishes_->setFocus();
}

void frmPM::OpenTechCard() {
    // The mode is borrowed to route the opening to the card editor. Each way out of this method
    // must restore PlanMenus, or later commands would keep opening the card editor.
    windowMode_ = ref_mode::CardEditor;
    RefKind = ref_mode::CardEditor;
    CurrentCardId = 0;
    if (tabletView_) {
        CurrentCardId = tablet_->selectedCellIds().cardId;
        OpenTableWindow();
        windowMode_ = ref_mode::PlanMenus;
        RefKind = ref_mode::PlanMenus;
        // The tablet is refilled after the window call, so that changes to the card can show in
        // its cells.
        tablet_->fillPlanTablet(true, false);
        return;
    }
    CurrentCardId = SelectedDishCardId();
    if (CurrentCardId > 0) {
        // Takes the early branch of OpenPlanMenuRowCard, because windowMode_ is CardEditor at this
        // moment.
        OpenPlanMenuRowCard();
        windowMode_ = ref_mode::PlanMenus;
        RefKind = ref_mode::PlanMenus;
        FillSelectedDayDishes();
        return;
    }
    windowMode_ = ref_mode::PlanMenus;
    RefKind = ref_mode::PlanMenus;
}

void frmPM::FindDishInCardReference() {
    // This test concerns the lists alone; the tablet goes by the card id of its cell.
    if (DetailRowKind == CompositionRowKind::Nothing && !tabletView_) {
        return;
    }
    const std::int32_t card = tabletView_ ? tablet_->selectedCellIds().cardId : SelectedDishCardId();
    if (card <= 0) {
        return;
    }
    // The dish's category is looked up because the reference is given both the dish and its group
    // to locate.
    const std::int32_t category =
        LookupValue(AppDatabase(), QStringLiteral("select id_type_meal from card_recipes where id=?"),
                    std::vector<jet::Value>{card}, QStringLiteral("id_type_meal"))
            .toInt();
    // These values must be in place before the window opens. They are cleared afterwards, so that
    // a later opening of the reference does not jump to this dish.
    RefreshOnReopen = true;
    LocateProductId = card;
    LocateProductGroupId = category;
    RefKind = ref_mode::Dishes;
    windowMode_ = 2;
    OpenTableWindow();
    windowMode_ = ref_mode::PlanMenus;
    RefKind = ref_mode::PlanMenus;
    LocateProductId = 0;
    LocateProductGroupId = 0;
    RefreshOnReopen = false;
}

// Both conditions are checked before the status text and the analysis flag are touched, so a
// refused analysis leaves them unchanged. The menu type's id must be set before the command runs,
// as the command receives only its name and the argument.
void frmPM::Analyse(const QString& command, bool needsNorms, bool needsMealGrouping, int argument) {
    if (needsNorms && !NormsReferenceOn()) {
        ui::MsgBox(QStringLiteral("Выполнить анализ плана-меню на соответствие нормам питания "
                                  "невозможно, так как отключен параметр \"Использовать "
                                  "справочник \"Нормы питания\" в настройках программы."),
                   ui::Icon::Warning);
        return;
    }
    CurrentMenuTypeId = MenuTypeId();
    if (needsMealGrouping && MenuTypeStatusOf(AppDatabase(), CurrentMenuTypeId) != 2) {
        ui::MsgBox(QStringLiteral("Анализ распределения пищевых веществ и энергии можно выполнить "
                                  "только для плана-меню по приемам пищи!"),
                   ui::Icon::Information);
        return;
    }
    AnalysisMenuTypeKnown = true;
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет анализ плана-меню..."));
    RunMenuCommand(command, argument);
}

// ---- Printing ----

int frmPM::NewSanpin() const {
    return StoredNormsEdition();
}

void frmPM::HandCellToPrintouts() {
    const TabletCellIds cell = tablet_->selectedCellIds();
    PrintCellCardId = cell.cardId;
}

// Expects SelectedMenuTypeId and CurrentRecordId to be set by the caller. Yes prints by dishes, No
// by products, and Cancel prints nothing; the menu type's status and the norms edition settle
// which printout that is.
void frmPM::PrintWithQuestion() {
    const int status = MenuTypeStatusOf(AppDatabase(), SelectedMenuTypeId);
    const ui::Answer answer =
        ui::MsgBox(PlanMenuPrintQuestion(), ui::Icon::Question, ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    const PlanMenuPrintout printout = PlanMenuPrintoutFor(
        status, NewSanpin(), answer == ui::Answer::Yes ? PrintBy::Dishes : PrintBy::Products);
    RunMenuCommand(printout.caption, printout.argument);
}

// The window's general print command. It sets the menu type and the day first, because
// PrintWithQuestion takes no parameters.
void frmPM::bPrint_Click() {
    CloseSearchCard();
    SelectedMenuTypeId = MenuTypeId();
    if (tabletView_) {
        CurrentRecordId = tablet_->selectedCellIds().dayId;
    } else {
        SetIds();
    }
    PrintWithQuestion();
}

void frmPM::PrintButton() {
    if (tabletView_) {
        CurrentRecordId = tablet_->selectedCellIds().dayId;
    } else {
        SetIds();
    }
    // The sign of the id decides: a positive one is a day to print, -1 from SetIds means an empty
    // days list and brings the warning, and 0 ends the command without a message.
    if (CurrentRecordId > 0) {
        SelectedMenuTypeId = MenuTypeId();
        PrintWithQuestion();
    } else if (CurrentRecordId < 0) {
        ui::MsgBox(QStringLiteral("Справочник пуст. Сначала заполните справочник, после чего можно "
                                  "будет распечатать документ."),
                   ui::Icon::Warning);
    }
}

void frmPM::PrintMenuItem(const QString& key) {
    if (key == QLatin1String("keyPrintPMP")) {
        // This printout reproduces the tablet, so it is not available from the lists.
        if (!tabletView_) {
            return;
        }
        HandCellToPrintouts();
        // The printout builds the tablet shown: its menu type and type of eaters.
        SelectedMenuTypeId = MenuTypeId();
        PickerEaterTypeId = EaterTypeId();
    } else if (key == QLatin1String("keyCard")) {
        RefKind = ref_mode::PlanMenus;
        // The list is shared and would otherwise still hold the rows of an earlier printout. In
        // the tablet it then receives at most one card, that of the selected cell.
        PrintRowIds.clear();
        if (tabletView_) {
            HandCellToPrintouts();
            if (PrintCellCardId > 0) {
                PrintRowIds.push_back(PrintCellCardId);
            }
        } else {
            // The selected day's dishes; the day names the file.
            SetIds();
            PrintRowIds = DayDishCardIds();
        }
    } else if (key == QLatin1String("keyCalc")) {
        // The calculation card asks its own question and runs its own printout, so this branch
        // returns before the common lookup at the end.
        PrintCellCardId = tabletView_ ? tablet_->selectedCellIds().cardId : SelectedDishCardId();
        const ui::Answer answer =
            ui::MsgBox(CalculationCardPrintQuestion(), ui::Icon::Question, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel) {
            return;
        }
        const PlanMenuPrintout printout = CalculationCardPrintout(answer == ui::Answer::Yes);
        RunMenuCommand(printout.caption, printout.argument);
        return;
    } else {
        // The remaining keys print for a menu type and a day, taken from the tablet cell or from
        // the days list.
        SelectedMenuTypeId = MenuTypeId();
        if (tabletView_) {
            CurrentRecordId = tablet_->selectedCellIds().dayId;
        } else {
            SetIds();
        }
    }
    // A key without a printout gives an empty result, and nothing is run.
    if (const auto printout = PrintMenuItemPrintout(key, NewSanpin())) {
        RunMenuCommand(printout->caption, printout->argument);
    }
}
