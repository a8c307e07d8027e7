#include "planmenu/tablet_widget.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "common/main_window_port.h"

// The grid's keys, double click and drag and drop, as the tablet's event filter receives them.

void TabletWidget::doubleClickHandling() {
    copyPending_ = false;
    hintBox_->hide();
    if (selectedCellIds().cardId != 0) {
        emit changeDishRequested();
    } else {
        emit addDishRequested();
    }
}

bool TabletWidget::keyHandling(int key, Qt::KeyboardModifiers modifiers) {
    const bool modified =
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (modified) {
        switch (key) {
        case Qt::Key_C:
            emit cutCopyRequested(true);
            return true;
        case Qt::Key_X:
            emit cutCopyRequested(false);
            return true;
        case Qt::Key_V:
            pasteDishToCell();
            return true;
        default:
            return false;  // the grid's own handling, arrows included
        }
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        doubleClickHandling();
        return true;
    case Qt::Key_Left:
        stepSelection(0, -1);
        return true;
    case Qt::Key_Right:
        stepSelection(0, 1);
        return true;
    case Qt::Key_Up:
        stepSelection(-1, 0);
        return true;
    case Qt::Key_Down:
        stepSelection(1, 0);
        return true;
    case Qt::Key_Insert:
        emit addDishRequested();
        return true;
    case Qt::Key_F9:
        emit cutCopyRequested(true);
        return true;
    case Qt::Key_Delete:
        emit deleteRequested();
        return true;
    case Qt::Key_Escape:
        if (copyPending_ || cutPending_) {
            copyPending_ = false;
            cutPending_ = false;
            fillPlanTablet(false, false);
            CurrentMainWindowPort().SetStatusText(
                QStringLiteral("Операция отменена пользователем"));
        }
        return true;
    default:
        return false;
    }
}

// Moves to the next shown row or column in the direction, over the hidden rows under every dish
// and the hidden column after every day, and handles it as a click.
void TabletWidget::stepSelection(int rowStep, int columnStep) {
    int row = grid_->currentRow();
    int column = grid_->currentColumn();
    do {
        row += rowStep;
        column += columnStep;
        if (row < 0 || column < 0 || row >= grid_->rowCount() ||
            column >= grid_->columnCount()) {
            return;
        }
    } while ((rowStep != 0 && grid_->isRowHidden(row)) ||
             (columnStep != 0 && grid_->isColumnHidden(column)));
    grid_->setCurrentCell(row, column);
    dragOnClick_ = false;
    clickHandling();
    dragOnClick_ = true;
}

void TabletWidget::dropHeldDish(int row, int column) {
    dragging_ = false;
    selectCell(row, column);
    const TabletCellIds target = selectedCellIds();
    if ((target.mealId != 0 || target.cardId != 0 || target.dayId != 0) &&
        target.planMenuId != held_.planMenuId) {
        moveHeldDish(false);
    }
}

bool TabletWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hintBox_ && event->type() == QEvent::MouseMove) {
        hintBox_->hide();
        return false;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return keyHandling(key->key(), key->modifiers());
    }
    if (watched != grid_->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        const int row = grid_->rowAt(position.y());
        const int column = grid_->columnAt(position.x());
        if (row < 0 || column < 0) {
            return true;
        }
        grid_->setCurrentCell(row, column);
        if (mouse->button() == Qt::RightButton) {
            hintBox_->hide();
            dragOnClick_ = false;
            clickHandling();
            dragOnClick_ = true;
            CurrentMainWindowPort().PopupMenu(QStringLiteral("keyAct"),
                                              mouse->globalPosition().toPoint());
        } else {
            dragOnClick_ = true;
            dragStart_ = position;
            clickHandling();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragging_) {
            return true;
        }
        const QPoint position = mouse->position().toPoint();
        const int row = grid_->rowAt(position.y());
        const int column = grid_->columnAt(position.x());
        const bool moved =
            (position - dragStart_).manhattanLength() >= QApplication::startDragDistance();
        dragging_ = false;
        if (moved && row >= 0 && column >= 0) {
            dropHeldDish(row, column);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        doubleClickHandling();
        return true;
    case QEvent::MouseMove:
        showHint(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
