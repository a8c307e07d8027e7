#include "app/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "app/default_collection_name.h"
#include "app/dialog_placement.h"
#include "app/main_menu_layout.h"
#include "app/main_toolbars.h"
#include "app/window_placement.h"
#include "calc/season_loss.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/command_barrier.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "services/frm_browser.h"
#include "services/main_menu_runner.h"

namespace {

QPointer<frmMain>& Instance() {
    static QPointer<frmMain> instance;
    return instance;
}

// Writing to the status bar or the progress bar loads the main window, without showing it.
class LoadingMainWindowPort : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { MainWindow().statusPanel1()->setText(text); }
    void SetProgress(int minimum, int maximum, int value) override {
        MainWindow().ProgressBar1()->setRange(minimum, maximum);
        SetProgressValue(value);
    }
    // A bar at its start reads empty, as between operations, never a "0%" left standing.
    void SetProgressValue(int value) override {
        QProgressBar* bar = MainWindow().ProgressBar1();
        bar->setValue(value);
        bar->setTextVisible(value > bar->minimum());
    }
    void BringForward() override {
        if (IsMainWindowLoaded()) {
            MainWindow().raise();
            MainWindow().activateWindow();
        }
    }
    // Menus belong to a loaded main window only.
    void SetMenuItemVisible(const QString& name, bool visible) override {
        if (QAction* item = IsMainWindowLoaded() ? MainWindow().Item(name) : nullptr) {
            item->setVisible(visible);
        }
    }
    void SetMenuItemEnabled(const QString& name, bool enabled) override {
        if (QAction* item = IsMainWindowLoaded() ? MainWindow().Item(name) : nullptr) {
            item->setEnabled(enabled);
        }
    }
    void PopupMenu(const QString& name, const QPoint& globalPosition) override {
        if (auto* menu = IsMainWindowLoaded() ? MainWindow().findChild<QMenu*>(name) : nullptr) {
            menu->popup(globalPosition);
        }
    }
};

// Buttons show pictures from the desktop's icon theme; without a desktop session (tests, a
// bare window manager) Qt knows no theme, so the installed one is named.
void EnsureIconTheme() {
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) {
        return;
    }
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder)) {
            paths.append(folder);
        }
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

bool StoredCheckMark(const char* key) {
    const QString text = settings::ReadSettingText(settings::kSettingsSection, QLatin1String(key),
                                                   QStringLiteral("1"));
    return text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 &&
           text != QLatin1String("0");
}

void SaveCheckMark(const char* key, bool checked) {
    settings::WriteSetting(settings::kSettingsSection, QLatin1String(key),
                           checked ? QStringLiteral("True") : QStringLiteral("False"));
}

void SetVisible(const frmMain& window, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names) {
        if (QAction* item = window.Item(QLatin1String(name))) {
            item->setVisible(visible);
        }
    }
}

void SetEnabled(const frmMain& window, std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names) {
        if (QAction* item = window.Item(QLatin1String(name))) {
            item->setEnabled(enabled);
        }
    }
}

// The windows loaded besides the main window: the document windows and the windows of their
// own; the main window's menus and dialogs go with it.
QList<QWidget*> OtherLoadedWindows(const QWidget* main) {
    QList<QWidget*> windows;
    for (QWidget* window : LoadedWindows()) {
        const bool child = qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr;
        if (window != main && (child || window->parentWidget() == nullptr) &&
            qobject_cast<QMenu*>(window) == nullptr) {
            windows.append(window);
        }
    }
    return windows;
}

// Closes a window as its close box does, so its own unload handling runs, and releases it
// once control returns to the event loop; false when it refused.
bool UnloadWindow(QWidget* window) {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* target = frame ? frame : window;
    if (!target->close()) {
        return false;
    }
    if (!target->testAttribute(Qt::WA_DeleteOnClose)) {
        target->deleteLater();
    }
    return true;
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      mdiArea_(new QMdiArea(this)),
      statusPanel1_(new QLabel(this)),
      datePanel_(new QLabel(this)),
      timePanel_(new QLabel(this)),
      progressBar_(new QProgressBar(this)),
      tbToolBar_(new QToolBar(QStringLiteral("Панель инструментов"), this)),
      toolbar11_(new QToolBar(QStringLiteral("Панель операций"), this)) {
    setObjectName(QStringLiteral("frmMain"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    SetWindowHost(mdiArea_);
    CentreOwnerlessDialogsOver(this);
    // The assistant page opens in the document area; its links run this window's items.
    SetAssistantWindowOpener([area = QPointer<QMdiArea>(mdiArea_)] {
        if (area) {
            frmBrowser::Show(area);
        }
    });
    services::SetMainMenuRunner([window = QPointer<frmMain>(this)](const QString& item) {
        return window && window->RunCommand(item);
    });

    BuildMainMenu(menuBar());
    EnsureIconTheme();
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolbar11_->setObjectName(QStringLiteral("Toolbar11"));
    BuildToolbar(tbToolBar_, MainToolbarEntries());
    BuildToolbar(toolbar11_, OperationsToolbarEntries());
    addToolBar(tbToolBar_);
    addToolBarBreak();
    addToolBar(toolbar11_);

    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    statusBar()->addWidget(statusPanel1_, 1);
    statusBar()->addPermanentWidget(progressBar_);
    progressBar_->setTextVisible(false);  // empty until an operation runs
    statusBar()->addPermanentWidget(datePanel_);
    statusBar()->addPermanentWidget(timePanel_);
    // The date and time panels keep themselves current, as a status bar's clock does.
    const auto showClock = [this] {
        datePanel_->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        timePanel_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    };
    showClock();
    auto* clock = new QTimer(this);
    ConnectGuarded(clock, &QTimer::timeout, this, showClock);
    clock->start(10000);

    BuildCommands();
    ConnectItems();
    // The start-up repair works from here on; the rest of the load waits for the first show,
    // so that a database prepared meanwhile counts.
    MainWindowLoaded = -1;
}

void frmMain::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        // Nothing may leave an event handler: a failure of the start-up checks is told here.
        RunGuarded(windowTitle(), [this] { MDIForm_Load(); });
    }
    QMainWindow::showEvent(event);
}

QAction* frmMain::Item(const QString& name) const {
    return name.isEmpty() ? nullptr : findChild<QAction*>(name);
}

bool frmMain::RunCommand(const QString& name) {
    const auto found = commands_.find(name);
    if (found == commands_.end()) {
        return false;
    }
    RunGuarded(name, found->second);
    return true;
}

void frmMain::MDIForm_Load() {
    // Program-wide state of a fresh start.
    LastSearchKind = -1;
    StatementDialogOpenCount = 0;
    MainWindowLoaded = -1;
    SetVisible(*this, {"mnuImpSbor"}, true);
    // The window's last placement; a waiting updater replaces the old one.
    RestoreMainWindowPlacement(this);
    RunMenuCommand(QStringLiteral("ReplaceUpdaterFromWinSys"));
    // No search group is being changed yet.
    ListSearching().stopChangingSection();
    // Toolbars and status bar as the user left them.
    Item(QStringLiteral("mnuViewToolbar"))->setChecked(StoredCheckMark("Tool0"));
    Item(QStringLiteral("mnuOper"))->setChecked(StoredCheckMark("Tool1"));
    Item(QStringLiteral("mnuViewStatusBar"))->setChecked(StoredCheckMark("StBar"));
    statusBar()->setVisible(Item(QStringLiteral("mnuViewStatusBar"))->isChecked());
    tbToolBar_->setVisible(Item(QStringLiteral("mnuViewToolbar"))->isChecked());
    // The dish volumes by meal command is always shown.
    SetVisible(*this, {"mnuObjem"}, true);
    // An open database gets its default collection name; without one the main menus go.
    if (DatabaseOpened) {
        DefaultCollectionName();
    } else {
        SetMainMenusEnabled(false);
    }
    // Commands this edition does not offer, and those it always does.
    SetVisible(*this, {"mnuToolsLock", "mnuTools0", "mnuSprUsers", "mnuExportXML"}, false);
    SetVisible(*this, {"mnuImpSbor", "mnuFileBar33", "mnuFileBar3"}, true);
    // The program folder's working folders.
    for (const char* folder : {"Архив", "Документы", "Импорт", "Экспорт"}) {
        QDir().mkpath(settings::ProgramPath(QString::fromUtf8(folder)));
    }
    // Norms commands follow the database's norms switch.
    ApplyNormsSwitch();
    // Diet and fat accounting commands are not offered.
    SetVisible(
        *this,
        {"mnuDiet", "mnuFileBar25", "mnuUchetZhirov", "mnuVidZhir", "mnuTipZhar", "mnuFileBar24"},
        false);
    // The assistant page when it is installed, else its commands go.
    if (QFileInfo::exists(AssistantPagePath)) {
        OpenAssistant(false);
    } else {
        SetVisible(*this, {"mnuBrowser", "keyStart"}, false);
    }
    // The plain title, without a document name.
    setWindowTitle(kApplicationTitle);
    // Store commands and the database's start-up checks.
    if (DatabaseOpened) {
        ВключениеВыключениеСклада(StoreAccountingOn());
        // The check is repeated at the next start.
        SkipAndLogErrors([] { CheckSeasonLossTable(AppDatabase()); });
        StripLineBreaksFromNames();
        SetVisible(*this,
                   {"mnuVedKon", "mnuSostav1", "mnuVedKon1", "mnuSostav", "keyNet", "keyBru",
                    "keyVedNt", "keyVedBr"},
                   true);
    }
    // The start is logged and the window reports ready.
    LogAction(QStringLiteral("Открыто главное окно"));
    statusPanel1_->setText(QStringLiteral("Готово"));
}

void frmMain::ApplyNormsSwitch() {
    // Without a working database the norms commands stay off, whatever file is still open.
    const bool norms = DatabaseOpened && NormsReferenceOn();
    SetEnabled(*this,
               {"mnuNorms", "mnuVedKon", "mnuVedKon1", "mnuSostav", "mnuSostav1", "mnuPM", "keyPl",
                "keyVedKontr", "keyVed"},
               norms);
}

void frmMain::SetMainMenusEnabled(bool p) {
    SetVisible(*this,
               {"mnuEdit", "mnuView", "mnuSpravohnik", "mnuStorage", "mnuReports", "mnuMenu",
                "mnuWindow", "mnuOtJ1", "mnuJur1", "MnuBookUschOtch", "mnuReceptur", "mnuFilePrint",
                "mnufilebar1", "mnuTools1"},
               p);
    toolbar11_->setVisible(p);
    SetEnabled(*this,
               {"mnuFileSaveAs", "mnuFileSaveTo", "mnuFileClose", "mnuToolsAcc", "mnuToolsArh",
                "mnuToolsMail", "mnu1C", "keyHASSP", "mnuAvtPrich", "mnuNevDB", "mnuProverka",
                "mnuImpSbor"},
               p);
    for (QAction* button : tbToolBar_->actions()) {
        if (!button->isSeparator()) {
            button->setEnabled(p);
        }
    }
    SetEnabled(*this, {"keyNew", "Open", "keyHelp", "keyMailTP"}, true);
    SetEnabled(*this, {"keyStart"}, p);
}

void frmMain::ВключениеВыключениеСклада(bool viklVkl) {
    static constexpr std::initializer_list<const char*> kStoreGroup = {
        "mnuStorage",   "mnuOper",      "mnuAvtPrich",     "mnuTools1", "mnuOtJ1",  "mnufilebar23",
        "mnuFileBar22", "mnuVedNacop",  "mnuVed",          "mnuVed1",   "mnuVed2",  "mnuVed3",
        "mnuJur1",      "mnuJur",       "MnuBookUschOtch", "mnuObr22",  "mnuObr1",  "mnuVedost",
        "mnuStr",       "mnuNaklSkl",   "mnuBrakerajProd", "mnuAnDD",   "mnuSlVed", "mnuInVed",
        "mnuFileBar12", "mnuFileBar15", "mnuFileBar155",   "keyBr"};
    if (viklVkl) {
        toolbar11_->setVisible(Item(QStringLiteral("mnuOper"))->isChecked());
        SetVisible(*this, kStoreGroup, true);
    } else {
        toolbar11_->setVisible(false);
        SetVisible(*this, kStoreGroup, false);
        CloseChildWindowsExceptAssistant();
    }
    tbToolBar_->setVisible(Item(QStringLiteral("mnuViewToolbar"))->isChecked());
}

bool frmMain::CloseChildWindowsExceptAssistant() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : OtherLoadedWindows(this)) {
        windows.append(window);
    }
    bool closed = true;
    for (qsizetype i = windows.size(); i >= 1; --i) {
        if (windows[i - 1] && !windows[i - 1]->inherits("frmBrowser")) {
            closed = UnloadWindow(windows[i - 1]) && closed;
        }
    }
    return closed;
}

void frmMain::UnLoadAll(bool all) {
    // The main window itself is the one closing when `all` is set; the others go first, the
    // most recent first, and one that refuses stops the rest.
    (void)all;
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : OtherLoadedWindows(this)) {
        windows.append(window);
    }
    for (qsizetype i = windows.size(); i >= 1; --i) {
        if (windows[i - 1] && !UnloadWindow(windows[i - 1])) {
            return;
        }
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        // A failure of the disk at the end is told, and the program closes all the same.
        RunGuarded(windowTitle(), [this] { MDIForm_Unload(); });
    }
    event->accept();
}

void frmMain::MDIForm_Unload() {
    SaveMainWindowPlacement(this);
    SaveCheckMark("Tool0", Item(QStringLiteral("mnuViewToolbar"))->isChecked());
    SaveCheckMark("Tool1", Item(QStringLiteral("mnuOper"))->isChecked());
    SaveCheckMark("StBar", Item(QStringLiteral("mnuViewStatusBar"))->isChecked());
    // Each working copy is emptied on its own; a missing one is passed over. A failing disk is
    // told, and the windows are still asked to close, each with its own question.
    RunGuarded(windowTitle(), [] {
        for (const char* sql : {"DELETE menutr1.* From menutr1;", "DELETE menutm1.* From menutm1;",
                                "DELETE menutr_point1.* From menutr_point1;"}) {
            SkipAndLogErrors([sql] { AppDatabase().Execute(QString::fromUtf8(sql)); });
        }
    });
    UnLoadAll(true);
}

frmMain& MainWindow() {
    if (Instance().isNull()) {
        Instance() = new frmMain;
        Instance()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *Instance();
}

void InstallMainWindowPort() {
    static LoadingMainWindowPort port;
    SetMainWindowPort(&port);
}

bool IsMainWindowLoaded() {
    return !Instance().isNull();
}

void UnloadMainWindow() {
    delete Instance().data();
}
