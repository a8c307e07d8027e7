// List events, sorting, double clicks, composition rows and closing of the reference window.
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/guarded_connect.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/reference_search.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "platform/jet/error.h"
#include "platform/settings/settings.h"
#include "reference/composition_rows.h"
#include "reference/frm_sprav.h"
#include "reference/list_geometry.h"
#include "reference/reference_modes.h"
#include "reference/reference_seams.h"

namespace {

// Row number counted from 1, as the status bar and the search use it: the first row gives 1. No
// row gives 0, and so does an item that is not a top-level row, because its index is -1.
int Position(QTreeWidget* list, QTreeWidgetItem* row) {
    return row == nullptr ? 0 : list->indexOfTopLevelItem(row) + 1;
}

// Modes whose Enter and F9 keys work on the detail list. The same five modes make
// Toolbar1_ButtonClick choose the detail list, so both places have to change together.
bool DetailCommandMode(int mode) {
    return mode == ref_mode::Recipes || mode == ref_mode::Outputs ||
           mode == ref_mode::VitaminContents || mode == ref_mode::Replacements ||
           mode == ref_mode::Stock;
}

}  // namespace

// Handles the keys and resizing of both lists and Enter in the filter combo. Returning true keeps
// a key from the widget itself; everything else goes on to the base class.
bool frmSprav::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QTreeWidget*>(watched);
    if (list != nullptr && (list == master_ || list == detail_)) {
        if (event->type() == QEvent::Resize) {
            ApplyColumnWidths(list, list == master_ ? layouts_.master : layouts_.detail);
            // RefreshOnReopen is raised by OpenRowProduct while it opens the products list for one
            // product. The row is located again after a resize, when the list has its new size.
            if (list == master_ && windowMode_ == ref_mode::Products && RefreshOnReopen) {
                LocateProductRow();
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Insert:
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_F9:
                case Qt::Key_Delete:
                case Qt::Key_Escape:
                    // The keypad flag is removed so that Enter on the number pad counts as a plain
                    // key. The event is consumed even when ListKeyCommand ignores it because of a
                    // modifier.
                    ListKeyCommand(key->key(), key->modifiers() & ~Qt::KeypadModifier,
                                   list == detail_);
                    return true;
                default:
                    break;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Reacts to the release, not the press: the list has moved its current row on the
            // press, so the status and the search start from the new row.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                if (list == master_) {
                    ShowRowStatus(master_);
                    RestartSearch(true);
                } else {
                    ShowRowStatus(detail_);
                    if (windowMode_ == ref_mode::Dishes || windowMode_ == ref_mode::Recipes) {
                        UpdateDetailActions();
                    }
                }
            }
        }
    } else if (watched == filter_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A plain Enter in the filter moves the focus to the master list and goes no further.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            master_->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Row status and search restart ---

void frmSprav::ShowRowStatus(QTreeWidget* list) {
    // Remembered so that a later recount by FollowRowCounts describes the same list.
    statusList_ = list;
    QTreeWidgetItem* row = list->currentItem();
    if (list->topLevelItemCount() == 0 || row == nullptr) {
        // No row to count: the count of a list shown before must not stay.
        CurrentMainWindowPort().SetStatusText(QString());
        return;
    }
    QString text = QStringLiteral("Строка: ") + QString::number(Position(list, row)) +
                   QStringLiteral(". Всего строк: ") + QString::number(list->topLevelItemCount()) +
                   QStringLiteral(". ");
    // The number of selected rows is added only for lists that allow more than one. The third of
    // ten rows with two selected reads "Строка: 3. Всего строк: 10. Выделено строк: 2."
    if (list->selectionMode() != QAbstractItemView::SingleSelection) {
        text += QStringLiteral("Выделено строк: ") + QString::number(list->selectedItems().size()) +
                QStringLiteral(".");
    }
    CurrentMainWindowPort().SetStatusText(text);
}

bool frmSprav::ShowsItsStatus() const {
    if (!isVisible()) {
        return false;
    }
    // Inside the document area the parent is a QMdiSubWindow, and only the active one may write
    // the status. Without such a frame, being visible is enough.
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return frame == nullptr || frame->mdiArea() == nullptr ||
           frame->mdiArea()->activeSubWindow() == frame;
}

void frmSprav::FollowRowCounts(QTreeWidget* list) {
    // A refresh adds its rows one by one: the count is shown once, when the refresh is over.
    const auto recount = [this, list] {
        // Ignores changes while a recount is already waiting, and changes of the list that is not
        // shown. Until a list has been shown the master counts as the shown one. Filling 200 rows
        // one by one thus gives a single recount.
        if (rowStatusPending_ || list != (statusList_ ? statusList_ : master_)) {
            return;
        }
        rowStatusPending_ = true;
        // A zero timer fires once control is back in the event loop, after the fill has ended.
        // With this window as its context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            rowStatusPending_ = false;
            // Checked when the timer fires, since the window may have been closed or lost its
            // place as the active one after the rows changed.
            if (!unloaded_ && ShowsItsStatus()) {
                ShowRowStatus(statusList_ ? statusList_ : master_);
            }
        });
    };
    QAbstractItemModel* model = list->model();
    ConnectGuarded(model, &QAbstractItemModel::rowsInserted, this, recount);
    ConnectGuarded(model, &QAbstractItemModel::rowsRemoved, this, recount);
    ConnectGuarded(model, &QAbstractItemModel::modelReset, this, recount);
}

// Restarts the search in the reference list. The start row moves to the selected master row only
// on request and only when there is one; otherwise the search keeps the start row it had.
void frmSprav::RestartSearch(bool fromSelectedRow) {
    QTreeWidgetItem* row = master_->currentItem();
    if (fromSelectedRow && row != nullptr && row->isSelected()) {
        ListSearching().setStartRow(Position(master_, row));
    }
    ListSearching().restart();
}

void frmSprav::UpdateCurrentRow() {
    ShowRowStatus(master_);
    QTreeWidgetItem* row = master_->currentItem();
    // During activation the master click is run by the program, and storing its position then
    // would overwrite the row that is to be restored.
    if (!keepMasterRowIndex_ && row != nullptr) {
        masterSelectedIndex_ = Position(master_, row);
    }
    RestartSearch(true);
}

void frmSprav::DetailListClick() {
    ShowRowStatus(detail_);
    if (QTreeWidgetItem* row = detail_->currentItem()) {
        detailSelectedIndex_ = Position(detail_, row);
    }
    // Only the dishes and recipes windows have composition rows, so only there do the open button
    // and its menu entries depend on the clicked row.
    if (windowMode_ == ref_mode::Dishes || windowMode_ == ref_mode::Recipes) {
        UpdateDetailActions();
    }
}

// --- Keys and the actions popup ---

void frmSprav::ListKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool fromDetail) {
    // Combinations such as Ctrl+Delete do nothing here; only the bare keys are commands.
    if (modifiers != Qt::NoModifier) {
        return;
    }
    const ReferenceSeams& seams = ReferenceWindowSeams();
    const int mode = windowMode_;
    switch (key) {
        case Qt::Key_Insert:
            if (seams.AddRecord) {
                seams.AddRecord(*this);
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without detail commands Enter opens the master row, whichever list has the focus. In
            // the detail command modes it takes two steps: from the master list it moves the focus
            // to the detail list, and there it opens the row.
            if (!DetailCommandMode(mode)) {
                if (seams.EditRecord) {
                    seams.EditRecord(*this, master_);
                }
            } else if (fromDetail) {
                if (seams.EditRecord) {
                    seams.EditRecord(*this, detail_);
                }
            } else {
                detail_->setFocus();
            }
            break;
        case Qt::Key_F9:
            // Copies the row the toolbar's copy command would.
            CommandListView = DetailCommandMode(mode) ? detail_ : master_;
            if (seams.CopyRecord) {
                seams.CopyRecord(*this, CommandListView.data());
            }
            break;
        case Qt::Key_Delete: {
            // Starts with the list the key was pressed in, then lets the mode override it. Delete
            // in the detail list of the dishes window therefore passes the master list, and in
            // recipes and outputs the detail list is passed even from the master.
            QTreeWidget* list = fromDetail ? detail_ : master_;
            if (mode == ref_mode::Recipes || mode == ref_mode::Outputs) {
                list = detail_;
            } else if (mode == ref_mode::Norms || mode == ref_mode::Dishes) {
                list = master_;
            }
            if (seams.DeleteRows) {
                seams.DeleteRows(*this, list);
            }
            break;
        }
        case Qt::Key_Escape:
            // Escape steps back towards the filter: from the detail list to the master list, from
            // the master list to the filter combo. Modes not named here ignore it.
            if (mode == ref_mode::DishCategories || mode == ref_mode::Dishes ||
                mode == ref_mode::Recipes || mode == ref_mode::Outputs ||
                mode == ref_mode::Products) {
                if (fromDetail) {
                    master_->setFocus();
                } else {
                    filter_->setFocus();
                }
            }
            break;
        default:
            break;
    }
}

void frmSprav::ShowActionsPopup(const QPoint& globalPosition) {
    if (windowMode_ != ref_mode::Dishes) {
        CurrentMainWindowPort().PopupMenu(QStringLiteral("mnuDeySpr"), globalPosition);
    }
}

// --- Sorting ---

void frmSprav::SortMasterByColumn(int column) {
    // These modes keep the order in which their rows were listed. Columns are numbered from 1
    // here, and the first one does not sort.
    if (windowMode_ == ref_mode::Meals || windowMode_ == ref_mode::PlanDays ||
        windowMode_ == ref_mode::Norms || column <= 1) {
        return;
    }
    SortByClickedColumn(master_, column);
}

void frmSprav::SortByClickedColumn(QTreeWidget* list, int column) {
    const bool master = list == master_;
    // References to the state of the clicked list, so the assignments below update the members
    // that SortAgain reads after a refresh.
    int& sortColumn = master ? layouts_.masterSortColumn : layouts_.detailSortColumn;
    bool& descending = master ? masterSortDescending_ : detailSortDescending_;
    const ListColumnLayout& layout = master ? layouts_.master : layouts_.detail;
    // A second click on the same column turns the order round. Another column takes over the
    // direction in use: with column 3 descending, a click on column 4 sorts column 4 descending.
    if (column == sortColumn) {
        descending = !descending;
    }
    sortColumn = column;
    // Columns count from 1 and the layout from 0, so column 5 reads layout[4]. A column beyond the
    // layout or without a sort kind leaves the rows as they are, though it is remembered as the
    // sort column.
    if (column <= static_cast<int>(layout.size())) {
        if (const auto kind = layout[column - 1].sort) {
            SortListViewByColumn(list, column, descending, *kind, 0);
        }
    }
}

void frmSprav::SortAgain(QTreeWidget* list) {
    const bool master = list == master_;
    const ListColumnLayout& layout = master ? layouts_.master : layouts_.detail;
    const int column = master ? layouts_.masterSortColumn : layouts_.detailSortColumn;
    // A sort column of 1 or less means the list was not sorted by a click, and the upper bound
    // keeps the index inside the layout. Unlike a click, sorting again leaves the direction alone.
    if (column <= 1 || column > static_cast<int>(layout.size())) {
        return;
    }
    if (const auto kind = layout[column - 1].sort) {
        SortListViewByColumn(list, column, master ? masterSortDescending_ : detailSortDescending_,
                             *kind, 0);
    }
}

void frmSprav::SortDetailByColumn(int column) {
    // The detail rows of these modes keep the order they were filled in. In the other modes a
    // click sorts from the second column on.
    if (windowMode_ == ref_mode::Dishes || windowMode_ == ref_mode::Recipes ||
        windowMode_ == ref_mode::Outputs || column <= 1) {
        return;
    }
    SortByClickedColumn(detail_, column);
}

// --- Double clicks and the outputs card ---

void frmSprav::EditRowOrAdd(QTreeWidget* list) {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    // The row count decides here, not the selection: with rows present the edit routine is called
    // even if none is selected.
    if (list->topLevelItemCount() > 0) {
        if (seams.EditRecord) {
            seams.EditRecord(*this, list);
        }
    } else if (seams.AddRecord) {
        seams.AddRecord(*this);
    }
}

// Opens the row's card where this window owns the records. Where the master rows belong to another
// reference, it offers to open that one instead, and for stock and vitamin contents it does
// nothing.
void frmSprav::EditRowOrOpenOwner() {
    const ReferenceSeams& seams = ReferenceWindowSeams();
    const auto openOwnerList = [this](const QString& question, int ownerMode) {
        // The second button is the default, so pressing Enter at once leaves the user in this
        // window.
        if (ui::MsgBox(question, ui::Icon::Warning, ui::Buttons::YesNo, {},
                       ui::DefaultButton::Second) != ui::Answer::Yes) {
            return;
        }
        RefKind = ownerMode;
        // A list opened anew starts on the group or category chosen here.
        settings::WriteSetting(settings::kUserSection, FilterPositionKey(ownerMode),
                               QString::number(filter_->currentIndex()));
        OpenTableWindow();
    };
    switch (windowMode_) {
        case ref_mode::Dishes:
            if (seams.OpenRecordEditor) {
                // The card editor takes its card and category from shared state, so both are
                // stored before it opens. Category 0 stands for nothing chosen in the filter.
                CurrentCardId = RowId(master_->currentItem());
                CurrentCardCategoryId = FilterValue().value_or(0);
                RefKind = ref_mode::CardEditor;
                CopyRowFlag = false;
                seams.OpenRecordEditor(*this, master_);
            }
            break;
        case ref_mode::Replacements:
            openOwnerList(QStringLiteral("Продукты редактируются в справочнике продуктов. Открыть "
                                         "справочник?"),
                          ref_mode::Products);
            break;
        case ref_mode::Recipes:
        case ref_mode::Outputs:
            openOwnerList(QStringLiteral("Блюда редактируются в справочнике технологических карт. "
                                         "Открыть справочник?"),
                          ref_mode::TechCards);
            break;
        case ref_mode::Stock:
        case ref_mode::VitaminContents:
            break;
        default:
            EditRowOrAdd(master_);
            break;
    }
}

void frmSprav::OpenDishTechCard() {
    switch (windowMode_) {
        case ref_mode::Dishes: {
            CurrentCardId = RowId(master_->currentItem());
            CurrentCardCategoryId = FilterValue().value_or(0);
            RefKind = ref_mode::CardEditor;
            OpenTableWindow();
            // OpenTableWindow was called with the card editor's kind, so RefKind goes back to this
            // window's mode before the list is refreshed.
            RefKind = windowMode_;
            // The category is read back from the shared state, so the filter follows if it was
            // changed while the card was open. Filter and rows must be current before the card is
            // searched for by key.
            ChooseFilterItemWithData(CurrentCardCategoryId);
            ref();
            for (int i = 0; i < master_->topLevelItemCount(); ++i) {
                if (RowId(master_->topLevelItem(i)) == CurrentCardId) {
                    SelectOnly(master_, master_->topLevelItem(i));
                    FillDetailList();
                    break;
                }
            }
            break;
        }
        case ref_mode::Norms:
            EditRowOrAdd(master_);
            break;
        default:
            // A detail record belongs to a master row, so without master rows nothing is opened or
            // added.
            if (master_->topLevelItemCount() > 0) {
                EditRowOrAdd(detail_);
            }
            break;
    }
}

void frmSprav::OpenOutputsCard() {
    QTreeWidgetItem* row = detail_->currentItem();
    // A row whose third column is empty carries no output of its own, so the row below it is used.
    // That may be no row at all, which the next step treats as an empty name.
    if (row != nullptr && row->text(2).isEmpty()) {
        row = detail_->itemBelow(row);
    }
    const QString eaterType = row != nullptr ? row->text(1) : QString();
    jet::Value id;
    // The list shows only the short name of the type of eaters, so its id is looked up among the
    // records with status -1. The name is passed as a parameter and needs no quoting.
    if (!eaterType.isEmpty()) {
        try {
            jet::Recordset found = AppDatabase().OpenRecordset(
                QStringLiteral("select * from type_eating where status=-1 and shname=?"),
                {jet::Value(eaterType)}, jet::RecordsetType::Snapshot);
            if (!found.EOF_()) {
                id = found.value(QStringLiteral("id"));
            }
        } catch (const jet::Error&) {
            // A database error counts as not found, so both cases end in the same message below.
            id = jet::Value();
        }
    }
    if (id.isNull()) {
        ui::MsgBox(QStringLiteral("Не найден тип довольствующегося выбранной строки."),
                   ui::Icon::Warning);
        return;
    }
    // Kept so that RefKind can be put back if the card does not open.
    const int refKind = RefKind;
    RefKind = ref_mode::OutputsCard;
    CardContext.outputEaterTypeId = id.toInt();
    CardContext.outputCategoryId = FilterValue().value_or(0);
    // A card that is already open belongs to an earlier choice; it is closed so that the menu
    // command opens one for the context just stored.
    for (QWidget* window : LoadedWindows()) {
        if (window->inherits("frmSD1")) {
            window->close();
        }
    }
    if (!RunMenuCommand(QStringLiteral("frmSD1"))) {
        RefKind = refKind;
        return;
    }
    ref();
}

// --- Composition rows of the dishes and recipes windows ---

std::int32_t frmSprav::CompositionItemId() const {
    QTreeWidgetItem* row = detail_->currentItem();
    const int columns = detail_->columnCount();
    // The id stands in a column counted from the end, one place further left in the dishes window.
    // With 8 columns that is index 5 for dishes (8 - 1 - 2) and index 6 for other modes.
    const int column = columns - 1 - (windowMode_ == ref_mode::Dishes ? 2 : 1);
    if (row == nullptr || column < 0) {
        return 0;
    }
    bool number = false;
    // Read as a decimal number and cut to a whole one, so "12.0" gives 12. Text that is no number
    // gives 0, which callers take as no item.
    const double id = row->text(column).trimmed().toDouble(&number);
    return number ? static_cast<std::int32_t>(id) : 0;
}

// Stores the kind of the selected detail row in DetailRowKind, which the open commands read later,
// and sets the button and menu to match. Call it only in modes whose toolbar has keyFind and
// keySepF, because both buttons are used without a test.
void frmSprav::UpdateDetailActions() {
    QTreeWidgetItem* row = detail_->currentItem();
    // A row that is current but not selected counts as no row, so nothing can be opened from it.
    DetailRowKind = ClassifyCompositionRow(row != nullptr && row->isSelected() ? row : nullptr);
    const bool open = DetailRowKind != CompositionRowKind::Nothing;
    QAction* find = Button(QStringLiteral("keyFind"));
    find->setEnabled(open);
    if (DetailRowKind == CompositionRowKind::NestedDish) {
        find->setToolTip(QStringLiteral("Открыть блюдо"));
    } else if (DetailRowKind == CompositionRowKind::Product) {
        find->setToolTip(QStringLiteral("Открыть продукт"));
    }
    Button(QStringLiteral("keySepF"))->setEnabled(open);
    CurrentMainWindowPort().SetMenuItemVisible(QStringLiteral("mnuDS0"), open);
    CurrentMainWindowPort().SetMenuItemVisible(QStringLiteral("mnuDS00"), true);
}

// In the dishes window, opens the nested dish or product of the detail row in its editor; other
// modes go to OpenDetailRowItem. It relies on the DetailRowKind left by the last
// UpdateDetailActions.
void frmSprav::OpenCompositionItem() {
    if (windowMode_ != ref_mode::Dishes) {
        OpenDetailRowItem();
        return;
    }
    const ReferenceSeams& seams = ReferenceWindowSeams();
    const std::int32_t id = CompositionItemId();
    if (DetailRowKind == CompositionRowKind::NestedDish && seams.EditRecord) {
        // While the editor is open the window presents itself as the card editor.
        windowMode_ = RefKind = ref_mode::CardEditor;
        CurrentCardId = id;
        if (id > 0) {
            seams.EditRecord(*this, CommandListView.data());
            // The mode is put back before the detail list is filled, so the fill sees the dishes
            // window again and shows what the editor may have changed.
            windowMode_ = RefKind = ref_mode::Dishes;
            FillDetailList();
        }
    } else if (DetailRowKind == CompositionRowKind::Product && seams.OpenRecordEditor) {
        windowMode_ = RefKind = ref_mode::ProductEditor;
        ProductCardId = id;
        if (id > 0) {
            CopyRowFlag = false;
            seams.OpenRecordEditor(*this, master_);
            windowMode_ = RefKind = ref_mode::Dishes;
            FillDetailList();
        }
    }
    // Reached on every path of the dishes mode, so the window gets its own mode back even when the
    // id was 0 and no editor was opened.
    windowMode_ = RefKind = ref_mode::Dishes;
}

// Goes to the item of a composition row: a product opens in the products window, a nested dish is
// found and selected in this window's own master list, with the filter moved to its category if
// needed.
void frmSprav::OpenDetailRowItem() {
    if (windowMode_ != ref_mode::Dishes && windowMode_ != ref_mode::Recipes) {
        return;
    }
    if (DetailRowKind == CompositionRowKind::Nothing) {
        return;
    }
    if (DetailRowKind == CompositionRowKind::Product) {
        OpenRowProduct();
        return;
    }
    std::int32_t dish = 0;
    std::int32_t category = 0;
    // While RefreshOnReopen is set, the target was handed over by the caller: here the two Locate
    // values carry a dish and its category, not a product and its group.
    if (RefreshOnReopen) {
        dish = LocateProductId;
        category = LocateProductGroupId;
    } else {
        // The row is classified afresh, since DetailRowKind may describe a row chosen earlier.
        if (ClassifyCompositionRow(detail_->currentItem()) != CompositionRowKind::NestedDish) {
            return;
        }
        dish = CompositionItemId();
        if (dish < 1) {
            return;
        }
        category = LookupValue(AppDatabase(),
                               QStringLiteral("select id_type_meal from card_recipes where id=") +
                                   QString::number(dish) + QStringLiteral(";"),
                               QStringLiteral("id_type_meal"))
                       .toInt();
    }
    // An empty filter value differs from any category, so the filter is also set when nothing was
    // chosen. This must come before the search, because the master list holds the dishes of the
    // filter's category.
    if (FilterValue() != category) {
        ChooseFilterItemWithData(category);
    }
    for (int i = 0; i < master_->topLevelItemCount(); ++i) {
        if (RowId(master_->topLevelItem(i)) == dish) {
            SelectOnly(master_, master_->topLevelItem(i));
            FillDetailList();
            break;
        }
    }
    master_->setFocus();
}

// Opens the products window on the product of the current composition row. The target travels
// through shared state that is set just before the window opens and cleared right after.
void frmSprav::OpenRowProduct() {
    const std::int32_t product = CompositionItemId();
    if (product <= 0) {
        return;
    }
    const std::int32_t group =
        LookupValue(AppDatabase(),
                    QStringLiteral("select id_product_group from products where id=") +
                        QString::number(product) + QStringLiteral(";"),
                    QStringLiteral("id_product_group"))
            .toInt();
    // Set before OpenTableWindow so that the products window can find the group and the row while
    // it opens.
    RefreshOnReopen = true;
    LocateProductId = product;
    LocateProductGroupId = group;
    RefKind = ref_mode::Products;
    OpenTableWindow();
    RefKind = windowMode_;
    // Cleared so that a products window opened later in the usual way does not jump to this
    // product.
    LocateProductId = 0;
    LocateProductGroupId = 0;
    RefreshOnReopen = false;
}

// --- Closing ---

void frmSprav::closeEvent(QCloseEvent* event) {
    // The menus and dependent windows are dealt with first, while this window still exists.
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmSprav::Form_Unload() {
    // Set first: a row recount still waiting in the event loop sees it and leaves the status bar
    // alone.
    unloaded_ = true;
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), false);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), false);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), false);
    for (QWidget* window : LoadedWindows()) {
        // Windows are recognised by class name through Qt's meta-object system, so their headers
        // are not needed here. This window is left out because it is already closing.
        if (window != this && (window->inherits("frmSD1") || window->inherits("frmPFSch"))) {
            window->close();
        }
    }
}
