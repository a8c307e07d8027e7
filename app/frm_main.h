#pragma once

#include <QMainWindow>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QToolBar;

// The main window: a multiple-document frame in which the list and document windows open,
// with the menu bar, the main and operations toolbars and the status bar. It is made on first
// use (filling a new database writes to its status bar before start-up shows it); its load
// runs when it is first shown, its unload when it closes. The message line of its status bar and
// its progress bar are what other parts write to.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }
    // Panel 1 of the status bar: the program-wide message line.
    QLabel* statusPanel1() const { return statusPanel1_; }
    QProgressBar* ProgressBar1() const { return progressBar_; }
    QToolBar* tbToolBar() const { return tbToolBar_; }
    QToolBar* Toolbar11() const { return toolbar11_; }

    // A menu item or toolbar action by its name; nullptr when there is none.
    QAction* Item(const QString& name) const;
    // Runs the command of the menu item `name` as choosing it does ("<name>_Click"); a
    // failure it lets through is shown and logged (RunGuarded). False when it has no command.
    bool RunCommand(const QString& name);

    // Switches the data menus and buttons off (false: no database is open).
    void SetMainMenusEnabled(bool p);
    // Shows or hides everything of the food store's accounting; switching it off closes the
    // child windows.
    void ВключениеВыключениеСклада(bool viklVkl);
    // Closes the windows besides the main window and the assistant as their close boxes do;
    // false when one refused and stays open.
    bool CloseChildWindowsExceptAssistant();
    // Unloads the loaded windows, the most recent first; a window that refuses stops it.
    // Without `all` the main window stays.
    void UnLoadAll(bool all);

    void mnuHelpManual_Click();
    void mnuPoisk_Click();

    // A dated ZIP of the database in "Архив"; its path, empty on failure. Without `not_mes`
    // the result is told to the user.
    QString АрхивироватьБазу(bool not_mes);
    // Hands the database file to the support letter.
    void СоздатьПисьмо();
    // What becomes of the windows open on the database a switch leaves.
    enum class OpenWindows {
        // Another file: they close first, as their close boxes do; one that refuses (an editor
        // whose user keeps it open) stops the switch.
        Close,
        // A copy of the working file: they work on with the copy, which holds what they show.
        CarryOn,
    };
    // Makes the database at `path` the working one: checked and brought up to date first; the
    // open one stays when that fails.
    bool SwitchDatabase(const QString& path, OpenWindows windows = OpenWindows::Close);
    // The file to save a copy of the database to, chosen in the save dialog that starts at
    // `start` (a folder or a proposed file); empty when cancelled.
    QString ChooseDatabaseCopyPath(const QString& start);
    // Makes a new database at `path` (which must not exist) holding the reference books of the
    // open one, then works with it; the open database is left as it was.
    bool MoveToNewDatabase(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void MDIForm_Unload();
    void BuildCommands();
    void BuildFileCommands();
    // Applies the switches of a database that has just become the working one.
    void DatabaseChanged();
    void ConnectItems();
    void ApplyNormsSwitch();
    void OnToolbarAction(QAction* action, bool mainToolbar);

    // Commands of the active child window.
    QWidget* ActiveChild() const;
    void ForwardToolbarKey(const QString& key);
    void EditCommand(bool copy, bool clear, bool paste);

    void mnuPoiskd_Click();
    void mnuDays_Click();
    void RunPrintout(const QString& printout, int argument = 0);
    int PrintoutEditionLayout() const;
    void TileChildren(bool horizontally);
    void FillWindowList(QMenu* menu);

    QMdiArea* mdiArea_;
    QLabel* statusPanel1_;
    QLabel* datePanel_;
    QLabel* timePanel_;
    QProgressBar* progressBar_;
    QToolBar* tbToolBar_;
    QToolBar* toolbar11_;
    std::map<QString, std::function<void()>> commands_;
    QString lastDrive_;  // the removable drive chosen last, offered again
    bool loaded_ = false;
    bool unloaded_ = false;
};

// The one main window, loaded (made, not shown) on first use.
frmMain& MainWindow();
bool IsMainWindowLoaded();
// Lets the database routines write the main window's message line and progress bar.
void InstallMainWindowPort();
// Unloads the main window, so that the next use loads it afresh (tests).
void UnloadMainWindow();
