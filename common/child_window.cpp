#include "common/child_window.h"

#include <QWidget>

ChildWindow* ChildCommands(QWidget* window) {
    return dynamic_cast<ChildWindow*>(window);
}
