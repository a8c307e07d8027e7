#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include "app/frm_main.h"
#include "common/window_opener.h"
#include "platform/settings/settings.h"
#include "requirement/frm_hpos.h"
#include "tests/requirement/published_copy.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// The menu-requirement window in the real main window's document area, on a fresh computation
// of the fixture's day menu each time it opens.
class RequirementWindowPlaceTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        DatabaseOpened = true;
        RegisterRequirementWindow();
        MainWindow().show();
        QApplication::processEvents();
    }
    void TearDown() override {
        UnloadMainWindow();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            widget->close();
        }
        QApplication::processEvents();
        DatabaseOpened = false;
        RequirementTest::TearDown();
    }

    static QMdiArea* Area() { return MainWindow().mdiArea(); }

    static QMdiSubWindow* Open() {
        RequirementDayMenuId = 1;
        CurrentRecordId = 0;
        EXPECT_TRUE(ComputeAndPublish(db(), true).done());
        RefKind = 50;
        OpenTableWindow();
        QApplication::processEvents();
        QMdiSubWindow* found = nullptr;
        for (QMdiSubWindow* sub : Area()->subWindowList(QMdiArea::CreationOrder)) {
            if (sub->widget() != nullptr && TableWindowMode(sub->widget()) == 50) {
                found = sub;
            }
        }
        return found;
    }
    // Closes without saving the new requirement.
    void Close(QMdiSubWindow* sub) {
        presenter().QueueAnswer(ui::Answer::Cancel);
        sub->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool WholeInTheArea(const QMdiSubWindow* sub) {
        return QRect(QPoint(0, 0), Area()->viewport()->size()).contains(sub->geometry());
    }
};

// Opened the first time, it takes most of the area, whole, as the other document windows do:
// its grid shows more than a row or two.
TEST_F(RequirementWindowPlaceTest, OpensFirstWholeAtMostOfTheArea) {
    QMdiSubWindow* sub = Open();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(WholeInTheArea(sub));
    const QSize area = Area()->viewport()->size();
    EXPECT_GE(sub->width(), area.width() * 3 / 4) << sub->width() << " of " << area.width();
    EXPECT_GE(sub->height(), area.height() * 3 / 4) << sub->height() << " of " << area.height();
    Close(sub);
}

TEST_F(RequirementWindowPlaceTest, ReopensWhereItWasClosedAndWholeInTheArea) {
    QMdiSubWindow* sub = Open();
    ASSERT_NE(sub, nullptr);
    const QSize frame = sub->size() - sub->widget()->size();
    sub->setGeometry(QRect(QPoint(37, 23), QSize(420, 260) + frame));
    QApplication::processEvents();
    Close(sub);

    sub = Open();
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->pos(), QPoint(37, 23));
    EXPECT_EQ(sub->widget()->size(), QSize(420, 260));

    // Closed maximised, it opens maximised, and its place before stays its normal place.
    sub->showMaximized();
    QApplication::processEvents();
    Close(sub);
    sub = Open();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->pos(), QPoint(37, 23));
    Close(sub);

    // A place beyond a screen that has since shrunk, or a damaged value: whole in the area.
    for (const char* stored : {"90000,90000,0", "-9000,-9000,0", "x,1,0"}) {
        SCOPED_TRACE(stored);
        settings::WriteSetting("User", "DocPlace50", stored);
        sub = Open();
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(WholeInTheArea(sub)) << sub->geometry().x() << ',' << sub->geometry().y();
        Close(sub);
    }
}

// "Сохранить и закрыть" closes the window with its frame: the area holds nothing of it, the
// Окно menu lists no window, and the window reopens where it was.
TEST_F(RequirementWindowPlaceTest, SaveAndCloseLeavesNoEmptyWindowBehind) {
    QMdiSubWindow* sub = Open();
    ASSERT_NE(sub, nullptr);
    const QSize frame = sub->size() - sub->widget()->size();
    sub->setGeometry(QRect(QPoint(37, 23), QSize(420, 260) + frame));
    QPushButton* saveAndClose = nullptr;
    for (QPushButton* button : sub->findChildren<QPushButton*>()) {
        if (button->text() == "Сохранить и закрыть") {
            saveAndClose = button;
        }
    }
    ASSERT_NE(saveAndClose, nullptr);
    presenter().QueueAnswer(ui::Answer::No);  // no expense, or no approval
    saveAndClose->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(Area()->subWindowList().isEmpty());
    auto* windowMenu = MainWindow().findChild<QMenu*>("mnuWindow");
    ASSERT_NE(windowMenu, nullptr);
    emit windowMenu->aboutToShow();
    QStringList items;
    for (const QAction* item : windowMenu->actions()) {
        if (!item->isSeparator()) {
            items << item->text();
        }
    }
    EXPECT_EQ(items,
              QStringList({"&Каскад", "Расположить &горизонтально", "Расположить &вертикально"}));

    sub = Open();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(37, 23));
    EXPECT_EQ(sub->widget()->size(), QSize(420, 260));
    Close(sub);
}

}  // namespace
