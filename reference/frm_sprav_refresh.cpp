// Refresh, activation and the filter of the reference window.
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QMdiArea>
#include <QPalette>
#include <QTimer>
#include <QTreeWidget>

#include "calc/plan_days.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/choice_lists.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/query_helpers.h"
#include "common/reference_search.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "platform/jet/error.h"
#include "platform/settings/settings.h"
#include "reference/frm_sprav.h"
#include "reference/list_geometry.h"
#include "reference/master_rows.h"
#include "reference/master_sources.h"
#include "reference/reference_modes.h"
#include "reference/reference_seams.h"
#include "reference/window_setup.h"

namespace {

// Reads one field of the card_recipes row whose id is SavedDishId. The result is text whatever the
// field's type, so a caller that needs a number has to convert it and check the conversion, as
// ChooseSavedDishCategory does.
QString SavedDishValue(const QString& field) {
    return LookupValue(AppDatabase(),
                       QStringLiteral("select * from card_recipes where id=") +
                           QString::number(SavedDishId) + QStringLiteral(";"),
                       field)
        .toString();
}

}  // namespace

// Rebuilds the window in a fixed order: source text, upper rows, sort, selection of the first row,
// then the lower list for that row. Whatever was selected before is lost, so a caller that wants
// another row has to select it after this returns.
void frmSprav::ref() {
    // Lent to an editor of another mode (the expired lots' write-off from a journal), the
    // window keeps its rows: that mode's rows do not fit its columns. It lists again once its
    // own mode is back.
    if (windowMode_ != listedMode_) {
        return;
    }
    jet::Database& database = AppDatabase();
    const MasterSourceKind kind = SourceKindOf(windowMode_);
    WidenToSavedDocuments();
    try {
        if (windowMode_ == ref_mode::Norms) {
            TrimNormGroupNames(database);
        }
        // Just these three kinds get a new source text from the filter and the period. For the
        // others MasterSource stays as it was set before, and the rows are simply read from it
        // again.
        if (kind == MasterSourceKind::Filtered || kind == MasterSourceKind::Journal ||
            kind == MasterSourceKind::StoreBalance) {
            MasterQueryInput input;
            input.chosenId = FilterValue();
            input.start = PeriodStart();
            input.end = PeriodEnd();
            // If building throws, the assignment does not happen and MasterSource keeps its
            // previous text, which FillMasterRows then lists.
            MasterSource = BuildMasterSource(database, windowMode_, input);
        }
    } catch (const jet::Error& error) {
        // The list still shows what the source it has gives.
        LogAction(QStringLiteral("Список не подготовлен: ") + error.description());
    }
    if (windowMode_ == ref_mode::Norms) {
        master_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    FillMasterRows();
    // masterSortColumn counts from 1, hence the -1 for the vector and the upper bound check. A
    // value of 1 means no sort here, so the order of the query stands: the meals, for instance,
    // stay in their "order by id".
    if (windowMode_ != ref_mode::Norms && layouts_.masterSortColumn > 1 &&
        layouts_.masterSortColumn <= static_cast<int>(layouts_.master.size())) {
        if (const auto sortKind = layouts_.master[layouts_.masterSortColumn - 1].sort) {
            SortListViewByColumn(master_, layouts_.masterSortColumn, masterSortDescending_,
                                 *sortKind, 0);
        }
    }
    master_->clearSelection();
    SelectOnly(master_, master_->topLevelItemCount() > 0 ? master_->topLevelItem(0) : nullptr);
    if (FollowsMasterRow(windowMode_)) {
        if (master_->topLevelItemCount() > 0) {
            FillDetailList();
        } else {
            // With no upper row there is nothing to fill from, and without this the lower list
            // would still show the rows of a master that is gone.
            detail_->clear();
        }
    }
    // If no filter item carries the wanted group and nothing is chosen, the first item is taken,
    // while a choice already made is left alone. The product row is looked for last because the
    // selection above went to the first row.
    if (windowMode_ == ref_mode::Products && RefreshOnReopen) {
        // Choosing the group refreshes the list again before the row is looked for.
        if (!ChooseFilterItemWithData(LocateProductGroupId) && filter_->count() > 0 &&
            filter_->currentIndex() < 0) {
            filter_->setCurrentIndex(0);
        }
        LocateProductRow();
    }
}

// Clears the list before anything else, so a missing source, an empty layout or a failed read all
// end with an empty list and not with old rows. The rows are read completely before the first item
// is made, so an error never leaves half a list.
void frmSprav::FillMasterRows() {
    master_->clear();
    if (MasterSource.isEmpty() || layouts_.master.empty()) {
        return;
    }
    std::vector<ListRowCells> rows;
    try {
        rows = windowMode_ == ref_mode::Norms
                   ? ReadNormRows(AppDatabase(), MasterSource, layouts_.master)
                   : ReadMasterRows(AppDatabase(), windowMode_, MasterSource, layouts_.master);
    } catch (const jet::Error& error) {
        const QString text = QStringLiteral("Список не получен: ") + error.description();
        CurrentMainWindowPort().SetStatusText(text);
        LogAction(text);
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    QFont bold = master_->font();
    bold.setBold(true);
    // The Active colour group is named outright, so the titles get the same colour whether or not
    // the window has the focus while it is filled.
    const QBrush titleColour = palette().brush(QPalette::Active, QPalette::Highlight);
    for (const ListRowCells& row : rows) {
        auto* item = new QTreeWidgetItem(row.cells);
        if (row.groupRow) {
            for (int column : {1, 2}) {
                item->setFont(column, bold);
                item->setForeground(column, titleColour);
            }
        }
        items.append(item);
    }
    // The items are added in one call instead of row by row, and from here on the tree owns them.
    master_->addTopLevelItems(items);
    ApplyColumnWidths(master_, layouts_.master);
}

void frmSprav::FillDetailList() {
    FillDetailListFor(master_->currentItem());
}

// Hands the row to the registered filler. Without one, the lower list stays as it is. masterRow
// may be null, since FillDetailList passes on whatever the current item is.
void frmSprav::FillDetailListFor(QTreeWidgetItem* masterRow) {
    const auto& fill = ReferenceWindowSeams().FillDetailList;
    if (!fill) {
        return;
    }
    fill(*this, masterRow);
    ApplyColumnWidths(detail_, layouts_.detail);
    // The lower list starts on its first row as the upper one does, so a printout made from
    // it has its rows without a click first.
    if (detail_->topLevelItemCount() > 0 && detail_->selectedItems().isEmpty()) {
        SelectOnly(detail_, detail_->topLevelItem(0));
    }
}

// Uses the clicked item itself and not currentItem(), so the result does not depend on whether the
// current row has already moved.
void frmSprav::MasterItemClick(QTreeWidgetItem* item) {
    if (FollowsMasterRow(windowMode_) && item != nullptr) {
        FillDetailListFor(item);
    }
}

// --- Activation ---

void frmSprav::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activation_->connectToDocumentArea();
}

void frmSprav::Form_Activate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), true);
    port.SetMenuItemVisible(QStringLiteral("mnuDS0"), false);
    port.SetMenuItemVisible(QStringLiteral("mnuDS00"), false);
    port.SetStatusText(QString());

    const QTime now = QTime::currentTime();
    // Cut to whole seconds so that two activations within one second compare equal and the filter
    // is set up once. 10:15:30.200 and 10:15:30.900 both become 10:15:30, so the second one skips
    // the block below.
    const QTime second(now.hour(), now.minute(), now.second());
    if (!lastActivationTime_ || *lastActivationTime_ != second) {
        SetUpFilter();
        // Arranging can set the start date to today, so it is done once per pending flag.
        // Otherwise a date picked by the user would be lost at the next activation.
        if (periodSetupPending_) {
            periodSetupPending_ = false;
            ArrangePeriodPickers();
        }
        keepMasterRowIndex_ = true;
        UpdateCurrentRow();
        keepMasterRowIndex_ = false;
    }
    // Stands before ref() so that the refresh below reads the rows as this call leaves them.
    // Without a chosen filter value there is nothing to pass, and the optional must not be
    // dereferenced.
    if (windowMode_ == ref_mode::PlanDays && FilterValue()) {
        CreatePlanDays(AppDatabase(), *FilterValue(), 0);
    }
    if (windowMode_ == ref_mode::Expenses || windowMode_ == ref_mode::Receipts ||
        windowMode_ == ref_mode::WriteOffs || windowMode_ == ref_mode::Orders) {
        setTabOrder(periodStart_, periodEnd_);
        setTabOrder(periodEnd_, master_);
        periodStart_->setFocus();
    }
    // The first activation skips the refresh. On later ones the order matters: ref() selects the
    // first row, RestoreSelectedRows puts back the remembered ones, and a saved dish, if asked
    // for, overrides both.
    if (!firstActivationPending_) {
        ref();
        RestoreSelectedRows();
        if ((windowMode_ == ref_mode::Recipes || windowMode_ == ref_mode::Outputs) &&
            SelectSavedDishRow) {
            SelectSavedDishRowInList();
        }
        // The row status shown above counted the rows from before the refresh.
        ShowRowStatus(master_);
    }
    firstActivationPending_ = false;
    // Unlike the block above, this also runs on the first activation.
    if (RefreshOnReopen) {
        if (windowMode_ == ref_mode::Dishes) {
            OpenDetailRowItem();
        } else if (windowMode_ == ref_mode::Products) {
            if (!ChooseFilterItemWithData(LocateProductGroupId) && filter_->count() > 0 &&
                filter_->currentIndex() < 0) {
                filter_->setCurrentIndex(0);
            }
            LocateProductRow();
        }
    }
    for (const char* item : {"mnuDS1", "mnuDS2", "mnuDS3", "mnuDS4"}) {
        port.SetMenuItemEnabled(QString::fromLatin1(item), true);
    }
    // Keeps the second in which this activation began, not the one in which it ended. After a
    // refresh of two seconds, the next activation therefore sets the filter up again.
    lastActivationTime_ = second;
}

void frmSprav::Form_Deactivate() {
    CurrentMainWindowPort().SetMenuItemVisible(QStringLiteral("mnuDeySpr"), false);
    StoreFilterPosition();
}

// The remembered positions count from 1, and 0 means none: 3 stands for item 2 of the tree. If the
// list has become shorter, topLevelItem gives null and nothing is left selected.
void frmSprav::RestoreSelectedRows() {
    if (masterSelectedIndex_ != 0) {
        QTreeWidgetItem* row = master_->topLevelItem(masterSelectedIndex_ - 1);
        master_->clearSelection();
        if (row != nullptr) {
            SelectOnly(master_, row);
        }
    }
    if (detailSelectedIndex_ != 0) {
        // The lower list has to be filled for the restored upper row before its own position means
        // anything. Filling selects its first row, which is why the selection is cleared again
        // below.
        FillDetailList();
        QTreeWidgetItem* row = detail_->topLevelItem(detailSelectedIndex_ - 1);
        detail_->clearSelection();
        if (row != nullptr) {
            SelectOnly(detail_, row);
        }
    }
}

// Finds the dish by comparing its name with the text of column 3, and the first match wins. The
// request flag is cleared even when no row matches, so later activations do not jump again, and
// the lower list is filled for the current row either way.
void frmSprav::SelectSavedDishRowInList() {
    const QString name = SavedDishValue(QStringLiteral("cname"));
    for (int i = 0; i < master_->topLevelItemCount(); ++i) {
        if (master_->topLevelItem(i)->text(3) == name) {
            SelectOnly(master_, master_->topLevelItem(i));
            break;
        }
    }
    ::SelectSavedDishRow = false;
    FillDetailList();
}

// --- Filter and period ---

void frmSprav::SetUpFilter() {
    const std::optional<FilterList> list = FilterListOf(windowMode_);
    if (!list) {
        filter_->setVisible(false);
    } else {
        // Filled before a position is chosen, because a stored position is clamped to the number
        // of items and a saved category is searched for among them.
        FillList(filter_, list->listKind);
        filter_->setToolTip(list->tooltip);
        if (SelectSavedDishCategory) {
            ChooseSavedDishCategory();
        } else {
            RestoreFilterPosition();
        }
    }
}

// Each mode has its own key. Nothing stored means the first item. A position past the end falls
// back to the last one: a stored 7 with 4 items gives 3.
void frmSprav::RestoreFilterPosition() {
    const QString stored = settings::ReadSettingText(
        settings::kUserSection, FilterPositionKey(windowMode_), QStringLiteral("0"));
    filter_->setCurrentIndex(StoredFilterPosition(stored, filter_->count()));
}

// A category that does not read as a number leaves the filter as it is, so that a failed
// conversion is not taken for category 0.
void frmSprav::ChooseSavedDishCategory() {
    if (windowMode_ != ref_mode::Recipes && windowMode_ != ref_mode::Outputs) {
        return;
    }
    bool number = false;
    const int category = SavedDishValue(QStringLiteral("id_type_meal")).toInt(&number);
    if (number) {
        ChooseFilterItemWithData(category);
    }
}

// Returns true also when the item was already chosen. An item without data reads as 0 and so
// matches a search for 0.
bool frmSprav::ChooseFilterItemWithData(std::int32_t data) {
    for (int i = 0; i < filter_->count(); ++i) {
        if (filter_->itemData(i).toInt() == data) {
            filter_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void frmSprav::ArrangePeriodPickers() {
    switch (PeriodPickersOf(windowMode_)) {
        case PeriodPickers::Period:
            periodStart_->setVisible(true);
            periodEnd_->setVisible(true);
            break;
        case PeriodPickers::StartOnly:
            periodStart_->setVisible(true);
            periodEnd_->setVisible(false);
            // The single date starts from today, whereas the two dates of a full period keep the
            // values they have.
            periodStart_->setDate(QDate::currentDate());
            periodStart_->setFocus();
            break;
        case PeriodPickers::Hidden:
            periodStart_->setVisible(false);
            periodEnd_->setVisible(false);
            break;
    }
}

void frmSprav::Cm1_Click() {
    // Stored before the refresh, so that the next activation, which fills the filter anew, comes
    // back to this choice.
    StoreFilterPosition();
    ref();
    ShowRowStatus(master_);
    if (!ListSearching().changingSection()) {
        ListSearching().startAt(1);
    }
    if (windowMode_ == ref_mode::Products && RefreshOnReopen) {
        LocateProductRow();
    }
}

void frmSprav::Cm1_Change() {
    // Where two items have the same text, findText below returns the first of them. Without this
    // check, choosing the second would jump back to the first.
    if (filter_->currentIndex() >= 0 &&
        filter_->currentText() == filter_->itemText(filter_->currentIndex())) {
        return;
    }
    const int exact =
        filter_->findText(filter_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Typed text chooses an item only when it equals the whole text, case included. Anything else
    // leaves the choice as it was.
    if (exact >= 0 && exact != filter_->currentIndex()) {
        filter_->setCurrentIndex(exact);
    }
}

void frmSprav::StoreFilterPosition() const {
    if (FilterListOf(windowMode_)) {
        settings::WriteSetting(settings::kUserSection, FilterPositionKey(windowMode_),
                               QString::number(filter_->currentIndex()));
    }
}

// The first row with the id is selected. If there is none, for example because the filter hides
// the product, the list ends with no row selected.
void frmSprav::LocateProductRow() {
    master_->setFocus();
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < master_->topLevelItemCount(); ++i) {
        if (RowId(master_->topLevelItem(i)) == LocateProductId && found == nullptr) {
            found = master_->topLevelItem(i);
        }
    }
    master_->clearSelection();
    if (found != nullptr) {
        SelectOnly(master_, found);
    }
}
