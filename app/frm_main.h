#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QProgressBar;

// The main window: a multiple-document frame in which the list and document windows open.
// Its load (the constructor) first sets MainWindowLoaded; the message line of its status bar
// and its progress bar are what other parts write to.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }
    // Panel 1 of the status bar: the program-wide message line.
    QLabel* statusPanel1() const { return statusPanel1_; }
    QProgressBar* ProgressBar1() const { return progressBar_; }

private:
    QMdiArea* mdiArea_;
    QLabel* statusPanel1_;
    QProgressBar* progressBar_;
};

// The one main window, loaded (made, not shown) on first use.
frmMain& MainWindow();
bool IsMainWindowLoaded();
// Lets the database routines write the main window's message line and progress bar.
void InstallMainWindowPort();
// Unloads the main window, so that the next use loads it afresh (tests).
void UnloadMainWindow();
