/*
 * Shows the planned dishes as a grid, with a statistics list and an ingredient hint, and carries
 * out pastes and moves into the selected cell. A fill builds the model from the database, copies
 * it into the grid cell for cell, then restores the selection and recomputes the statistics, so
 * model and grid share the same row and column numbers. A click takes over the dish that a later
 * paste or move works with. While a cut or copy is pending, further clicks only move the
 * highlight. Colours saved with a mark belong to the grid's present items, so the marks must be
 * dropped whenever the items are replaced.
 */
#include "planmenu/tablet_widget.h"

#include <QFont>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/shared_state.h"
#include "planmenu/summary_list_view.h"
#include "planmenu/tablet_edit.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_hint.h"
#include "planmenu/tablet_stats.h"

namespace {

// Uses the horizontal DPI for heights as well as widths.
int Pixels(const QWidget* widget, double twips) {
    return TwipsToPixels(twips, widget->logicalDpiX());
}

void SetMenuItems(const QStringList& names, bool enabled) {
    for (const QString& name : names) {
        CurrentMainWindowPort().SetMenuItemEnabled(name, enabled);
    }
}

}  // namespace

TabletWidget::TabletWidget(jet::Database& database, QWidget* parent)
    : QWidget(parent), database_(database) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("HF"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(true);
    grid_->setMouseTracking(true);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // Qt delivers mouse events to the viewport and key events to the table itself, so the filter
    // has to sit on both. Mouse tracking makes moves arrive without a pressed button.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->viewport()->setMouseTracking(true);
    layout->addWidget(grid_);

    // Created without a parent, unlike the other two views, because it is placed in the window's
    // panel and not in this layout; the destructor deals with the case where it never got a
    // parent.
    statsList_ = new QTreeWidget;
    statsList_->setObjectName(QStringLiteral("ListHF"));
    statsList_->setRootIsDecorated(false);

    hintBox_ = new QPlainTextEdit(this);
    hintBox_->setObjectName(QStringLiteral("Text1"));
    hintBox_->setReadOnly(true);
    hintBox_->setMouseTracking(true);
    hintBox_->installEventFilter(this);
    hintBox_->hide();

    // Until the first fill the model is one empty cell. In showModel a height of -1 neither hides
    // the row nor sets its height.
    model_.rowHeights = {-1};
    model_.columnWidths = {kTabletFixedColumnTwips};
    model_.cells = {{TabletCell{}}};
}

TabletWidget::~TabletWidget() {
    // The window may have taken the statistics list into its panel; it is ours to delete only
    // while nobody else holds it.
    if (statsList_->parent() == nullptr) {
        delete statsList_;
    }
}

void TabletWidget::setMenuTypeId(std::int32_t menuTypeId) { menuTypeId_ = menuTypeId; }
void TabletWidget::setEaterTypeId(std::int32_t eaterTypeId) { eaterTypeId_ = eaterTypeId; }
void TabletWidget::setCostShown(bool shown) { costShown_ = shown; }
void TabletWidget::setVitaminsShown(bool shown) { vitaminsShown_ = shown; }
void TabletWidget::setRepeatCheck(bool on) { repeatCheck_ = on; }

// Takes effect at once, without a refill, because the width touches only the grid's columns.
void TabletWidget::setSectionWidth(int twips) {
    sectionTwips_ = twips;
    applySectionWidths();
}

// Ends any pending cut or copy, since the cells it refers to are about to be replaced. The order
// matters: the model must exist before the edited row is looked up, and the grid must be filled
// before a cell can be selected, and the statistics read that selection.
void TabletWidget::fillPlanTablet(bool selectEditedRow, bool keepSelection) {
    setPasteOffered(false);
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет заполнение планшета."));
    copyPending_ = false;
    cutPending_ = false;
    if (!keepSelection) {
        selRow_ = 2;
        selCol_ = 1;
    }
    CurrentMenuTypeId = menuTypeId_;
    hintBox_->hide();
    model_ = BuildTabletModel(database_, menuTypeId_, eaterTypeId_);
    if (selectEditedRow) {
        const auto [row, column] = model_.findPlanMenuRow(editedRowId_);
        // A negative row means the edited row is not in this model; the position chosen above then
        // stands, for example row 2, column 1 when keepSelection is false.
        if (row >= 0) {
            selRow_ = row;
            selCol_ = column;
        }
    }
    grid_->setUpdatesEnabled(false);
    showModel();
    // The marks hold colours of items that showModel has just deleted. They must be cleared before
    // calcTabletStats, whose call to markTabletCell would otherwise paint those old colours onto
    // the new items.
    markedCell_ = {};
    clipboardCell_ = {};
    selectCell(selRow_, selCol_);
    calcTabletStats();
    applySectionWidths();
    grid_->setUpdatesEnabled(true);
    grid_->setFocus();
    const bool hasDish = TabletCellIdsAt(model_, selRow_, selCol_).cardId >= 1;
    emit findEnabledChanged(hasDish);
    SetMenuItems({QStringLiteral("mnuDS0"), QStringLiteral("mnuOpenPM")}, hasDish);
    scrollToSelection();
}

// With no current cell both values become -1, which selectCell ignores.
void TabletWidget::rememberSelectedCell() {
    selRow_ = grid_->currentRow();
    selCol_ = grid_->currentColumn();
}

// Moves the highlight to the selected cell first, which also gives a clipboard cell its own
// colours back; callers that must keep that mark use markTabletCell(true) instead. The request's
// date keeps its default, the current day.
void TabletWidget::calcTabletStats() {
    markTabletCell(false);
    TabletStatsRequest request;
    request.menuTypeId = menuTypeId_;
    request.eaterTypeId = eaterTypeId_;
    request.cell = selectedCellIds();
    request.costShown = costShown_;
    request.vitaminsShown = vitaminsShown_;
    fillStatsList(CalcTabletStats(database_, request));
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Готово."));
}

void TabletWidget::fillStatsList(const TabletStats& stats) {
    // Kept so that the columns can be resized later without computing the statistics again.
    statsLayout_ = stats.layout;
    ShowIndicatorList(statsList_, stats.layout, stats.rows);
    applyStatsColumnWidths();
}

void TabletWidget::applyStatsColumnWidths() {
    SizeIndicatorListColumns(statsList_, statsLayout_);
}

// Gives old marks their colours back, then saves the selected cell's colours and highlights it.
// Restoring has to come first: marking the same cell twice would otherwise save the highlight as
// the cell's own colours.
void TabletWidget::markTabletCell(bool keepClipboardMark) {
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    if (keepClipboardMark) {
        // Right after a copy at (2,1) both marks are that cell, so clicking (2,4) leaves it
        // highlighted. A further click on (2,7) finds the marked cell (2,4) different from the
        // clipboard cell and restores it.
        if (clipboardCell_.row != markedCell_.row || clipboardCell_.col != markedCell_.col) {
            restoreMarkColours(markedCell_);
        }
    } else {
        if (markedCell_.row != -1) {
            restoreMarkColours(markedCell_);
        }
        // Restored after the marked cell on purpose: if the clipboard cell was clicked again while
        // pending, markedCell_ has saved the highlight for it, and only clipboardCell_ still holds
        // its own colours.
        if (clipboardCell_.row != -1) {
            restoreMarkColours(clipboardCell_);
        }
    }
    if (row < 0 || column < 0) {
        return;
    }
    QTableWidgetItem* item = grid_->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(row, column, item);
    }
    markedCell_.row = row;
    markedCell_.col = column;
    // An unset brush still reports a colour, black, so "no colour of its own" is stored as an
    // invalid QColor, which restoreMarkColours turns back into an empty brush.
    markedCell_.backColor = item->background().style() == Qt::NoBrush
                                ? QColor()
                                : item->background().color();
    markedCell_.foreColor = item->foreground().style() == Qt::NoBrush
                                ? QColor()
                                : item->foreground().color();
    markedCell_.flag = 0;
    item->setBackground(palette().color(QPalette::Highlight));
    item->setForeground(QColor(255, 255, 255));
}

void TabletWidget::restoreMarkColours(const TabletCellMark& mark) {
    QTableWidgetItem* item = grid_->item(mark.row, mark.col);
    if (item == nullptr) {
        return;
    }
    item->setBackground(mark.backColor.isValid() ? QBrush(mark.backColor) : QBrush());
    item->setForeground(mark.foreColor.isValid() ? QBrush(mark.foreColor) : QBrush());
}

TabletCellIds TabletWidget::selectedCellIds() const {
    return TabletCellIdsAt(model_, grid_->currentRow(), grid_->currentColumn());
}

QString TabletWidget::selectedCellText() const {
    const QTableWidgetItem* item = grid_->item(grid_->currentRow(), grid_->currentColumn());
    return item != nullptr ? item->text() : QString();
}

bool TabletWidget::copyPending() const { return copyPending_; }
bool TabletWidget::cutPending() const { return cutPending_; }

void TabletWidget::cancelPendingMark() {
    copyPending_ = false;
    cutPending_ = false;
    // Needs clipboardCell_ still set in order to restore its colours, so the position is forgotten
    // only afterwards.
    markTabletCell(false);
    clipboardCell_.row = -1;
    clipboardCell_.col = -1;
    setPasteOffered(false);
}

void TabletWidget::showSavedRow(std::int32_t rowId) {
    editedRowId_ = rowId;
    fillPlanTablet(true, false);
}

void TabletWidget::beginPendingMark(bool copying) {
    held_ = selectedCellIds();
    editedRowId_ = held_.planMenuId;
    (copying ? copyPending_ : cutPending_) = true;
    // Copies the saved mark instead of reading the item, which already shows the highlight. The
    // selected cell must therefore have been marked beforehand, as a click or a fill does.
    clipboardCell_ = markedCell_;
    setPasteOffered(true);
}

void TabletWidget::setPasteOffered(bool offered) {
    CurrentMainWindowPort().SetMenuItemEnabled(QStringLiteral("mnuPastePM"), offered);
    emit pasteEnabledChanged(offered);
}

// A locked tablet or an empty held cell ends the call with the pending cut or copy left in place.
// A copy is written here and followed by a refill; a cut is handed to moveHeldDish, which does its
// own refill.
void TabletWidget::pasteDishToCell() {
    if (PlanMenuEditLocked()) {
        emit editLockMessageRequested();
        return;
    }
    const TabletCellIds target = selectedCellIds();
    if (held_.dayId == 0 && held_.mealId == 0 && held_.cardId == 0) {
        ui::MsgBox(QStringLiteral("Невозможно выполнить операцию. Выберите ячейку с блюдом, "
                                  "приемом пищи или плановым днем."),
                   ui::Icon::Information);
        return;
    }
    // The pasted rows belong to the shown menu type, whatever another window set meanwhile.
    RowMenuTypeId = menuTypeId_;
    const TabletEditContext context{menuTypeId_, repeatCheck_};
    if (copyPending_) {
        const TabletEditResult result = PasteCopiedCell(database_, context, held_, target);
        copyPending_ = false;
        if (result.outcome == TabletEditOutcome::Refused) {
            selectCell(clipboardCell_.row, clipboardCell_.col);
            markTabletCell(false);
            clipboardCell_.row = -1;
            clipboardCell_.col = -1;
            fillPlanTablet(true, false);
            return;
        }
        // A non-zero id becomes the edited row, so the refill below selects it; with 0 the row
        // held before stays the edited one.
        if (result.selectRowId != 0) {
            held_.planMenuId = result.selectRowId;
            editedRowId_ = result.selectRowId;
        }
    } else if (cutPending_) {
        // A cut-and-paste is a move; it ends the cut whatever its outcome.
        moveHeldDish(true);
        // moveHeldDish has by now forgotten the clipboard cell and refilled the grid, so the steps
        // after the branches are not needed.
        cutPending_ = false;
        return;
    }
    clipboardCell_.row = -1;
    clipboardCell_.col = -1;
    fillPlanTablet(true, false);
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Готово."));
}

// With keepHeldRow a refusal returns to the clipboard cell, ends the cut and refills; without it
// the selection returns to the marked cell and the grid is not rebuilt.
void TabletWidget::moveHeldDish(bool keepHeldRow) {
    const TabletCellIds target = selectedCellIds();
    const TabletEditResult result =
        MoveHeldDish(database_, TabletEditContext{menuTypeId_, repeatCheck_}, held_, target,
                     keepHeldRow);
    if (result.outcome == TabletEditOutcome::Refused) {
        // Back to the held dish, as it was before the attempt.
        const TabletCellMark& back = keepHeldRow ? clipboardCell_ : markedCell_;
        const int row = back.row;
        const int column = back.col;
        if (row != -1 && column != -1) {
            selectCell(row, column);
        }
        markTabletCell(false);
        if (keepHeldRow) {
            clipboardCell_.row = -1;
            clipboardCell_.col = -1;
            cutPending_ = false;
            fillPlanTablet(true, false);
        }
        return;
    }
    if (result.selectRowId != 0) {
        held_.planMenuId = result.selectRowId;
        editedRowId_ = result.selectRowId;
    }
    clipboardCell_.row = -1;
    clipboardCell_.col = -1;
    // Also after a failure: the tablet shows the rows as they now are.
    fillPlanTablet(true, false);
    if (result.outcome == TabletEditOutcome::Written) {
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Готово."));
    }
}

QTableWidget* TabletWidget::grid() const { return grid_; }
QTreeWidget* TabletWidget::statsList() const { return statsList_; }
QPlainTextEdit* TabletWidget::hintBox() const { return hintBox_; }
const ListColumnLayout& TabletWidget::statsLayout() const { return statsLayout_; }
const TabletModel& TabletWidget::model() const { return model_; }
const TabletCellIds& TabletWidget::heldCell() const { return held_; }

void TabletWidget::clickHandling() {
    emit cellClickStarted();
    if (menuTypeId_ == 0) {
        return;
    }
    // The held ids must survive until the paste, so choosing a target only moves the highlight.
    // calcTabletStats is skipped because it would take the mark off the clipboard cell.
    if (copyPending_ || cutPending_) {
        markTabletCell(true);
        return;
    }
    CurrentMenuTypeId = menuTypeId_;
    calcTabletStats();
    hintBox_->hide();
    // Statistics stay available under the lock, but no dish is taken over and no drag starts.
    if (PlanMenuEditLocked()) {
        return;
    }
    const TabletCellIds ids = selectedCellIds();
    if (ids.cardId < 1) {
        emit dishCommandsChanged(false);
        SetMenuItems({QStringLiteral("mnuDS0"), QStringLiteral("mnuOpenPM"),
                      QStringLiteral("mnuCutPM"), QStringLiteral("mnuPastePM")},
                     false);
        emit pasteEnabledChanged(false);
        return;
    }
    // Reached only with nothing pending, editing unlocked and a dish in the cell.
    if (dragOnClick_) {
        dragging_ = true;
    }
    held_ = ids;
    editedRowId_ = ids.planMenuId;
    emit dishCommandsChanged(true);
    SetMenuItems({QStringLiteral("mnuDS0"), QStringLiteral("mnuOpenPM"),
                  QStringLiteral("mnuCutPM")},
                 true);
}

// Takes a position in viewport coordinates. The hint is hidden unless both this cell and the one
// to its right have a key.
void TabletWidget::showHint(const QPoint& position) {
    const int row = grid_->rowAt(position.y());
    const int column = grid_->columnAt(position.x());
    if (model_.cellKey(row, column).isEmpty() || model_.cellKey(row, column + 1).isEmpty()) {
        hintBox_->hide();
        return;
    }
    const std::int32_t cardId = TabletCellIdsAt(model_, row, column).cardId;
    const IngredientHint hint = DishIngredientHint(database_, cardId, eaterTypeId_);
    hintBox_->setPlainText(hint.text);
    const QPoint topLeft =
        grid_->viewport()->mapTo(this, position) + QPoint(Pixels(this, 350), Pixels(this, 350));
    // The height grows with the text: 4 lines give 4 * 275 = 1100 twips, about 73 pixels at 96
    // DPI.
    hintBox_->setGeometry(topLeft.x(), topLeft.y(), Pixels(this, 2600),
                          Pixels(this, 275 * hint.lines));
    hintBox_->show();
    hintBox_->raise();
}

void TabletWidget::showModel() {
    grid_->clear();
    // QTableWidget::clear removes the items but not the spans, so spans of the previous fill would
    // otherwise remain.
    grid_->clearSpans();
    grid_->setRowCount(model_.rowCount);
    grid_->setColumnCount(model_.columnCount);
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int row = 0; row < model_.rowCount; ++row) {
        for (int column = 0; column < model_.columnCount; ++column) {
            const TabletCell& cell = model_.cell(row, column);
            auto* item = new QTableWidgetItem(cell.text);
            if (cell.face != TabletCellFace::Plain) {
                item->setBackground(buttonFace);
            }
            if (cell.red) {
                item->setForeground(QColor(255, 0, 0));
            }
            if (cell.bold) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            item->setTextAlignment(cell.centred ? Qt::AlignCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
            grid_->setItem(row, column, item);
            // A span that would run past the last column is not set: with 13 columns, a span of 3
            // fits at column 10 (10 + 3 = 13) but not at column 11.
            if (cell.columnSpan > 1 && column + cell.columnSpan <= model_.columnCount) {
                grid_->setSpan(row, column, 1, cell.columnSpan);
            }
        }
        const int height = model_.rowHeights[row];
        // Set for visible rows too, because a row hidden by an earlier fill stays hidden until it
        // is shown again.
        grid_->setRowHidden(row, height == 0);
        if (height > 0) {
            grid_->setRowHeight(row, Pixels(grid_, height));
        }
    }
    applySectionWidths();
}

// Column 0 is fixed and the rest come in threes; the first of each three (columns 1, 4, 7 and so
// on) takes the user's width, the others the model's. A width of 0 hides the column. Both counts
// bound the loop because the width can be set before the first fill, when the grid has no columns.
void TabletWidget::applySectionWidths() {
    for (int column = 0; column < model_.columnCount && column < grid_->columnCount(); ++column) {
        int twips = model_.columnWidths[column];
        if (column > 0 && (column - 1) % 3 == 0) {
            twips = sectionTwips_;
        }
        grid_->setColumnHidden(column, twips == 0);
        if (twips > 0) {
            grid_->setColumnWidth(column, Pixels(grid_, twips));
        }
    }
}

// Ignores positions outside the grid, such as the -1 of an unset mark or a remembered cell beyond
// a smaller grid, and leaves the selection as it is.
void TabletWidget::selectCell(int row, int column) {
    if (row >= 0 && row < grid_->rowCount() && column >= 0 && column < grid_->columnCount()) {
        grid_->setCurrentCell(row, column);
    }
}

void TabletWidget::scrollToSelection() {
    if (QTableWidgetItem* item = grid_->item(grid_->currentRow(), grid_->currentColumn())) {
        grid_->scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}
