#include "app/frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include "app/default_collection_name.h"
#include "db/main_window_port.h"
#include "db/program_values.h"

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
        MainWindow().ProgressBar1()->setValue(value);
    }
    void SetProgressValue(int value) override { MainWindow().ProgressBar1()->setValue(value); }
};

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      mdiArea_(new QMdiArea(this)),
      statusPanel1_(new QLabel(this)),
      progressBar_(new QProgressBar(this)) {
    MainWindowLoaded = -1;
    setWindowTitle(QApplication::applicationDisplayName());
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    statusBar()->addWidget(statusPanel1_, 1);
    statusBar()->addPermanentWidget(progressBar_);
    resize(1024, 720);
    if (DatabaseOpened) {
        DefaultCollectionName();
    }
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
