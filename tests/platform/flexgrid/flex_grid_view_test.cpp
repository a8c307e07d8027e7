/*
 * Checks a grid view against the grid it is given: spans, hidden and scaled rows and columns, cell
 * formats, reported mouse and key events, and fixed parts during scrolling. The fixture fills a
 * small grid, hands it to a shown view and connects the view's signals to lambdas that append to
 * one list. Tests then query the view and its model directly, or send input and compare that list
 * in order. The scrolling test builds its own larger grid, since the fixture's is too small to
 * need it.
 */
#include "platform/flexgrid/flex_grid_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "tests/support/key_click.h"

namespace flexgrid {
namespace {

// The key is filled in for arrow events and is 0 for the others. The defaulted comparison covers
// all four fields, so a whole recorded sequence can be checked at once.
struct Event {
    QString kind;
    int key;
    int row;
    int col;
    bool operator==(const Event&) const = default;
};

class FlexGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid_.SetRows(5);
        grid_.SetCols(4);
        grid_.SetFixedRows(1);
        grid_.SetFixedCols(1);
        for (int r = 1; r < 5; ++r) {
            // Equal neighbours in column 0 give two runs to merge, rows 1-2 and rows 3-4.
            grid_.SetText(r, 0, r < 3 ? "Мука" : "Соль");
            grid_.SetText(r, 2, QString::number(r));
            grid_.SetRowHeight(r, 500);
        }
        grid_.SetText(1, 1, "Обед");
        // Replaces the "1" written by the loop, so that (1, 1) and (1, 2) hold equal text and row
        // 1 has something to merge.
        grid_.SetText(1, 2, "Обед");
        grid_.SetMergeRow(1, true);
        grid_.SetMergeCol(0, true);
        // A zero size hides the row. Row 3 is chosen because it starts the second merged run, so
        // that span has to cope with a hidden first row.
        grid_.SetRowHeight(3, 0);
        grid_.SetColWidth(0, 1500);
        grid_.SetColWidth(3, 0);
        grid_.SetFontSize(2, 2, 12);
        grid_.SetBold(2, 2, true);
        grid_.SetAlignment(1, 1, CellAlignment::Center);
        view_.resize(400, 300);
        view_.SetGrid(grid_);
        view_.show();
        // Lets the pending show and layout events run before a test asks for cell rectangles.
        QApplication::processEvents();
        QObject::connect(&view_, &FlexGridView::CellClicked, [this](int r, int c) {
            events_.push_back({"click", 0, r, c});
        });
        QObject::connect(&view_, &FlexGridView::CellDoubleClicked, [this](int r, int c) {
            events_.push_back({"double", 0, r, c});
        });
        QObject::connect(&view_, &FlexGridView::EnterPressed, [this](int r, int c) {
            events_.push_back({"enter", 0, r, c});
        });
        QObject::connect(&view_, &FlexGridView::ArrowKeyPressed, [this](int key, int r, int c) {
            events_.push_back({"arrow", key, r, c});
        });
    }

    void Mouse(QEvent::Type type, int row, int col) {
        // The rectangle is in viewport coordinates, which is why the event goes to the viewport
        // and not to the view. The cell must be in a shown row and column to have a usable centre.
        const QPoint at = view_.visualRect(view_.model()->index(row, col)).center();
        QMouseEvent event(type, at, view_.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view_.viewport(), &event);
    }

    FlexGrid grid_;
    FlexGridView view_;
    std::vector<Event> events_;
};

TEST_F(FlexGridViewTest, ShowsSpansHiddenRowsColumnsAndFormats) {
    EXPECT_EQ(view_.rowSpan(1, 0), 2);  // "Мука" over its two rows
    EXPECT_EQ(view_.rowSpan(3, 0), 2);  // "Соль" over a hidden row and a shown one
    EXPECT_EQ(view_.columnSpan(1, 1), 2);
    EXPECT_EQ(view_.rowSpan(1, 2), 1);
    EXPECT_TRUE(view_.isRowHidden(3));
    EXPECT_FALSE(view_.isRowHidden(4));
    EXPECT_TRUE(view_.isColumnHidden(3));
    // Sizes are set in 1440ths of a logical inch and the division drops the fraction: at 96 dpi a
    // height of 500 gives 33 pixels and a width of 1500 gives 100.
    EXPECT_EQ(view_.rowHeight(2), 500 * view_.logicalDpiY() / 1440);
    EXPECT_EQ(view_.columnWidth(0), 1500 * view_.logicalDpiX() / 1440);

    const QModelIndex bold = view_.model()->index(2, 2);
    const QFont font = bold.data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSizeF(), 12);
    // A cell with no font of its own returns an invalid value instead of a default font.
    EXPECT_FALSE(view_.model()->index(4, 2).data(Qt::FontRole).isValid());
    EXPECT_EQ(view_.model()->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    // No alignment was set for this cell, whose text is "4". Only the right-hand flag is tested,
    // as a vertical flag may be combined with it.
    EXPECT_TRUE(view_.model()->index(4, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);
    // The fixed cells look like headers, the others do not.
    EXPECT_TRUE(view_.model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(view_.model()->index(2, 2).data(Qt::BackgroundRole).isValid());

    // A new grid replaces the old one with its own layout.
    FlexGrid other;
    other.SetRows(2);
    other.SetCols(2);
    view_.SetGrid(other);
    EXPECT_EQ(view_.model()->rowCount(), 2);
    EXPECT_EQ(view_.rowSpan(1, 0), 1);
    EXPECT_FALSE(view_.isRowHidden(1));
}

TEST_F(FlexGridViewTest, ReportsClicksAndKeysWithTheirCell) {
    Mouse(QEvent::MouseButtonPress, 2, 2);
    Mouse(QEvent::MouseButtonRelease, 2, 2);
    // The double click must add its own event without a second "click".
    Mouse(QEvent::MouseButtonDblClick, 2, 2);
    EXPECT_EQ(view_.Row(), 2);
    EXPECT_EQ(view_.Col(), 2);

    view_.setFocus();
    KeyClick(&view_, Qt::Key_Down);    // reported from (2, 2), then moves past the hidden row
    KeyClick(&view_, Qt::Key_Return);  // from the cell the arrow moved to
    const std::vector<Event> expected = {
        {"click", 0, 2, 2},
        {"double", 0, 2, 2},
        {"arrow", Qt::Key_Down, 2, 2},
        {"enter", 0, 4, 2},
    };
    EXPECT_EQ(events_, expected);
    // This cell lies inside the span that starts at (1, 1); the column reported must be the one
    // asked for, not the span's first.
    view_.SetCurrentCell(1, 2);
    EXPECT_EQ(view_.Col(), 2);
}

TEST(FlexGridFrozenTest, FixedRowsAndColumnsStayWhileTheCellsScroll) {
    FlexGrid grid;
    grid.SetRows(40);
    grid.SetCols(30);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.SetText(r, c, QString("%1:%2").arg(r).arg(c));
        }
    }
    FlexGridView view;
    view.resize(400, 300);
    view.SetGrid(grid);
    view.show();
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    // Without real scrolling, the position checks below would pass even if the fixed parts did not
    // follow the cells.
    ASSERT_GT(view.horizontalScrollBar()->value(), 0);
    ASSERT_GT(view.verticalScrollBar()->value(), 0);

    // The part showing only the fixed column and the part showing only the fixed row.
    QTableView* left = nullptr;
    QTableView* top = nullptr;
    // The parts are told apart by what they hide. One that shows just the corner cell meets both
    // conditions and is passed over, as is one that meets neither.
    for (QTableView* part : view.findChildren<QTableView*>()) {
        const bool onlyCol0 = !part->isColumnHidden(0) && part->isColumnHidden(1);
        const bool onlyRow0 = !part->isRowHidden(0) && part->isRowHidden(1);
        if (onlyCol0 && !onlyRow0) {
            left = part;
        } else if (onlyRow0 && !onlyCol0) {
            top = part;
        }
    }
    ASSERT_TRUE(left && top);
    EXPECT_TRUE(left->isVisible() && top->isVisible());
    EXPECT_EQ(left->width(), view.columnWidth(0));
    EXPECT_EQ(top->height(), view.rowHeight(0));
    // The fixed column still starts at the left edge, scrolled down with the cells.
    EXPECT_EQ(left->visualRect(view.model()->index(20, 0)).left(), 0);
    // Each rectangle is relative to its own viewport, so equal tops mean equal vertical offsets.
    // Row 20 need not be on screen, because positions outside the viewport are given too.
    EXPECT_EQ(left->visualRect(view.model()->index(20, 0)).top(),
              view.visualRect(view.model()->index(20, 5)).top());
    // The fixed row still starts at the top edge, scrolled along with the cells.
    EXPECT_EQ(top->visualRect(view.model()->index(0, 20)).top(), 0);
    EXPECT_EQ(top->visualRect(view.model()->index(0, 20)).left(),
              view.visualRect(view.model()->index(5, 20)).left());

    // A cell made current comes out from under the frozen parts, not behind them.
    view.SetCurrentCell(1, 1);
    QApplication::processEvents();
    EXPECT_GE(view.visualRect(view.model()->index(1, 1)).left(), left->width());
    EXPECT_GE(view.visualRect(view.model()->index(1, 1)).top(), top->height());
}

}  // namespace
}  // namespace flexgrid
