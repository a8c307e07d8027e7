#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "analysis/day_menu_expense.h"
#include "analysis/frm_rashod.h"
#include "common/program_variables.h"
#include "common/window_opener.h"
#include "tests/analysis/day_menu_expense_fixture.h"

namespace {

TEST_F(DayMenuExpenseTest, WindowOpensModallyOnTheDayMenuItIsGiven) {
    Product(1, QStringLiteral("Крупа"), 2);
    Dish(10, 1, 125, 10, 4);
    RegisterAnalysisWindows();
    CurrentMenuTypeId = 0;
    CurrentDocumentId = 1;
    SelectedMenuTypeId = 1;
    RefKind = kDayMenuExpenseMode;
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* window = dynamic_cast<frmRashod*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Расход продуктов питания"));
        EXPECT_FALSE(window->detailList()->isVisibleTo(window));
        EXPECT_FALSE(window->parametersButton()->isVisibleTo(window));
        QTreeWidget* list = window->mainList();
        EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Необходимое количество по типу"));
        EXPECT_TRUE(list->isColumnHidden(6) || list->columnWidth(6) == 0);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("1750 г (1,75 кг)"));
        EXPECT_EQ(list->topLevelItem(1)->foreground(1).color(), QColor(255, 0, 0));
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        checked = true;
        window->close();
    });
    OpenTableWindow();
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
