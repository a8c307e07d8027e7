#include "common/window_opener.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "common/child_window.h"
#include "common/list_column_layout.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/common/working_database_fixture.h"

// A list window that counts how often it is made to reload.
class ListWindow : public QWidget, public ChildWindow {
public:
    ListWindow() : mode(RefKind) {}
    void Form_Activate() override { ++activations; }
    int mode;
    int activations = 0;
};

// A document window that focuses its list while it is made, as the list windows do.
class FocusedListWindow : public QWidget {
public:
    FocusedListWindow() {
        auto* list = new QListWidget;
        (new QVBoxLayout(this))->addWidget(list);
        list->setFocus();
    }
};

// The menu-requirement window, recognised by its class when document windows are closed.
class frmHPos : public QWidget {
    Q_OBJECT
};

// The card editor, captioned with the name of the card it edits and its unsaved mark, which
// it shows from the start as a new card does.
class CardEditor : public QDialog {
public:
    CardEditor() {
        setWindowTitle(QStringLiteral("Технологическая карта: ") +
                       LookupValue(QStringLiteral("select cname from card_recipes where id=") +
                                       QString::number(CurrentCardId),
                                   QStringLiteral("cname"))
                           .toString() +
                       QStringLiteral("[*]"));
        setWindowModified(true);
    }
};

namespace {

class WindowOpenerTest : public WorkingDatabaseTest {
protected:
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        RefreshOnReopen = false;
        PickFromListFlag = false;

        main_ = new QMainWindow;
        area_ = new QMdiArea;
        main_->setCentralWidget(area_);
        for (const char* name : {"mnuPoisk", "mnuPoiskd"}) {
            auto* action = new QAction(QString::fromLatin1(name), main_);
            action->setObjectName(QString::fromLatin1(name));
            action->setEnabled(false);
        }
        main_->show();
        SetWindowHost(area_);
        RegisterDefaultWindowClass([] { return new ListWindow; });
        RegisterWindowClass(51, [] { return new ListWindow; });
        RegisterWindowClass(50, [] { return new frmHPos; });
        RegisterWindowClass(54, [this] {
            ++editorsMade_;
            return new CardEditor;
        });
    }
    void TearDown() override {
        SetWindowHost(nullptr);
        delete main_;
        delete HiddenRequirementWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WorkingDatabaseTest::TearDown();
    }
    // The menu-requirement window kept hidden, or none.
    static QWidget* HiddenRequirementWindow() {
        for (QWidget* window : LoadedWindows()) {
            if (TableWindowMode(window) == 50 && window->isHidden()) {
                return window;
            }
        }
        return nullptr;
    }

    static void Open(int mode, bool keepHidden = false) {
        RefKind = mode;
        OpenTableWindow(keepHidden);
    }
    ListWindow* ListOf(int mode) const {
        for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
            auto* window = dynamic_cast<ListWindow*>(sub->widget());
            if (window && window->mode == mode) {
                return window;
            }
        }
        return nullptr;
    }
    ListWindow* Active() const {
        return area_->activeSubWindow()
                   ? dynamic_cast<ListWindow*>(area_->activeSubWindow()->widget())
                   : nullptr;
    }
    QString Log() const {
        QFile log(settings::ProgramPath(QStringLiteral("logger")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QMainWindow* main_ = nullptr;
    QMdiArea* area_ = nullptr;
    int editorsMade_ = 0;
};

TEST_F(WindowOpenerTest, ReopeningAModeBringsItsWindowForward) {
    Open(12);
    EXPECT_TRUE(main_->findChild<QAction*>("mnuPoisk")->isEnabled());
    EXPECT_TRUE(main_->findChild<QAction*>("mnuPoiskd")->isEnabled());
    Open(10);
    EXPECT_EQ(Active(), ListOf(10));

    Open(12);
    EXPECT_EQ(area_->subWindowList().size(), 2);
    EXPECT_EQ(Active(), ListOf(12));
    EXPECT_EQ(ListOf(12)->activations, 0);

    RefreshOnReopen = true;
    Open(12);
    EXPECT_EQ(area_->subWindowList().size(), 2);
    EXPECT_EQ(ListOf(12)->activations, 1);
    EXPECT_EQ(Log().count(QStringLiteral("): Открытие окна Продукты (12)\n\r\n")), 3);
}

TEST_F(WindowOpenerTest, AnalysisModesAlwaysOpenANewWindow) {
    Open(51);
    Open(51);
    EXPECT_EQ(area_->subWindowList().size(), 2);
    EXPECT_EQ(Log().count(QStringLiteral("Открытие окна  (51)")), 2);
}

// However the area places a new window beside the others, all of it stays inside the area.
TEST_F(WindowOpenerTest, NewWindowsStayWholeInsideTheArea) {
    main_->resize(1000, 700);
    RegisterWindowClass(51, [] {
        auto* window = new ListWindow;
        window->resize(600, 400);
        return window;
    });
    for (int i = 0; i < 5; ++i) {
        Open(51);
    }
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        EXPECT_TRUE(area_->viewport()->rect().contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y();
    }
}

// Whatever size and place were kept, a window that reopens where it was opens in front, whole
// inside the area and at a usable size; maximised when it was closed so or when the area's
// windows are, keeping its normal size and place for when it is restored.
TEST_F(WindowOpenerTest, AKeptPlaceOpensWholeInTheAreaAtAUsableSize) {
    main_->resize(1000, 700);
    QApplication::processEvents();
    RegisterWindowClass(50, [] { return new FocusedListWindow; });
    const int dpi = area_->logicalDpiX();
    const QSize kept(TwipsToPixels(7500, dpi), TwipsToPixels(4500, dpi));
    const QPoint keptAt(TwipsToPixels(1500, dpi), TwipsToPixels(750, dpi));
    const QSize least(TwipsToPixels(6000, dpi), TwipsToPixels(3000, dpi));
    const QPoint anywhere(-1, -1);
    const QRect area = area_->viewport()->rect();
    struct Case {
        const char* size;     // kept, in twips
        const char* place;    // kept: left, top (twips) and state
        bool afterMaximised;  // a maximised window is active in the area
        bool maximised;
        QSize inside;  // once normal; empty: the whole area
        QPoint at;     // the frame's corner once normal, or anywhere it fits
    };
    const Case cases[] = {
        {"7500,4500", "1500,750,0", false, false, kept, keptAt},
        {"7500,4500", "90000,90000,0", false, false, kept, anywhere},
        {"90000,90000", "0,0,0", false, false, {}, {0, 0}},
        {"7500,4500", "1500,750,2", false, true, kept, keptAt},
        {"15,15", "0,0,0", false, false, least, {0, 0}},
        {"7500,4500", "1500,750,0", true, true, kept, keptAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.place +
                     (c.afterMaximised ? " after a maximised one" : ""));
        settings::WriteSetting("User", "DocWindow50", c.size);
        settings::WriteSetting("User", "DocPlace50", c.place);
        if (c.afterMaximised) {
            Open(10);
            area_->activeSubWindow()->showMaximized();
        }
        Open(50);
        QApplication::processEvents();
        QMdiSubWindow* sub = area_->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(TableWindowMode(sub->widget()), 50);
        EXPECT_EQ(area_->subWindowList(QMdiArea::StackingOrder).last(), sub);
        EXPECT_EQ(sub->isMaximized(), c.maximised);
        if (c.maximised) {
            EXPECT_EQ(sub->geometry(), area);
            sub->showNormal();
        }
        EXPECT_TRUE(area.contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y();
        if (c.inside.isEmpty()) {
            EXPECT_EQ(sub->size(), area.size());
        } else {
            EXPECT_EQ(sub->widget()->size(), c.inside);
        }
        if (c.at != anywhere) {
            EXPECT_EQ(sub->pos(), c.at);
        }
        area_->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window closed by its own button leaves no empty frame; minimising or rolling up its frame,
// which hides the window too, closes nothing.
TEST_F(WindowOpenerTest, AWindowThatClosesItselfTakesItsFrameWithIt) {
    Open(51);
    QMdiSubWindow* sub = area_->subWindowList().front();
    sub->showMinimized();
    sub->showNormal();
    sub->showShaded();
    sub->showNormal();
    QApplication::processEvents();
    ASSERT_EQ(area_->subWindowList().size(), 1);
    EXPECT_TRUE(sub->widget()->isVisible());

    sub->widget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

TEST_F(WindowOpenerTest, RequirementWindowMayBeKeptHidden) {
    Open(50, true);
    QWidget* hidden = HiddenRequirementWindow();
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

TEST_F(WindowOpenerTest, EveryRequirementOpeningMakesAWindowOfItsOwn) {
    Open(50);
    Open(50);
    ASSERT_EQ(area_->subWindowList().size(), 2);
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        EXPECT_TRUE(sub->isVisible());
    }
    // A hidden one for a batch run beside the visible ones, which stay as they are.
    Open(50, true);
    QWidget* hidden = HiddenRequirementWindow();
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(area_->subWindowList().size(), 2);
    EXPECT_NE(area_->subWindowList().front()->widget(), hidden);
    EXPECT_NE(area_->subWindowList().back()->widget(), hidden);
}

// A window naming its stored document is the one that document comes forward in; a window
// closing, whose frame is still listed until it is deleted, no longer counts.
TEST_F(WindowOpenerTest, ADocumentComesForwardInTheWindowThatShowsIt) {
    Open(50);
    Open(50);
    const QList<QMdiSubWindow*> frames = area_->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(frames.size(), 2);
    SetWindowDocument(frames[0]->widget(), 7);
    SetWindowDocument(frames[1]->widget(), 8);
    ASSERT_EQ(area_->activeSubWindow(), frames[1]);
    EXPECT_TRUE(BringDocumentWindowForward(50, 7));
    EXPECT_EQ(area_->activeSubWindow(), frames[0]);
    EXPECT_FALSE(BringDocumentWindowForward(50, 9));
    EXPECT_FALSE(BringDocumentWindowForward(51, 8));
    EXPECT_FALSE(BringDocumentWindowForward(50, 0));

    frames[0]->widget()->close();
    EXPECT_FALSE(BringDocumentWindowForward(50, 7));
    EXPECT_TRUE(BringDocumentWindowForward(50, 8));
}

TEST_F(WindowOpenerTest, CardEditorIsModalAndFoundByItsCard) {
    Run({QStringLiteral("CREATE TABLE card_recipes (id COUNTER, cname TEXT(50))"),
         QStringLiteral("INSERT INTO card_recipes (cname) VALUES ('Борщ')")});
    CurrentCardId = 1;
    bool checked = false;
    QPointer<QDialog> editor;
    QTimer::singleShot(0, [&] {
        editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowTitle(), "Технологическая карта: Борщ[*]");
        // Opening the same card again finds the open editor, unsaved changes and all.
        Open(54);
        EXPECT_EQ(editorsMade_, 1);
        checked = true;
        editor->accept();
    });
    Open(54);
    EXPECT_TRUE(checked);
    // The call returns once the editor has closed, and the closed editor is released.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(editor);
}

TEST_F(WindowOpenerTest, StockListOpensModallyToPickFrom) {
    PickFromListFlag = true;
    int pickedInMode = -1;
    QTimer::singleShot(0, [&] {
        auto* list = dynamic_cast<ListWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        pickedInMode = list->mode;
        list->close();
    });
    Open(19);
    EXPECT_EQ(pickedInMode, 19);
    EXPECT_TRUE(area_->subWindowList().isEmpty());

    PickFromListFlag = false;
    Open(19);
    EXPECT_NE(ListOf(19), nullptr);
}

TEST_F(WindowOpenerTest, RefreshRoutinesReloadTheFirstMatchingWindowOnly) {
    Open(10);
    Open(29);
    Open(12);
    RefreshReferenceWindows();
    EXPECT_EQ(ListOf(10)->activations, 1);
    EXPECT_EQ(ListOf(29)->activations, 0);
    EXPECT_EQ(ListOf(12)->activations, 0);

    Open(2);
    Open(12);
    RefreshDishForms();
    EXPECT_EQ(Active(), ListOf(2));
    EXPECT_EQ(ListOf(2)->activations, 1);
}

TEST_F(WindowOpenerTest, ExpenseJournalClearsTheFlagOfItsOpening) {
    ExpenseFromJournalFlag = true;
    Open(44);
    EXPECT_FALSE(ExpenseFromJournalFlag);
}

}  // namespace

#include "window_opener_test.moc"
