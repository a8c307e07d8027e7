// The menu-requirement window's refresh, balances, selectors, shortage list and cell panel.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>
#include <utility>

#include "common/app_database.h"
#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/unpriced_note.h"
#include "platform/flexgrid/flex_grid_view.h"
#include "platform/settings/settings.h"
#include "requirement/balance_refresh.h"
#include "requirement/frm_hpos.h"
#include "requirement/requirement_cell_panel.h"
#include "requirement/requirement_cost.h"
#include "requirement/requirement_window_values.h"
#include "requirement/shortage_list.h"

namespace {

// Cm2_Click needs the name because SelectListProduct searches the list by name, while the product
// to focus on is held by its id.
QString ProductName(jet::Database& database, std::int32_t productId) {
    return LookupValue(database, QStringLiteral("select pname from products where id=?"),
                       {jet::Value(productId)}, QStringLiteral("pname"))
        .toString();
}

}  // namespace

// The balances are recalculated before Cm2_Click, which refills the shortage list and redraws the
// grid. A failed recalculation does not stop that redraw.
void frmHPos::Form_Activate() {
    if (ProductReplaced) {
        Mark();
    }
    HandOverIds();
    // Every window counts by its own store and excluded expense.
    const RequirementOutcome outcome = RefreshRequirementBalances(
        AppDatabase(), {ownCopyId_, ownDayMenuId_, OwnStoreId(), ownExcludedExpenseId_});
    if (!outcome.done()) {
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Остатки не рассчитаны: ") +
                                              outcome.failure);
    }
    Cm2_Click();
}

// Rebuilds the grid, panel and sum for the current selectors. The old grid is cleared and hidden
// first, so leaving early or failing never leaves stale figures on show.
void frmHPos::ref() {
    grid_.Clear();
    grid_.SetFixedRows(1);
    grid_.SetFixedCols(1);
    hf1_->hide();
    // A combo box without a choice has index -1. The return comes before listRefilling_ is raised,
    // so there is no flag to lower here.
    if (cm2_->currentIndex() < 0 || cmdS_->currentIndex() < 0) {
        return;
    }
    // While this is set, List1_Click updates the panel but does not call ref, so showing or
    // focusing the list below cannot start a nested refresh.
    listRefilling_ = true;
    jet::Database& database = AppDatabase();
    const jet::Value menuType = LookupValue(
        database, QStringLiteral("select id_type_menu from day_menu where id=?"),
        {jet::Value(ownDayMenuId_)}, QStringLiteral("id_type_menu"));
    const jet::Value status =
        LookupValue(database, QStringLiteral("select status from type_menu where id=?"),
                    {menuType.isNull() ? jet::Value(0) : menuType}, QStringLiteral("status"));
    // Without a status, MenuTypeStatus keeps the value it already had, and that value goes into
    // the grid request as the grouping kind.
    if (!status.isNull() && !status.toString().isEmpty()) {
        MenuTypeStatus = status.toInt();
    }

    // The two loops below reset Group, Dish, EaterType, Needed and Eaters in either case, so of
    // what ShowCellInformation writes only Product, Balance and Output remain.
    if (!list1_->isHidden()) {
        ShowCellInformation();
    } else {
        PanelValue(PanelLine::Product)->setText(QStringLiteral("-"));
        PanelValue(PanelLine::Balance)->setText(QStringLiteral("0"));
    }
    for (PanelLine line : {PanelLine::Group, PanelLine::Dish, PanelLine::EaterType}) {
        PanelValue(line)->setText(QStringLiteral("-"));
    }
    for (PanelLine line : {PanelLine::Needed, PanelLine::Eaters}) {
        PanelValue(line)->setText(QStringLiteral("0"));
    }

    RequirementGridRequest request;
    request.copyId = ownCopyId_;
    request.groupingKind = MenuTypeStatus;
    request.quantity = QuantityShownByIndex(cmPar_->currentIndex());
    request.allDishes = check1_->isChecked();
    request.productName = selectedProductName_;
    if (const QTreeWidgetItem* item = list1_->currentItem()) {
        request.listProductName = item->text(1);
    }
    request.eaterTypeId = cm1_->currentData().toInt();
    request.eaterTypeText = cm1_->currentText();
    request.focusProductId = focusProductId_;
    RequirementGridView view;
    const int chosenView = cm1_->currentIndex();
    try {
        if (chosenView == kPerCategoryView) {
            view = FillGridPerCategory(database, grid_, request);
        } else if (chosenView == kTotalView) {
            view = FillGridTotal(database, grid_, request);
        } else {
            // Any index other than the two fixed views means a single category, named by the
            // eaterTypeId and eaterTypeText of the request.
            view = FillGridCategory(database, grid_, request);
        }
    } catch (const jet::Error&) {
        // A grid filled in part is not shown as if complete: it stays hidden and empty, and
        // the failure goes on to be told.
        grid_.Clear();
        // Lowered before the error goes on, otherwise later clicks in the list would no longer
        // redraw the grid.
        listRefilling_ = false;
        throw;
    }
    // The focus product is used up by this view only. With focusProductId_ 17, Cm2_Click selects
    // that product and this refresh receives 17; once it is 0, the next Cm2_Click goes back to the
    // list's own choice. In the other views the id stays set.
    if (chosenView == kPerCategoryView) {
        focusProductId_ = 0;
        if (!view.followedProductName.isEmpty()) {
            selectedProductName_ = view.followedProductName;
        }
    } else if (chosenView == kTotalView) {
        command2_->setEnabled(false);
    }
    // ids_ must always come from the same fill as grid_, because ShowCellInformation passes the
    // two together to explain a cell.
    ids_ = view.ids;
    frame1_->setVisible(view.controls.panelShown);
    list1_->setVisible(view.controls.listShown);
    cm2_->setVisible(view.controls.storeControlsShown);
    cmdS_->setVisible(view.controls.storeControlsShown);
    check1_->setVisible(view.controls.allDishesShown);
    label6_->setText(view.controls.groupCaption);
    // isHidden reads the flag that setVisible has just set, so this check has to follow the
    // visibility changes.
    if (cm1_->currentText() != u"Все довольствующиеся" && !list1_->isHidden()) {
        list1_->setFocus();
    }

    // Columns and layout are settled while hf1_ is still hidden, so it appears only once the grid
    // is handed over.
    ArrangeGridColumns(grid_, extraWidth_);
    Form_Resize();
    hf1_->SetGrid(grid_);
    hf1_->show();

    const RequirementCost sum =
        CalcRequirementSum(database, ownDayMenuId_, ownCopyId_, OwnStoreId());
    summText_->setToolTip(RequirementSumTip(sum.basis, sum.unpriced));
    // Tests whether a sum exists, not its size: a sum of 0 is shown as money, and only a missing
    // one leads to the failure text.
    if (sum.value) {
        summText_->setText(MoneyText(*sum.value));
        // A sum that leaves products out says so where the user looks after a refresh.
        CurrentMainWindowPort().SetStatusText(sum.unpriced.isEmpty() ? QStringLiteral("Готово")
                                                                     : UnpricedNote(sum.unpriced));
    } else {
        summText_->clear();
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("Сумма меню-требования не рассчитана: ") + sum.failure);
    }
    listRefilling_ = false;
}

void frmHPos::Cm1_Click() { Cm2_Click(); }

// Refills the list, settles which product is selected, then redraws. The product is chosen after
// the refill because clearing the list drops its current item.
void frmHPos::Cm2_Click() {
    listRefilling_ = true;
    // Has to run before FillShortageList, which hides the list. While the list is hidden, the last
    // filter taken stays in force.
    if (!list1_->isHidden() && cm2_->currentIndex() >= 0) {
        shortageFilter_ = cm2_->currentData().toInt();
    }
    FillShortageList();
    listRefilling_ = false;
    QString focusName;
    if (focusProductId_ != 0) {
        focusName = ProductName(AppDatabase(), focusProductId_);
    } else {
        // If the list has no current item, List1_Click keeps the remembered product, so the same
        // name can be found again among the new entries. The flag is already down, so this call
        // also runs ref.
        List1_Click();
        focusName = selectedProductName_;
    }
    SelectListProduct(focusName);
    ref();
}

// Goes through the whole activation and not just ref, so the balances are counted again as well.
void frmHPos::CmdS_Click() { Form_Activate(); }

// cmPar_ only decides which quantity the grid shows, so the shortage list is not refilled.
void frmHPos::CmPar_Click() { ref(); }

void frmHPos::Check1_Click() {
    // The setting only stores the choice; ref reads the check box itself.
    settings::WriteSetting(settings::kUserSection, QStringLiteral("bludo_prod"),
                           check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ref();
}

// Without a current item the previously chosen name and id stay as they are. The panel is updated
// even during a refill; only the redraw is held back.
void frmHPos::List1_Click() {
    if (const QTreeWidgetItem* item = list1_->currentItem()) {
        selectedProductName_ = item->text(1);
        selectedProductId_ = item->data(1, Qt::UserRole).toInt();
    }
    ShowCellInformation();
    if (!listRefilling_) {
        ref();
    }
}

// Leaves the list hidden whatever happens; ref shows it again if the view asks for it. After a
// database error it stays empty and the error is only logged.
void frmHPos::FillShortageList() {
    const QSignalBlocker blocker(list1_);
    list1_->hide();
    list1_->clear();
    std::vector<ShortageEntry> entries;
    jet::Database& database = AppDatabase();
    try {
        entries = ShortageList(database, {ownCopyId_, ownDayMenuId_, OwnStoreId()},
                               ShortageFilterOf(shortageFilter_), StoreAccountingOn(database));
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return;
    }
    for (const ShortageEntry& entry : entries) {
        // Passing list1_ as parent appends the item and gives the list ownership, so clear()
        // deletes it. Column 1 carries both the name and, under UserRole, the product id that
        // List1_Click reads back.
        auto* item = new QTreeWidgetItem(list1_);
        item->setText(1, entry.name);
        item->setData(1, Qt::UserRole, entry.productId);
        if (entry.colour == ShortageColour::Red) {
            item->setForeground(1, QColor(255, 0, 0));
        } else if (entry.colour == ShortageColour::Magenta) {
            item->setForeground(1, QColor(255, 0, 255));
        }
    }
}

// Takes the first exact match and leaves the current item alone if there is none. Signals are
// blocked, so selecting here does not set off the list's handlers.
void frmHPos::SelectListProduct(const QString& name) {
    const QSignalBlocker blocker(list1_);
    for (int i = 0; i < list1_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list1_->topLevelItem(i);
        if (item->text(1) == name) {
            list1_->setCurrentItem(item);
            return;
        }
    }
}

// Collects the selectors, cell position and product choice into one request and writes the answer
// to the panel. Database errors end here, so callers such as ref carry on.
void frmHPos::ShowCellInformation() {
    CellPanelRequest request;
    const int chosenView = cm1_->currentIndex();
    request.view = chosenView == kTotalView          ? RequirementView::Total
                   : chosenView == kPerCategoryView ? RequirementView::PerCategory
                                                     : RequirementView::Category;
    request.viewText = cm1_->currentText();
    request.eaterTypeId = cm1_->currentData().toInt();
    request.groupingKind = MenuTypeStatus;
    request.copyId = ownCopyId_;
    request.dayMenuId = ownDayMenuId_;
    request.storeId = OwnStoreId();
    request.row = request.currentRow = hf1_->Row();
    request.col = request.currentCol = hf1_->Col();
    request.listEmpty = list1_->topLevelItemCount() == 0;
    request.chosenProduct = {selectedProductId_, selectedProductName_};
    if (const QTreeWidgetItem* item = list1_->currentItem()) {
        request.listSelection = {item->data(1, Qt::UserRole).toInt(), item->text(1)};
    }
    CellPanelTexts panel;
    try {
        panel = CellInformation(AppDatabase(), grid_, ids_, request);
    } catch (const jet::Error& error) {
        // The panel only describes the cell: the window stays usable, and the balance shows
        // no figure, the status bar saying why.
        LogSkippedError(error);
        PanelValue(PanelLine::Balance)->clear();
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Остатки не рассчитаны: ") +
                                              error.description());
        return;
    }
    // The pointers refer to members of panel, which outlives the loop.
    const std::pair<PanelLine, const std::optional<QString>*> lines[] = {
        {PanelLine::Product, &panel.product},     {PanelLine::Group, &panel.group},
        {PanelLine::Dish, &panel.dish},           {PanelLine::Output, &panel.output},
        {PanelLine::EaterType, &panel.eaterType}, {PanelLine::Eaters, &panel.eaters},
        {PanelLine::Balance, &panel.balance},     {PanelLine::Needed, &panel.needed}};
    for (const auto& [line, text] : lines) {
        // A missing text leaves the label as it was, whereas an empty one clears it. The replace
        // button below follows the same rule.
        if (*text) {
            PanelValue(line)->setText(**text);
        }
    }
    if (panel.replaceEnabled) {
        command2_->setEnabled(*panel.replaceEnabled);
    }
}
