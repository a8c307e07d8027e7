#include "common/grid_mouse_wheel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <cstdlib>

namespace {

constexpr int kNotch = 120;  // wheel rotation of one notch, in eighths of a degree
constexpr int kShiftFactor = 10;

// Watches the viewport and the vertical scroll bar of one grid, which receive the wheel events
// over the grid.
class GridWheelScroller : public QObject {
public:
    explicit GridWheelScroller(QTableView* grid) : QObject(grid), grid_(grid) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        int rotation = wheel->angleDelta().y();
        // Some desktops turn a wheel with Shift held into a sideways one.
        if (rotation == 0 && (wheel->modifiers() & Qt::ShiftModifier)) {
            rotation = wheel->angleDelta().x();
        }
        if (rotation == 0) {
            return false;  // sideways scrolling stays the grid's own
        }
        const int total = rotation + remainder_;
        const bool singleNotchWithShift = std::abs(rotation) == kNotch &&
                                          wheel->modifiers() == Qt::ShiftModifier &&
                                          wheel->buttons() == Qt::NoButton;
        const int factor = singleNotchWithShift ? kShiftFactor : 1;
        // Away from the user (positive) scrolls the view up.
        ScrollRows(factor * (total / -kNotch) * QApplication::wheelScrollLines());
        remainder_ = total % kNotch;
        return true;
    }

private:
    // Moves the top row; the scroll bar keeps it between the first row and the last page.
    void ScrollRows(int rows) {
        if (rows == 0) {
            return;
        }
        QScrollBar* bar = grid_->verticalScrollBar();
        const int step = grid_->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? 1
                             : grid_->verticalHeader()->defaultSectionSize();
        bar->setValue(bar->value() + rows * step);
    }

    QTableView* grid_;
    int remainder_ = 0;  // rotation not yet turned into rows
};

}  // namespace

void HookGridMouseWheel(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    static const char* const kHooked = "gridWheelHooked";
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (grid->property(kHooked).toBool()) {
            continue;
        }
        grid->setProperty(kHooked, true);
        // The grid's own scroll bar takes the wheel over it just as the rows do.
        auto* scroller = new GridWheelScroller(grid);
        grid->viewport()->installEventFilter(scroller);
        grid->verticalScrollBar()->installEventFilter(scroller);
    }
}
