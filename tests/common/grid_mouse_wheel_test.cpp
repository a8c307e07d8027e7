/*
 * Checks wheel scrolling in table grids after the hook is installed on their window. The fixture
 * shows two grids of 100 rows side by side; each test sets a top row, sends wheel events to a
 * grid's viewport and reads the scroll bar back. The scroll bar counts in rows, so its value is
 * the top row.
 */
#include "common/grid_mouse_wheel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

class GridMouseWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected rows below rest on 3 lines per notch, so the setting is fixed here.
        QApplication::setWheelScrollLines(3);
        grid_ = new QTableWidget(100, 3, &window_);
        other_ = new QTableWidget(100, 3, &window_);
        auto* layout = new QHBoxLayout(&window_);
        layout->addWidget(grid_);
        layout->addWidget(other_);
        window_.resize(600, 300);
        window_.show();
        HookGridMouseWheel(&window_);
    }

    void Wheel(QTableView* grid, int rotation, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF inside(10, 10);
        // A rotation of 120 is one notch; a positive one scrolls towards the first row.
        QWheelEvent event(inside, grid->viewport()->mapToGlobal(inside), QPoint(),
                          QPoint(0, rotation), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    int top(QTableView* grid) const { return grid->verticalScrollBar()->value(); }
    void setTop(QTableView* grid, int row) { grid->verticalScrollBar()->setValue(row); }

    QWidget window_;
    QTableWidget* grid_ = nullptr;
    QTableWidget* other_ = nullptr;
};

TEST_F(GridMouseWheelTest, ScrollsByLinesPerNotchAndTenfoldWithShift) {
    // The last top row depends on row height and window size, so it is read and not assumed.
    const int last = grid_->verticalScrollBar()->maximum();
    ASSERT_GT(last, 60);
    struct Case {
        int from;
        int rotation;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // One notch moves 3 rows, so 10 becomes 7 or 13; Shift makes it 30, so 40 becomes 70. Two
    // notches in one event move 6 rows even with Shift, and Shift together with Ctrl moves the
    // plain 3.
    const Case cases[] = {
        {10, 120, Qt::NoModifier, 7},
        {10, -120, Qt::NoModifier, 13},
        {40, -120, Qt::ShiftModifier, 70},
        {10, 120, Qt::ShiftModifier, 0},         // bounded by the first row
        {last - 1, -120, Qt::NoModifier, last},  // bounded by the last page
        {10, -240, Qt::ShiftModifier, 16},       // several notches: no tenfold
        {10, -120, Qt::ShiftModifier | Qt::ControlModifier, 13},
    };
    for (const Case& c : cases) {
        setTop(grid_, c.from);
        Wheel(grid_, c.rotation, c.modifiers);
        EXPECT_EQ(top(grid_), c.to) << c.from << " " << c.rotation;
    }
}

TEST_F(GridMouseWheelTest, GathersHighResolutionRotationUntilANotch) {
    setTop(grid_, 20);
    Wheel(grid_, -40);
    Wheel(grid_, -40);
    EXPECT_EQ(top(grid_), 20);
    // The third -40 completes -120, one notch, and moves 3 rows. The next -40 starts a new sum and
    // moves nothing.
    Wheel(grid_, -40);
    EXPECT_EQ(top(grid_), 23);
    Wheel(grid_, -40);
    EXPECT_EQ(top(grid_), 23);
}

TEST_F(GridMouseWheelTest, OnlyTheGridUnderTheWheelScrollsAndHookingTwiceDoesNotDouble) {
    // SetUp has already hooked this window. If the second call doubled the handling, the grid
    // would end at 16 and not 13.
    HookGridMouseWheel(&window_);
    setTop(grid_, 10);
    setTop(other_, 10);
    // Focus goes to the other grid, to show that the wheel's target decides and not the focus.
    grid_->setFocus();
    Wheel(other_, -120);
    EXPECT_EQ(top(other_), 13);
    EXPECT_EQ(top(grid_), 10);
}

}  // namespace
