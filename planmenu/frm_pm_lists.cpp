#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidget>
#include <map>

#include "calc/plan_days.h"
#include "common/app_database.h"
#include "common/choice_lists.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/ref_mode.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "planmenu/frm_pm.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/summary_list_view.h"
#include "planmenu/summary_norms.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_widget.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"
#include "recordcard/record_card.h"

namespace {

// The data role of a dish row's group (meal or dish category) id.
constexpr int kGroupIdRole = Qt::UserRole + 1;

std::int32_t LastColumnId(const QTreeWidgetItem* row) {
    if (row == nullptr || row->columnCount() == 0) {
        return 0;
    }
    return static_cast<std::int32_t>(
        jet::ValLocal(QLatin1Char('0') + row->text(row->treeWidget()->columnCount() - 1).trimmed()));
}

QTreeWidgetItem* SelectedRow(const QTreeWidget* list) {
    QTreeWidgetItem* row = list->currentItem();
    if (row != nullptr && row->isSelected()) {
        return row;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// The dish's card id, in the column before the last.
std::int32_t DishCardId(const QTreeWidgetItem* row) {
    const QTreeWidget* list = row == nullptr ? nullptr : row->treeWidget();
    if (list == nullptr || list->columnCount() < 2) {
        return 0;
    }
    return static_cast<std::int32_t>(
        jet::ValLocal(QLatin1Char('0') + row->text(list->columnCount() - 2).trimmed()));
}

void SelectOnly(QTreeWidget* list, QTreeWidgetItem* row) {
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
}

}  // namespace

std::int32_t frmPM::SelectedDayId() const { return LastColumnId(SelectedRow(days_)); }

std::int32_t frmPM::SelectedDishRowId() const { return LastColumnId(SelectedRow(dishes_)); }

std::int32_t frmPM::SelectedDishCardId() const { return DishCardId(SelectedRow(dishes_)); }

std::vector<std::int32_t> frmPM::DayDishCardIds() const {
    std::vector<std::int32_t> cards;
    for (int i = 0; i < dishes_->topLevelItemCount(); ++i) {
        const std::int32_t card = DishCardId(dishes_->topLevelItem(i));
        if (card > 0) {
            cards.push_back(card);
        }
    }
    return cards;
}

void frmPM::ref() {
    days_->clear();
    const std::int32_t menuType = MenuTypeId();
    try {
        for (const PlanDayRow& day : ReadPlanDays(AppDatabase(), menuType)) {
            auto* item = new QTreeWidgetItem(days_);
            item->setText(1, day.name);
            item->setText(2, QString::number(day.id));
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    if (daySortColumn_ > 1) {
        SortListViewByColumn(days_, daySortColumn_, daySortDescending_,
                             dayLayout_[static_cast<std::size_t>(daySortColumn_ - 1)].sort.value_or(
                                 kSortText),
                             0);
    }
    days_->setVisible(!tabletView_);
    Form_Resize();
    if (days_->topLevelItemCount() > 0) {
        QTreeWidgetItem* top = days_->itemAt(0, 0);
        SelectOnly(days_, top != nullptr ? top : days_->topLevelItem(0));
    }
    if (days_->topLevelItemCount() == 0) {
        dishes_->clear();
        summary_->clear();
        shownDayId_ = 0;
        return;
    }
    FillSelectedDayDishes();
}

void frmPM::DayItemClick(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    if (!item->isSelected()) {
        SelectOnly(days_, item);
    }
    FillSelectedDayDishes();
}

void frmPM::FillSelectedDayDishes() {
    const std::int32_t dayId = SelectedDayId();
    if (DishOutputsOn(AppDatabase())) {
        FillDayDishesWithOutputs(dayId);
    } else {
        FillDayDishes(dayId);
    }
}

void frmPM::FillDayDishes(std::int32_t dayId) {
    dishes_->clear();
    if (days_->topLevelItemCount() == 0) {
        return;
    }
    dishLayout_ = DayDishListLayout(MenuTypeStatus);
    SetListViewColumns(dishes_, QVariantList{}, QVariantList{});
    QStringList captions;
    for (const ListColumn& column : dishLayout_) {
        captions << column.caption;
    }
    dishes_->setHeaderLabels(captions);
    if (dayId == 0) {
        return;
    }
    MarkShownDay(dayId);
    try {
        const int status = menuTypes_->currentIndex() < 0 ? 2 : MenuTypeStatusOf(AppDatabase(), MenuTypeId());
        const std::int32_t queriedDay = menuTypes_->currentIndex() < 0 ? 0 : dayId;
        for (const DayDishRow& dish : ReadDayDishes(AppDatabase(), queriedDay, status)) {
            auto* item = new QTreeWidgetItem(dishes_);
            item->setData(0, kGroupIdRole, dish.groupId);
            item->setText(1, dish.groupName.isEmpty() ? QStringLiteral(" ") : dish.groupName);
            item->setText(2, dish.dishName.isEmpty() ? QStringLiteral(" ") : dish.dishName);
            item->setText(3, dish.number.isEmpty() ? QStringLiteral(" ") : dish.number);
            item->setText(4, QString::number(dish.cardId));
            item->setText(5, QString::number(dish.planMenuId));
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    UpdateOpenRecipeCommands();
    CalcPlanMenuSummary();
    Form_Resize();
}

void frmPM::FillDayDishesWithOutputs(std::int32_t dayId) {
    if (menuTypes_->currentIndex() < 0) {
        return;
    }
    const std::int32_t menuType = MenuTypeId();
    try {
        MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), menuType);
        const DishOutputsList list =
            BuildDishOutputsList(AppDatabase(), menuType, MenuTypeStatus, dayId);
        dishLayout_ = list.layout;
        dishes_->clear();
        if (days_->topLevelItemCount() == 0 || dayId == 0) {
            return;
        }
        if (windowMode_ == ref_mode::PlanMenus) {
            MarkShownDay(dayId);
        }
        SetListViewColumns(dishes_, QVariantList{}, QVariantList{});
        dishes_->setHeaderLabels(list.detailFields);
        FillListViewTemplate(dishes_, list.outputsTemplate, list.detailFields, list.mainFields,
                             list.dishesSql, QStringLiteral("p.id"));
        // Each row carries its group's id, for the card's proposed group and the summary.
        std::map<std::int32_t, std::int32_t> groups;
        for (const DayDishRow& dish : ReadDayDishes(AppDatabase(), dayId, MenuTypeStatus)) {
            groups[dish.planMenuId] = dish.groupId;
        }
        for (int i = 0; i < dishes_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dishes_->topLevelItem(i);
            item->setData(0, kGroupIdRole, groups[LastColumnId(item)]);
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    if (windowMode_ == ref_mode::PlanMenus) {
        UpdateOpenRecipeCommands();
        CalcPlanMenuSummary();
        Form_Resize();
    }
}

void frmPM::MarkShownDay(std::int32_t dayId) {
    shownDayId_ = dayId;
    for (int i = 0; i < days_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = days_->topLevelItem(i);
        const bool shown = LastColumnId(item) == dayId;
        QFont font = item->font(1);
        font.setBold(shown);
        item->setFont(1, font);
        item->setForeground(1, shown ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
}

void frmPM::CalcPlanMenuSummary() {
    SummaryRequest request;
    request.menuTypeId = MenuTypeId();
    request.listsHaveRows = days_->topLevelItemCount() > 0 && dishes_->topLevelItemCount() > 0;
    request.dayId = SelectedDayId();
    if (const QTreeWidgetItem* row = SelectedRow(dishes_)) {
        request.groupId = row->data(0, kGroupIdRole).toInt();
        request.groupName = row->text(1).trimmed();
    } else if (dishes_->topLevelItemCount() > 0) {
        request.groupId = dishes_->topLevelItem(0)->data(0, kGroupIdRole).toInt();
        request.groupName = dishes_->topLevelItem(0)->text(1).trimmed();
    }
    request.scope = static_cast<SummaryScope>(tabs_->currentIndex() + 1);
    request.costShown = check1_->isChecked();
    request.vitaminsShown = check5_->isChecked();
    try {
        const PlanMenuSummary summary = ::CalcPlanMenuSummary(AppDatabase(), request);
        tabs_->setTabText(1, summary.dayCaption);
        tabs_->setTabText(2, summary.groupCaption);
        if (!summary.layout.empty()) {
            summaryLayout_ = summary.layout;
            ShowIndicatorList(summary_, summaryLayout_, summary.rows);
        } else {
            summary_->clear();
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        summary_->clear();
    }
}

void frmPM::SetIds() {
    CurrentRecordId = days_->topLevelItemCount() == 0 ? -1 : SelectedDayId();
}

void frmPM::ShowRowStatus(QTreeWidget* list) {
    const int count = list->topLevelItemCount();
    if (count == 0) {
        return;
    }
    QTreeWidgetItem* row = list->currentItem();
    const int index = row == nullptr ? 0 : list->indexOfTopLevelItem(row) + 1;
    CurrentMainWindowPort().SetStatusText(ListRowStatusLine(
        index, count, static_cast<int>(list->selectedItems().size()),
        list->selectionMode() == QAbstractItemView::ExtendedSelection));
}

void frmPM::DayListClick() {
    ShowRowStatus(days_);
    if (!listActivating_) {
        QTreeWidgetItem* row = SelectedRow(days_);
        selectedDayIndex_ = row == nullptr ? 0 : days_->indexOfTopLevelItem(row) + 1;
    }
    ApplyPlanMenuEditLock();
    SetupPlanMenuToolbar(false);
}

void frmPM::DishListClick() {
    ShowRowStatus(dishes_);
    if (days_->topLevelItemCount() > 0) {
        CalcPlanMenuSummary();
    }
    QTreeWidgetItem* row = SelectedRow(dishes_);
    selectedDishIndex_ = row == nullptr ? 0 : dishes_->indexOfTopLevelItem(row) + 1;
    UpdateOpenRecipeCommands();
    ApplyPlanMenuEditLock();
    SetupPlanMenuToolbar(false);
}

void frmPM::UpdateOpenRecipeCommands() {
    MainWindowPort& port = CurrentMainWindowPort();
    const bool hasRows = dishes_->topLevelItemCount() > 0;
    const bool withCard = !hasRows || SelectedRow(dishes_) == nullptr || SelectedDishCardId() > 0;
    DetailRowKind = withCard ? CompositionRowKind::NestedDish : CompositionRowKind::Nothing;
    const bool enabled = withCard && hasRows;
    Button(QStringLiteral("keyFind"))->setEnabled(enabled);
    port.SetMenuItemEnabled(QStringLiteral("mnuDS0"), enabled);
    port.SetMenuItemEnabled(QStringLiteral("mnuOpenPM"), enabled);
    port.SetMenuItemVisible(QStringLiteral("mnuDS0"), withCard);
    port.SetMenuItemVisible(QStringLiteral("mnuDS00"), true);
    if (withCard) {
        Button(QStringLiteral("keyFind"))->setToolTip(QStringLiteral("Открыть рецептуру"));
    }
}

void frmPM::SortDaysByColumn(int column) {
    if (column <= 1) {
        return;
    }
    if (column == daySortColumn_) {
        daySortDescending_ = !daySortDescending_;
    }
    daySortColumn_ = column;
    const std::size_t entry = static_cast<std::size_t>(column - 1);
    SortListViewByColumn(days_, column, daySortDescending_,
                         entry < dayLayout_.size() ? dayLayout_[entry].sort.value_or(kSortText)
                                                   : kSortText,
                         0);
}

void frmPM::DayListDoubleClick() {
    if (PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Плановые дни редактируются в справочнике плановых дней. Открыть "
                                  "справочник?"),
                   ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second) !=
        ui::Answer::Yes) {
        return;
    }
    RefKind = ref_mode::PlanDays;
    settings::WriteSetting(settings::kUserSection, QStringLiteral("DG31"),
                           QString::number(menuTypes_->currentIndex()));
    OpenTableWindow();
    RefKind = ref_mode::PlanMenus;
}

void frmPM::DishListDoubleClick() {
    if (PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    if (days_->topLevelItemCount() == 0) {
        return;
    }
    if (dishes_->topLevelItemCount() > 0) {
        ChangePlanMenuDish();
    } else {
        AddPlanMenuDish();
    }
}

void frmPM::HandleListKey(int key, Qt::KeyboardModifiers modifiers, bool fromDishes) {
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && !fromDishes) {
        dishes_->setFocus();
        return;
    }
    if (key != Qt::Key_Insert && key != Qt::Key_F9 && key != Qt::Key_Delete && !enter) {
        return;
    }
    if (PlanMenuEditLocked()) {
        ShowEditLockMessage();
        return;
    }
    if (key == Qt::Key_Insert) {
        AddPlanMenuDish();
    } else if (enter) {
        ChangePlanMenuDish();
    } else if (key == Qt::Key_F9) {
        CopyPlanMenuRow();
    } else {
        CommandListView = fromDishes ? dishes_ : days_;
        DeleteRows(fromDishes ? dishes_ : days_);
    }
}

void frmPM::RestoreListSelection() {
    CalcPlanMenuSummary();
    const QString where =
        MenuTypeStatus == 1 ? QStringLiteral("категории блюда") : QStringLiteral("приеме пищи");
    Button(QStringLiteral("keyUp"))->setToolTip(QStringLiteral("Переместить блюдо вверх в ") + where);
    Button(QStringLiteral("keyDown"))->setToolTip(QStringLiteral("Переместить блюдо вниз в ") + where);
    ref();
    if (selectedDayIndex_ > 0 && selectedDayIndex_ <= days_->topLevelItemCount()) {
        SelectOnly(days_, days_->topLevelItem(selectedDayIndex_ - 1));
    }
    if (selectedDishIndex_ > 0) {
        FillSelectedDayDishes();
        if (selectedDishIndex_ <= dishes_->topLevelItemCount()) {
            SelectOnly(dishes_, dishes_->topLevelItem(selectedDishIndex_ - 1));
        }
    }
}

void frmPM::EnsurePlanMenuDays() {
    if (menuTypes_->currentIndex() < 0) {
        RefKind = ref_mode::MenuTypes;
        CurrentRecordId = 0;
        CopyRowFlag = false;
        ShowRecordCard();
        RefKind = ref_mode::PlanMenus;
        windowMode_ = 6;
        if (CurrentRecordId > 0) {
            {
                const QSignalBlocker blocker(menuTypes_);
                FillList(menuTypes_, 19);
            }
            if (menuTypes_->count() > 0) {
                menuTypes_->setCurrentIndex(0);
                CurrentMenuTypeId = menuTypes_->itemData(0).toInt();
            }
        }
        return;
    }
    if (CreatePlanDays(AppDatabase(), MenuTypeId(), 0)) {
        if (tabletView_) {
            tablet_->fillPlanTablet(false, false);
        } else {
            ref();
        }
    }
}
