#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <optional>

#include "app/frm_main.h"
#include "app/main_toolbars.h"
#include "app/planned_days.h"
#include "app/window_placement.h"
#include "common/app_database.h"
#include "common/child_window.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "common/table_registry.h"
#include "common/window_opener.h"
#include "platform/jet/recordset.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

namespace {

// A list window that records the commands the main window sends it. Its toolbar has an
// enabled "keyAdd" and a disabled "keyDel" button.
class RecordingChild : public QWidget, public ChildWindow {
public:
    explicit RecordingChild(QStringList* calls) : calls_(calls) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("Toolbar1"));
        bar->addAction(QStringLiteral("Новая"))->setObjectName(QStringLiteral("keyAdd"));
        QAction* del = bar->addAction(QStringLiteral("Удалить"));
        del->setObjectName(QStringLiteral("keyDel"));
        del->setEnabled(false);
        edit = new QLineEdit(this);
    }
    void ref() override { calls_->append(QStringLiteral("ref")); }
    void bPrint_Click() override { calls_->append(QStringLiteral("print")); }
    void Toolbar1_ButtonClick(const QString& key) override { calls_->append(key); }

    QLineEdit* edit;

private:
    QStringList* calls_;
};

}  // namespace

class MainShellTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        scoped_.emplace(presenter_);
        MainWindowLoaded = 0;
        DatabaseOpened = true;
        AssistantPagePath = scratchPath("no-assistant.htm");
        SetAppDatabase(jet::Database::Create(scratchPath("main.mdb")));
        for (const char* sql :
             {"CREATE TABLE INF ([IDLU] COUNTER, [nazvSbornik] MEMO, [norms] BIT, "
              "[VestSkl] BIT, [NewSanpin] LONG)",
              "INSERT INTO INF (nazvSbornik, norms, VestSkl, NewSanpin) VALUES "
              "(\"Сборник\", -1, -1, 3)",
              "CREATE TABLE menutr1 ([id] LONG)", "CREATE TABLE menutm1 ([id] LONG)",
              "CREATE TABLE menutr_point1 ([id] LONG)", "INSERT INTO menutr1 (id) VALUES (1)",
              "INSERT INTO menutr_point1 (id) VALUES (1)",
              "CREATE TABLE nametable ([IDNT] COUNTER, [nomTable] LONG)",
              "INSERT INTO nametable (nomTable) VALUES (12)",
              "CREATE TABLE type_menu ([id] COUNTER, [nazv] TEXT(50))",
              "CREATE TABLE days ([id] COUNTER, [dname] TEXT(50), [id_type_menu] LONG)"}) {
            AppDatabase().Execute(QString::fromUtf8(sql));
        }
    }
    void TearDown() override {
        UnloadMainWindow();
        CloseAllWindows();
        for (const char* name :
             {"frmSD1.Search", "Бракераж пищевых продуктов",
              "Накопительная ведомость нарастающим итогом", "Оборотно-сальдовая ведомость"}) {
            RegisterMenuCommand(QString::fromUtf8(name), nullptr);
        }
        RegisterDefaultWindowClass(nullptr);
        CloseAppDatabase();
        DatabaseOpened = false;
        scoped_.reset();
        ProgramFolderTest::TearDown();
    }

    static bool Visible(const char* name) {
        return MainWindow().Item(QString::fromUtf8(name))->isVisible();
    }
    static bool Enabled(const char* name) {
        return MainWindow().Item(QString::fromUtf8(name))->isEnabled();
    }
    static QString Log() {
        QFile log(settings::ProgramPath(QStringLiteral("logger")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    static void SetStore(bool on) {
        AppDatabase().Execute(on ? QStringLiteral("UPDATE INF SET VestSkl = -1")
                                 : QStringLiteral("UPDATE INF SET VestSkl = 0"));
    }
    // A child window in the document area, opened as the window opener opens mode windows.
    QPointer<RecordingChild> OpenChild(const QString& caption) {
        auto* child = new RecordingChild(&calls_);
        child->setWindowTitle(caption);
        QMdiSubWindow* sub = MainWindow().mdiArea()->addSubWindow(child);
        sub->show();
        MainWindow().mdiArea()->setActiveSubWindow(sub);
        return child;
    }

    ui::RecordingPresenter presenter_;
    std::optional<ui::ScopedPresenter> scoped_;
    QStringList calls_;
};

// The status bar's progress shows a percentage while an operation runs, and reads empty once
// it has ended, as before it began.
TEST_F(MainShellTest, TheProgressReadsEmptyBetweenOperations) {
    InstallMainWindowPort();
    QProgressBar* bar = MainWindow().ProgressBar1();
    EXPECT_FALSE(bar->isTextVisible()) << "nothing has run yet";
    CurrentMainWindowPort().SetProgress(1, 4, 1);
    CurrentMainWindowPort().SetProgressValue(3);
    EXPECT_TRUE(bar->isTextVisible());
    EXPECT_EQ(bar->text(), "66%");
    CurrentMainWindowPort().SetProgress(0, 1, 0);
    EXPECT_FALSE(bar->isTextVisible()) << bar->text().toStdString();
}

TEST_F(MainShellTest, FirstStartFillsTheWorkAreaAndShowsEveryBar) {
    frmMain& window = MainWindow();
    window.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(window.geometry().width(), area.width() * 0.8, 2);
    EXPECT_NEAR(window.geometry().left(), area.left() + area.width() * 0.1, 2);
    for (const char* item : {"mnuViewToolbar", "mnuOper", "mnuViewStatusBar"}) {
        EXPECT_TRUE(window.Item(QString::fromUtf8(item))->isChecked()) << item;
    }
    EXPECT_TRUE(window.tbToolBar()->isVisible());
    EXPECT_TRUE(window.Toolbar11()->isVisible());
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_EQ(window.statusPanel1()->text(), "Готово");
    EXPECT_EQ(MainWindowLoaded, -1);
    EXPECT_EQ(LastSearchKind, -1);
    EXPECT_TRUE(Log().contains("Открыто главное окно"));
    for (const char* folder : {"Архив", "Документы", "Импорт", "Экспорт"}) {
        EXPECT_TRUE(QFileInfo(settings::ProgramPath(QString::fromUtf8(folder))).isDir()) << folder;
    }
    // Items the load hides, and the assistant without its page.
    for (const char* item : {"mnuToolsLock", "mnuSprUsers", "mnuExportXML", "mnuDiet",
                             "mnuUchetZhirov", "mnuBrowser", "keyStart", "mnuEditCut"}) {
        EXPECT_FALSE(Visible(item)) << item;
    }
    EXPECT_TRUE(Enabled("mnuNorms"));
    EXPECT_FALSE(Enabled("mnuPoisk"));
}

TEST_F(MainShellTest, MenuItemsCarryTheirCaptionsAndShortcuts) {
    frmMain& window = MainWindow();
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } cases[] = {{"mnuFileCr", "&Создать базу данных...", "Ctrl+N"},
                 {"mnuFilePrint", "&Печать...", "Ctrl+P"},
                 {"mnuPoiskd", "Найти далее...", "F3"},
                 {"mnuViewRefresh", "&Обновить", "F5"},
                 {"mnuHelpManual", "&Руководство пользователя", "F1"},
                 {"mnuBrowser", "Ваш помощник", "Ctrl+F2"},
                 {"mnuGen", "Общие ", ""},
                 {"mnuStorage", "Ск&лад", ""}};
    for (const auto& c : cases) {
        QAction* item = window.Item(QString::fromUtf8(c.name));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->shortcut().toString(), QString::fromUtf8(c.shortcut));
    }
}

TEST_F(MainShellTest, WithoutADatabaseOnlyTheFileCommandsRemain) {
    DatabaseOpened = false;
    frmMain& window = MainWindow();
    window.show();
    for (const char* menu : {"mnuEdit", "mnuView", "mnuSpravohnik", "mnuStorage", "mnuReports",
                             "mnuMenu", "mnuWindow", "mnuFilePrint"}) {
        EXPECT_FALSE(Visible(menu)) << menu;
    }
    for (const char* menu : {"mnuFile", "mnuService", "mnuHelp", "keyHASSP"}) {
        EXPECT_TRUE(Visible(menu)) << menu;
    }
    EXPECT_FALSE(Enabled("keyHASSP"));
    EXPECT_FALSE(Enabled("mnuToolsAcc"));
    EXPECT_FALSE(window.Toolbar11()->isVisible());
    QStringList enabled;
    for (QAction* button : window.tbToolBar()->actions()) {
        if (!button->isSeparator() && button->isEnabled()) {
            enabled.append(button->objectName());
        }
    }
    EXPECT_EQ(enabled, QStringList({"keyNew", "Open", "keyHelp", "keyMailTP"}));
    EXPECT_EQ(window.statusPanel1()->text(), "Готово");
}

TEST_F(MainShellTest, StoreSwitchHidesTheStoreAndClosesOtherWindows) {
    AppDatabase().Execute("UPDATE INF SET norms = 0");
    frmMain& window = MainWindow();
    window.show();
    EXPECT_FALSE(Enabled("mnuNorms"));
    EXPECT_FALSE(Enabled("keyPl"));
    QPointer<RecordingChild> child = OpenChild(QStringLiteral("Продукты"));

    window.ВключениеВыключениеСклада(false);
    for (const char* item :
         {"mnuStorage", "mnuOper", "mnuAvtPrich", "mnuVedNacop", "mnuJur1", "mnuInVed", "keyBr"}) {
        EXPECT_FALSE(Visible(item)) << item;
    }
    EXPECT_FALSE(window.Toolbar11()->isVisible());
    EXPECT_TRUE(window.tbToolBar()->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());

    // On again: the operations toolbar follows its view item's check mark.
    window.Item(QStringLiteral("mnuOper"))->trigger();
    window.ВключениеВыключениеСклада(true);
    EXPECT_TRUE(Visible("mnuStorage"));
    EXPECT_TRUE(Visible("keyBr"));
    EXPECT_FALSE(window.Toolbar11()->isVisible());
    window.Item(QStringLiteral("mnuOper"))->trigger();
    EXPECT_TRUE(window.Toolbar11()->isVisible());
}

TEST_F(MainShellTest, StoreSwitchedOffAtStart) {
    SetStore(false);
    frmMain& window = MainWindow();
    window.show();
    EXPECT_FALSE(Visible("mnuStorage"));
    EXPECT_FALSE(window.Toolbar11()->isVisible());
}

TEST_F(MainShellTest, ChildWindowReceivesForwardedCommands) {
    frmMain& window = MainWindow();
    window.show();
    // Without a child every command does nothing.
    for (const char* item : {"mnuDS1", "mnuViewRefresh", "mnuFilePrint", "mnuFileClose"}) {
        EXPECT_TRUE(window.RunCommand(QString::fromUtf8(item)));
    }
    QPointer<RecordingChild> first = OpenChild(QStringLiteral("Блюда"));
    QPointer<RecordingChild> second = OpenChild(QStringLiteral("Продукты"));
    for (const char* item :
         {"mnuDS1", "keyAddPM", "mnuDS4", "mnuDelPM", "mnuDS2", "mnuViewRefresh", "mnuFilePrint"}) {
        window.RunCommand(QString::fromUtf8(item));
    }
    // keyDel is disabled and keyEdit missing: those items send nothing.
    EXPECT_EQ(calls_, QStringList({"keyAdd", "keyAdd", "ref", "print"}));

    // The edit items work on the whole text of the focused box.
    second->edit->setText(QStringLiteral("Молоко"));
    second->edit->setSelection(0, 2);
    second->edit->setFocus();
    window.RunCommand(QStringLiteral("mnuEditCut"));
    EXPECT_EQ(second->edit->text(), "");
    window.RunCommand(QStringLiteral("mnuEditPaste"));
    EXPECT_EQ(second->edit->text(), "Молоко");

    window.RunCommand(QStringLiteral("mnuFileClose"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
}

TEST_F(MainShellTest, ClosingSavesTheChoicesEmptiesWorkingCopiesAndUnloadsAll) {
    frmMain& window = MainWindow();
    window.show();
    window.Item(QStringLiteral("mnuViewStatusBar"))->trigger();
    EXPECT_FALSE(window.statusBar()->isVisible());
    window.setGeometry(100, 80, 500, 400);
    QPointer<RecordingChild> child = OpenChild(QStringLiteral("Продукты"));
    window.RunCommand(QStringLiteral("mnuFileExit"));
    QApplication::processEvents();
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(IsMainWindowLoaded());
    EXPECT_EQ(settings::ReadSettingText("Settings", "StBar"), "False");
    EXPECT_EQ(settings::ReadSettingText("Settings", "Tool0"), "True");
    EXPECT_EQ(settings::ReadSettingText("Settings", "MainState"), "0");
    EXPECT_EQ(
        AppDatabase().OpenRecordset("select count(*) as n from menutr1").value("n").toDouble(), 0);
    EXPECT_EQ(AppDatabase()
                  .OpenRecordset("select count(*) as n from menutr_point1")
                  .value("n")
                  .toDouble(),
              0);

    // The next start restores the placement and the hidden status bar.
    frmMain& again = MainWindow();
    again.show();
    EXPECT_EQ(again.geometry().topLeft(), QPoint(100, 80));
    EXPECT_EQ(again.geometry().size(), QSize(500, 400));
    EXPECT_FALSE(again.Item(QStringLiteral("mnuViewStatusBar"))->isChecked());
    EXPECT_FALSE(again.statusBar()->isVisible());
}

TEST(WindowPlacement, EdgesMayLieUpTo120TwipsOutside) {
    const EdgeRect area{0, 0, 15000, 10000};
    const struct {
        EdgeRect window;
        bool inside;
    } cases[] = {{{-120, -120, 15120, 10120}, true},
                 {{-121, 0, 1000, 1000}, false},
                 {{0, 0, 15121, 1000}, false},
                 {{0, 0, 1000, 10121}, false},
                 {{20000, 0, 21000, 1000}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(RectInsideWorkArea(c.window, area), c.inside)
            << c.window.left << " " << c.window.right;
    }
}

class PlacementSettingsTest : public ProgramFolderTest {};

TEST_F(PlacementSettingsTest, StoredPlacementIsCheckedAgainstTheNearestWorkArea) {
    const EdgeRect primary{0, 0, 10000, 5000};
    const auto nearest = [](const QRect&) { return EdgeRect{0, 0, 10000, 5000}; };
    MainPlacement p = PlacementFromSettings(primary, nearest);
    EXPECT_DOUBLE_EQ(p.left, 1000);
    EXPECT_DOUBLE_EQ(p.height, 4000);
    EXPECT_EQ(p.state, 2);  // a first start opens maximised

    // Minimised at exit: normal at the next start.
    for (const auto& [key, value] : {std::pair{"MainLeft", "2000"},
                                     {"MainTop", "1000"},
                                     {"MainWidth", "5000"},
                                     {"MainHeight", "3000"},
                                     {"MainState", "1"}}) {
        settings::WriteSetting("Settings", key, value);
    }
    p = PlacementFromSettings(primary, nearest);
    EXPECT_DOUBLE_EQ(p.left, 2000);
    EXPECT_EQ(p.state, 0);

    // On a monitor no longer attached: the 80 % default of the nearest one.
    settings::WriteSetting("Settings", "MainLeft", "30000");
    p = PlacementFromSettings(primary, nearest);
    EXPECT_DOUBLE_EQ(p.left, 1000);
    EXPECT_DOUBLE_EQ(p.width, 8000);

    settings::WriteSetting("Settings", "MainTop", "много");
    p = PlacementFromSettings(primary, nearest);
    EXPECT_DOUBLE_EQ(p.left, 1000);
    EXPECT_DOUBLE_EQ(p.top, 1000);
    EXPECT_DOUBLE_EQ(p.width, 10000);
    EXPECT_DOUBLE_EQ(p.height, 7000);
}

TEST_F(MainShellTest, EveryToolbarButtonShowsAPictureAndRunsItsCommand) {
    frmMain& window = MainWindow();
    for (QToolBar* bar : {window.tbToolBar(), window.Toolbar11()}) {
        for (QAction* button : bar->actions()) {
            if (!button->isSeparator()) {
                EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
            }
        }
    }
    QList<int> arguments;
    RegisterMenuCommand("Бракераж пищевых продуктов", [&](int a) { arguments.append(a); });
    RegisterMenuCommand("Накопительная ведомость нарастающим итогом",
                        [&](int a) { arguments.append(a); });
    RegisterMenuCommand("Оборотно-сальдовая ведомость", [&](int a) { arguments.append(a); });

    window.Item("keyBr")->trigger();
    window.RunCommand("mnuKeyBrSkorProd");
    AppDatabase().Execute("UPDATE INF SET NewSanpin = 2");
    window.RunCommand("mnuOtBr");
    window.Item("keyNakrasNar")->trigger();
    window.Item("keyNakprNar")->trigger();
    StatementDialogOpenCount = 0;
    window.Item("kyeObr")->trigger();
    window.RunCommand("mnuObr");
    EXPECT_EQ(arguments, QList<int>({menu_argument::kRecentNorms, menu_argument::kRecentNorms, 0,
                                     menu_argument::kExpense, 0, 0, 0}));
    EXPECT_EQ(StatementDialogOpenCount, 2);
    // The main toolbar's click is logged, the operations toolbar's is not.
    EXPECT_TRUE(Log().contains("Кнопка тулбара Бракераж пищевых продуктов"));
    EXPECT_FALSE(Log().contains("Кнопка тулбара Оборотно-сальдовая ведомость"));
}

// A drop-down button with no command of its own opens its list wherever it is pressed; one with
// a command keeps its button for the command and its arrow for the list.
TEST_F(MainShellTest, ADropDownButtonWithoutACommandOpensItsListWhenPressed) {
    frmMain& window = MainWindow();
    window.show();
    const struct {
        QToolBar* bar;
        const char* key;
        bool opens;
    } cases[] = {{window.tbToolBar(), "keyVed", true},
                 {window.Toolbar11(), "keyNak", true},
                 {window.tbToolBar(), "keyVedKontr", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QAction* action = window.Item(QString::fromLatin1(c.key));
        ASSERT_NE(action, nullptr);
        QWidget* button = c.bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QPointer<QWidget> opened;
        // The list runs its own loop while it is open: it is looked at and closed from there.
        QTimer::singleShot(0, [&opened] {
            opened = QApplication::activePopupWidget();
            if (opened) {
                opened->close();
            }
        });
        const QPoint middle = button->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, middle, button->mapToGlobal(middle),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, button->mapToGlobal(middle),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        QApplication::processEvents();
        EXPECT_EQ(opened == action->menu(), c.opens);
    }
}

TEST_F(MainShellTest, TwoItemsOfOneModeReachOneWindow) {
    RegisterDefaultWindowClass([] { return new QWidget; });
    frmMain& window = MainWindow();
    window.show();
    window.RunCommand("mnuReceptur");
    window.RunCommand("mnuDiet");
    window.Item("SpravProducts")->trigger();
    QList<int> modes;
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList()) {
        modes.append(TableWindowMode(sub->widget()));
    }
    EXPECT_EQ(modes, QList<int>({43, 12}));
}

TEST_F(MainShellTest, FindOpensTheSearchCardOnlyForSearchableLists) {
    QList<int> rebuilds;
    RegisterMenuCommand("frmSD1.Search", [&](int rebuild) {
        rebuilds.append(rebuild);
        LastSearchKind = SavedRefKind;
    });
    frmMain& window = MainWindow();
    window.show();
    OpenChild(ProgramTables().windowCaption[12]);
    window.RunCommand("mnuPoisk");
    window.RunCommand("mnuPoisk");
    EXPECT_EQ(RefKind, 40);
    EXPECT_EQ(SavedRefKind, 12);
    EXPECT_EQ(SearchWindowCaption, "Продукты");
    // A list without searchable fields, and a mode above 43.
    OpenChild(ProgramTables().windowCaption[2]);
    window.RunCommand("mnuPoisk");
    OpenChild(ProgramTables().windowCaption[44]);
    window.RunCommand("mnuPoiskd");
    EXPECT_EQ(rebuilds, QList<int>({menu_argument::kRebuild, 0}));
}

TEST(PlannedDays, AnswerIsAWholeNumberOtherThanZero) {
    const struct {
        const char* answer;
        std::optional<int> count;
    } cases[] = {{"10", 10},
                 {" 7 ", 7},
                 {"0", std::nullopt},
                 {"десять", std::nullopt},
                 {"40000", std::nullopt},
                 {"-3", -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlannedDayCount(QString::fromUtf8(c.answer)), c.count) << c.answer;
    }
}

TEST_F(MainShellTest, PlannedDaysAreMadeOnceForTheFirstTypeOfMenu) {
    QList<int> opened;
    RegisterDefaultWindowClass([&] {
        opened.append(RefKind);
        return new QWidget;
    });
    AppDatabase().Execute("INSERT INTO type_menu (nazv) VALUES (\"Основное\")");
    AppDatabase().Execute("INSERT INTO type_menu (nazv) VALUES (\"Диета\")");
    frmMain& window = MainWindow();
    window.show();

    presenter_.QueueInput(QString());  // Cancel: nothing opens
    window.RunCommand("mnuDays");
    presenter_.QueueInput("0");
    presenter_.QueueAnswer(ui::Answer::No);
    window.RunCommand("mnuDays");
    EXPECT_EQ(opened, QList<int>{});

    presenter_.QueueInput("3");
    window.RunCommand("mnuDays");
    QStringList days;
    for (jet::Recordset rows = AppDatabase().OpenRecordset("select * from days order by id");
         !rows.EOF_(); rows.MoveNext()) {
        days.append(rows.value("dname").toString() + "/" + rows.value("id_type_menu").toString());
    }
    EXPECT_EQ(days, QStringList({"День 1/1", "День 2/1", "День 3/1"}));
    EXPECT_EQ(opened, QList<int>{31});
    // With days present the list comes forward without a question.
    window.RunCommand("mnuDays");
    EXPECT_EQ(presenter_.inputs().size(), 3u);
    EXPECT_EQ(opened, QList<int>{31});
}

TEST_F(MainShellTest, AssistantOpensInTheWorkAreaAndItsLinksRunMenuItems) {
    AssistantPagePath = settings::ProgramPath(QStringLiteral("Помощник/index.htm"));
    QDir().mkpath(QFileInfo(AssistantPagePath).path());
    QFile page(AssistantPagePath);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(
        "<html><body><a href=\"ДокументыХАССП\">ХАССП</a><a "
        "href=\"МенюТребование\">Меню-требование</a></body></html>");
    page.close();
    QStringList ran;
    RegisterMenuCommand(QStringLiteral("keyHass"), [&ran](int) { ran.append("keyHass"); });
    QList<int> opened;
    RegisterDefaultWindowClass([&] {
        opened.append(RefKind);
        return new QWidget;
    });

    MainWindow().show();
    const auto assistant = [] {
        for (QMdiSubWindow* sub : MainWindow().mdiArea()->subWindowList()) {
            if (sub->widget()->inherits("frmBrowser")) {
                return sub->widget();
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(assistant(), nullptr);
    EXPECT_TRUE(Visible("mnuBrowser"));
    emit assistant()->findChild<QTextBrowser*>()->anchorClicked(
        QUrl(QStringLiteral("ДокументыХАССП")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("keyHass")});
    // The requirement's link opens the requirements' journal, none being open.
    emit assistant()->findChild<QTextBrowser*>()->anchorClicked(
        QUrl(QStringLiteral("МенюТребование")));
    EXPECT_EQ(opened, QList<int>{ref_mode::Requirements});
    // Closing the child windows leaves the assistant.
    MainWindow().CloseChildWindowsExceptAssistant();
    EXPECT_NE(assistant(), nullptr);
    RegisterMenuCommand(QStringLiteral("keyHass"), nullptr);
}
