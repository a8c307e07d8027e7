/*
 * Finds a window's command interface by a run-time cast and a toolbar's button by comparing object
 * names, giving nullptr without a match.
 */
#include "common/child_window.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

ChildWindow* ChildCommands(QWidget* window) {
    return dynamic_cast<ChildWindow*>(window);
}

QAction* ToolbarAction(const QToolBar* toolbar, const QString& key) {
    for (QAction* action : toolbar->actions()) {
        if (action->objectName() == key) {
            return action;
        }
    }
    return nullptr;
}
