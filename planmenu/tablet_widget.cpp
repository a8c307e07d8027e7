#include "planmenu/tablet_widget.h"

#include <QEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/main_window_port.h"

TabletWidget::TabletWidget(jet::Database& database, QWidget* parent)
    : QWidget(parent), database_(database) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("HF"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(true);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    layout->addWidget(grid_);

    statsList_ = new QTreeWidget;
    statsList_->setObjectName(QStringLiteral("ListHF"));
    statsList_->setRootIsDecorated(false);

    hintBox_ = new QPlainTextEdit(this);
    hintBox_->setObjectName(QStringLiteral("Text1"));
    hintBox_->setReadOnly(true);
    hintBox_->hide();
    model_ = TabletModel{};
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
void TabletWidget::setSectionWidth(int twips) { sectionTwips_ = twips; }

void TabletWidget::fillPlanTablet(bool selectEditedRow, bool keepSelection) {
    (void)selectEditedRow;
    copyPending_ = false;
    cutPending_ = false;
    emit pasteEnabledChanged(false);
    if (!keepSelection) {
        selRow_ = 2;
        selCol_ = 1;
    }
    model_ = BuildTabletModel(database_, menuTypeId_, eaterTypeId_);
    showModel();
    markedCell_ = {};
    clipboardCell_ = {};
    selectCell(selRow_, selCol_);
    emit findEnabledChanged(TabletCellIdsAt(model_, selRow_, selCol_).cardId >= 1);
}

void TabletWidget::rememberSelectedCell() {
    selRow_ = grid_->currentRow();
    selCol_ = grid_->currentColumn();
}

void TabletWidget::calcTabletStats() {}

void TabletWidget::markTabletCell(bool keepClipboardMark) { (void)keepClipboardMark; }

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
    clipboardCell_.row = -1;
    clipboardCell_.col = -1;
    emit pasteEnabledChanged(false);
}

void TabletWidget::beginPendingMark(bool copying) {
    (copying ? copyPending_ : cutPending_) = true;
    clipboardCell_ = markedCell_;
    emit pasteEnabledChanged(true);
}

void TabletWidget::pasteDishToCell() {}

QTableWidget* TabletWidget::grid() const { return grid_; }
QTreeWidget* TabletWidget::statsList() const { return statsList_; }
QPlainTextEdit* TabletWidget::hintBox() const { return hintBox_; }
const ListColumnLayout& TabletWidget::statsLayout() const { return statsLayout_; }
void TabletWidget::applyStatsColumnWidths() {}
const TabletModel& TabletWidget::model() const { return model_; }

bool TabletWidget::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

void TabletWidget::showModel() {
    grid_->clear();
    grid_->clearSpans();
    grid_->setRowCount(model_.rowCount);
    grid_->setColumnCount(model_.columnCount);
    for (int row = 0; row < model_.rowCount; ++row) {
        for (int column = 0; column < model_.columnCount; ++column) {
            const TabletCell& cell = model_.cell(row, column);
            if (!cell.text.isEmpty()) {
                grid_->setItem(row, column, new QTableWidgetItem(cell.text));
            }
        }
    }
}

void TabletWidget::selectCell(int row, int column) {
    if (row >= 0 && row < grid_->rowCount() && column >= 0 && column < grid_->columnCount()) {
        grid_->setCurrentCell(row, column);
    }
}

void TabletWidget::restoreMarkColours(const TabletCellMark& mark) { (void)mark; }
