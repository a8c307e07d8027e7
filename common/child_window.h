#pragma once

#include <QString>

class QAction;
class QToolBar;
class QWidget;

// The commands the main window and the window opener send to a list or document window.
// A window class derives from its Qt widget class and from this interface and overrides the
// commands it serves; the others do nothing, as a window without the command ignores it.
// The main window forwards a toolbar command ("Действия", the popup) only when the child has a
// QToolBar named "Toolbar1" holding an enabled action named by the command's key.
class ChildWindow {
public:
    virtual ~ChildWindow() = default;

    // Reloads what the window shows ("Обновить").
    virtual void ref() {}
    // Prints what the window shows, after the window's own questions.
    virtual void bPrint_Click() {}
    // Runs the command of the window's toolbar button with this key, as a click on it does.
    virtual void Toolbar1_ButtonClick(const QString& key) { (void)key; }
    // Reloads the window's state when it is brought forward again.
    virtual void Form_Activate() {}
};

// The window's commands, or nullptr for a window that serves none.
ChildWindow* ChildCommands(QWidget* window);

// The button of `toolbar` whose object name is the command's key; nullptr when it has none.
QAction* ToolbarAction(const QToolBar* toolbar, const QString& key);
