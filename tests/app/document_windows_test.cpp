#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/frm_main.h"
#include "common/list_column_layout.h"
#include "common/window_opener.h"
#include "planmenu/register_plan_menu_window.h"
#include "platform/settings/settings.h"
#include "reference/register_reference_window.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

// Document windows in the real main window's document area: the plan menu (which sizes itself
// but has no layout), the products list (which sizes itself) and the meals list (which does
// not). Menu type 2 "Сад" has one planned day, so the plan menu opens without a question.
class DocumentWindowsTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        AddDay(11, QStringLiteral("День 1"));
        AddDay(21, QStringLiteral("День 1"), 1);
        settings::WriteSetting("User", "DG6", "1");
        settings::WriteSetting("User", "zapretPlM", "0");
        DatabaseOpened = true;
        RegisterReferenceWindow();
        RegisterPlanMenuWindow();
        MainWindow().show();
        QApplication::processEvents();
    }
    void TearDown() override {
        UnloadMainWindow();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            widget->close();
        }
        QApplication::processEvents();
        RegisterDefaultWindowClass({});
        DatabaseOpened = false;
        TabletTest::TearDown();
    }

    static QMdiArea* Area() { return MainWindow().mdiArea(); }
    static QSize AreaSize() { return Area()->viewport()->size(); }
    static QSize Twips(int width, int height) {
        const int dpi = Area()->logicalDpiX();
        return {TwipsToPixels(width, dpi), TwipsToPixels(height, dpi)};
    }

    // The frame of the newest window of `mode`.
    static QMdiSubWindow* Open(int mode) {
        RefKind = mode;
        OpenTableWindow();
        QApplication::processEvents();
        QMdiSubWindow* found = nullptr;
        for (QMdiSubWindow* sub : Area()->subWindowList(QMdiArea::CreationOrder)) {
            if (sub->widget() != nullptr && TableWindowMode(sub->widget()) == mode) {
                found = sub;
            }
        }
        return found;
    }
    static void Close(QMdiSubWindow* sub) {
        sub->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(DocumentWindowsTest, EachWindowOpensAtItsOwnSizeOrMostOfTheArea) {
    const QSize area = AreaSize();
    ASSERT_GT(area.width(), 300);
    struct Case {
        int mode;
        QSize asked;  // empty: none, most of the area
    };
    for (const Case& c : {Case{6, Twips(12000, 8500)}, Case{12, Twips(12000, 8500)}, Case{7, {}}}) {
        QMdiSubWindow* sub = Open(c.mode);
        ASSERT_NE(sub, nullptr) << c.mode;
        QWidget* window = sub->widget();
        EXPECT_FALSE(sub->isMaximized()) << c.mode;
        // The frame fits the area, so no scroll bar appears.
        const QSize inside = area - (sub->size() - window->size());
        const QSize expected = c.asked.isEmpty() ? inside * 4 / 5 : c.asked.boundedTo(inside);
        EXPECT_EQ(window->size(), expected.expandedTo(window->minimumSizeHint())) << c.mode;
        EXPECT_EQ(AreaSize(), area) << c.mode;
        Close(sub);
    }
}

TEST_F(DocumentWindowsTest, AWindowReopensAtTheSizeItWasClosedAt) {
    QMdiSubWindow* plan = Open(6);
    ASSERT_NE(plan, nullptr);
    const QSize frame = plan->size() - plan->widget()->size();
    plan->resize(QSize(420, 300) + frame);
    QApplication::processEvents();
    ASSERT_EQ(plan->widget()->size(), QSize(420, 300));
    Close(plan);
    plan = Open(6);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->widget()->size(), QSize(420, 300));

    // A window opened while another is maximised is maximised too; closed so, it leaves the
    // kept size alone.
    plan->showMaximized();
    QApplication::processEvents();
    QMdiSubWindow* meals = Open(7);
    ASSERT_NE(meals, nullptr);
    EXPECT_TRUE(meals->isMaximized());
    Close(meals);
    Close(plan);
    plan = Open(6);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->widget()->size(), QSize(420, 300));
    // A hand-edited value is not used.
    Close(plan);
    settings::WriteSetting("User", "DocWindow6", "abc");
    plan = Open(6);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->widget()->size(),
              Twips(12000, 8500).boundedTo(AreaSize() - (plan->size() - plan->widget()->size())));
}

// A window opened or brought forward by a dialog's command, while the main window is not the
// active window, is in front once the dialog has closed: the active window, on top and
// maximised after a maximised one; not behind the window the main window's focus was in.
TEST_F(DocumentWindowsTest, AWindowOpenedFromADialogIsInFrontOnceItCloses) {
    QMdiSubWindow* plan = Open(6);
    ASSERT_NE(plan, nullptr);
    plan->showMaximized();
    plan->widget()->findChild<QAbstractItemView*>()->setFocus();
    QApplication::processEvents();
    // The meals list opens new, the plan menu is brought forward.
    for (const int mode : {7, 6}) {
        SCOPED_TRACE(mode);
        QDialog dialog(&MainWindow());
        auto* control = new QLineEdit(&dialog);
        bool opened = false;
        QObject::connect(qApp, &QApplication::focusChanged, &dialog, [&](QWidget*, QWidget* now) {
            if (now == control && !opened) {
                opened = true;
                RefKind = mode;
                OpenTableWindow();
                dialog.close();
            }
        });
        dialog.exec();
        QApplication::processEvents();
        QMdiSubWindow* active = Area()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(TableWindowMode(active->widget()), mode);
        EXPECT_EQ(Area()->subWindowList(QMdiArea::StackingOrder).last(), active);
        EXPECT_TRUE(active->isMaximized());
    }
}

}  // namespace
