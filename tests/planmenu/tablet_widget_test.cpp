#include "planmenu/tablet_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "planmenu/tablet_hint.h"
#include "platform/settings/settings.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

void Mouse(QTableWidget* grid, QEvent::Type type, int row, int column,
           Qt::MouseButton button = Qt::LeftButton) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QPointF position = cell.center();
    QMouseEvent event(type, position, grid->viewport()->mapToGlobal(position), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &event);
}

// Days 11 and 12 of menu type 2. Day 11: breakfast Каша (101), Чай (102); lunch Суп (103).
// Day 12: breakfast Чай (104). Rows: breakfast 1, dishes 2 and 4, volume 6, energy 7; lunch 8,
// dish 9, volume 11, energy 12. Columns: day 11 at 1-2, day 12 at 4-5.
class TabletWidgetTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        settings::WriteSetting("User", "zapretPlM", "0");
        AddDay(11, "День 1");
        AddDay(12, "День 2");
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
        Plan(104, 12, 1, 32);
        tablet_ = std::make_unique<TabletWidget>(db());
        tablet_->resize(900, 600);
        tablet_->show();
        tablet_->setMenuTypeId(2);
        tablet_->setEaterTypeId(3);
        tablet_->setRepeatCheck(false);
        QObject::connect(tablet_.get(), &TabletWidget::pasteEnabledChanged,
                         [this](bool enabled) { pasteEnabled_ = enabled; });
        QObject::connect(tablet_.get(), &TabletWidget::findEnabledChanged,
                         [this](bool enabled) { findEnabled_ = enabled; });
        tablet_->fillPlanTablet(false, false);
    }
    void TearDown() override {
        tablet_.reset();
        TabletTest::TearDown();
    }

    QTableWidget* grid() const { return tablet_->grid(); }
    std::pair<int, int> Current() const { return {grid()->currentRow(), grid()->currentColumn()}; }
    static int RowCount() { return Count("select * from plan_menu"); }

    std::unique_ptr<TabletWidget> tablet_;
    bool pasteEnabled_ = true;
    bool findEnabled_ = false;
};

TEST_F(TabletWidgetTest, FillSelectsTheFirstDishWithItsStatistics) {
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    EXPECT_EQ(tablet_->selectedCellIds(), (TabletCellIds{30, 1, 11, 101}));
    EXPECT_TRUE(findEnabled_);
    EXPECT_FALSE(pasteEnabled_);
    EXPECT_TRUE(grid()->isRowHidden(3));
    EXPECT_TRUE(grid()->isColumnHidden(3));
    EXPECT_EQ(grid()->columnSpan(0, 1), 2);
    EXPECT_EQ(tablet_->statsList()->topLevelItemCount(), 5);
    EXPECT_EQ(tablet_->statsList()->topLevelItem(0)->text(2), "4,5");
    EXPECT_EQ(CurrentMenuTypeId, 2);
    // The selected cell is highlighted; its own colours come back when another is marked.
    EXPECT_EQ(grid()->item(2, 1)->foreground().color(), QColor(255, 255, 255));
    Key(grid(), Qt::Key_Down);
    EXPECT_NE(grid()->item(2, 1)->foreground().color(), QColor(255, 255, 255));
}

TEST_F(TabletWidgetTest, KeysStepOverHiddenRowsAndAskForTheWindowsCommands) {
    Key(grid(), Qt::Key_Down);
    EXPECT_EQ(Current(), std::make_pair(4, 1));
    EXPECT_EQ(tablet_->heldCell(), (TabletCellIds{32, 1, 11, 102}));
    EXPECT_EQ(tablet_->statsList()->topLevelItem(0)->text(8), "72");
    Key(grid(), Qt::Key_Right);
    Key(grid(), Qt::Key_Right);
    EXPECT_EQ(Current(), std::make_pair(4, 4));  // over the hidden column between the days
    grid()->setCurrentCell(0, 1);
    Key(grid(), Qt::Key_Up);
    EXPECT_EQ(Current(), std::make_pair(0, 1));

    QStringList asked;
    QObject::connect(tablet_.get(), &TabletWidget::addDishRequested, [&] { asked << "add"; });
    QObject::connect(tablet_.get(), &TabletWidget::changeDishRequested,
                     [&] { asked << "change"; });
    QObject::connect(tablet_.get(), &TabletWidget::deleteRequested, [&] { asked << "delete"; });
    QObject::connect(tablet_.get(), &TabletWidget::cutCopyRequested,
                     [&](bool copying) { asked << (copying ? "copy" : "cut"); });
    grid()->setCurrentCell(2, 1);
    Key(grid(), Qt::Key_Return);
    grid()->setCurrentCell(4, 4);
    Key(grid(), Qt::Key_Return);
    Key(grid(), Qt::Key_Insert);
    Key(grid(), Qt::Key_Delete);
    Key(grid(), Qt::Key_F9);
    Key(grid(), Qt::Key_C, Qt::ShiftModifier);
    Key(grid(), Qt::Key_X, Qt::ControlModifier);
    Key(grid(), Qt::Key_C);
    EXPECT_EQ(asked, QStringList({"change", "add", "add", "delete", "copy", "copy", "cut"}));
}

TEST_F(TabletWidgetTest, CopyPasteAddsOnceAndEscCancels) {
    tablet_->beginPendingMark(true);  // Каша of day 11
    EXPECT_TRUE(pasteEnabled_);
    grid()->setCurrentCell(9, 4);  // the lunch of day 12 (an empty place)
    Mouse(grid(), QEvent::MouseButtonPress, 9, 4);
    EXPECT_EQ(tablet_->heldCell().planMenuId, 101);  // a click only moves the highlight
    tablet_->pasteDishToCell();
    EXPECT_EQ(RowCount(), 5);
    EXPECT_EQ(Count("select * from plan_menu where id_day=12 and id_eating=2 and "
                    "id_card_recipes=30"),
              1);
    EXPECT_FALSE(tablet_->copyPending());
    EXPECT_FALSE(pasteEnabled_);
    EXPECT_EQ(tablet_->selectedCellIds().dayId, 12);
    EXPECT_EQ(tablet_->selectedCellIds().cardId, 30);
    // A second paste only fills the tablet again.
    tablet_->pasteDishToCell();
    EXPECT_EQ(RowCount(), 5);

    grid()->setCurrentCell(2, 1);
    tablet_->beginPendingMark(false);
    Key(grid(), Qt::Key_Escape);
    EXPECT_FALSE(tablet_->cutPending());
    EXPECT_FALSE(pasteEnabled_);
    EXPECT_EQ(Current(), std::make_pair(2, 1));
}

TEST_F(TabletWidgetTest, CutPasteMovesTheDish) {
    grid()->setCurrentCell(9, 1);  // Суп, lunch of day 11
    tablet_->beginPendingMark(false);
    grid()->setCurrentCell(9, 4);
    tablet_->pasteDishToCell();
    EXPECT_EQ(Count("select * from plan_menu where id=103 and id_day=12 and id_eating=2"), 1);
    EXPECT_FALSE(tablet_->cutPending());
    EXPECT_EQ(tablet_->selectedCellIds().planMenuId, 103);
}

TEST_F(TabletWidgetTest, DragAndDropMovesTheDishNotOntoItself) {
    Mouse(grid(), QEvent::MouseButtonPress, 2, 1);
    Mouse(grid(), QEvent::MouseButtonRelease, 2, 1);
    EXPECT_EQ(Count("select * from plan_menu where id=101 and id_day=11"), 1);
    Mouse(grid(), QEvent::MouseButtonPress, 2, 1);
    Mouse(grid(), QEvent::MouseButtonRelease, 0, 0);  // a cell without ids
    EXPECT_EQ(Count("select * from plan_menu where id=101 and id_day=11"), 1);
    Mouse(grid(), QEvent::MouseButtonPress, 2, 1);
    Mouse(grid(), QEvent::MouseButtonRelease, 9, 4);
    EXPECT_EQ(Count("select * from plan_menu where id=101 and id_day=12 and id_eating=2"), 1);
    EXPECT_EQ(tablet_->selectedCellIds().planMenuId, 101);
}

TEST_F(TabletWidgetTest, LockedPlanMenuIsNotPasted) {
    settings::WriteSetting("User", "zapretPlM", "1");
    int lockMessages = 0;
    QObject::connect(tablet_.get(), &TabletWidget::editLockMessageRequested,
                     [&] { ++lockMessages; });
    tablet_->beginPendingMark(true);
    grid()->setCurrentCell(9, 4);
    tablet_->pasteDishToCell();
    EXPECT_EQ(lockMessages, 1);
    EXPECT_EQ(RowCount(), 4);
    // A drag does not start either: the click leaves the held cell alone.
    tablet_->cancelPendingMark();
    Mouse(grid(), QEvent::MouseButtonPress, 9, 1);
    Mouse(grid(), QEvent::MouseButtonRelease, 9, 4);
    EXPECT_EQ(Count("select * from plan_menu where id=103 and id_day=11"), 1);
}

TEST_F(TabletWidgetTest, IngredientHint) {
    AddLine(30, 1, 0, 40, 30);
    AddLine(30, 11, -1, 50, 20);
    Run({"insert into products (id, pname) values (1, 'Картофель')",
         "insert into card_recipes (id, cname, [number]) values (11, 'Соус', '7')"});
    const IngredientHint hint = DishIngredientHint(db(), 30, 3);
    EXPECT_EQ(hint.text, "Ингредиенты:\r\nКартофель - 45 г\r\nСоус №7 - 30 г");
    EXPECT_EQ(hint.lines, 3);
    EXPECT_EQ(DishIngredientHint(db(), 30, 0).text,
              "Ингредиенты:\r\nКартофель - 30 г\r\nСоус №7 - 20 г");
    EXPECT_EQ(IngredientLineCount(27), 1);
    EXPECT_EQ(IngredientLineCount(41), 3);
    EXPECT_EQ(IngredientLineCount(60), 3);

    QMouseEvent move(QEvent::MouseMove, grid()->visualRect(grid()->model()->index(2, 1)).center(),
                     QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &move);
    EXPECT_TRUE(tablet_->hintBox()->isVisible());
    QMouseEvent over(QEvent::MouseMove, grid()->visualRect(grid()->model()->index(2, 2)).center(),
                     QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &over);
    EXPECT_FALSE(tablet_->hintBox()->isVisible());
}

}  // namespace
