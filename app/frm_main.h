#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: a multiple-document frame in which the list and document windows open.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};
