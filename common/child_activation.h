#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QWidget;

// Tells a window in the main window's document area when it becomes, or stops being, the
// active child. Only a change counts: the area reports its active child again when the main
// window gets the focus back from a dialog. The activation runs after the window that lost it
// has given the menus back.
class ChildActivation : public QObject {
public:
    ChildActivation(QWidget* window, std::function<void()> activate,
                    std::function<void()> deactivate);

    // Follows the document area the window now sits in; the window calls it when shown.
    void connectToDocumentArea();

private:
    void onSubWindowActivated(QMdiSubWindow* active);

    QWidget* window_;
    std::function<void()> activate_;
    std::function<void()> deactivate_;
    QPointer<QMdiSubWindow> frame_;
    bool active_ = false;
};
