#pragma once

#include <QPoint>
#include <QString>

// What the database routines and the child windows use of the main window: the message line of
// its status bar, its progress bar and its menus. Using either loads the main window (without showing it) when it is not
// loaded yet. The program installs the main window's port at start-up; until then, and in
// tools without windows, the calls change nothing.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Panel 1 of the status bar.
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetProgress(int minimum, int maximum, int value) = 0;
    virtual void SetProgressValue(int value) = 0;
    // Brings the main window forward (a printout does before its closing message).
    virtual void BringForward() {}

    // The menus and menu items that child windows take over while they are active ("mnuDeySpr",
    // "mnuDS0".., "mnuPoisk", "mnuPoiskd"), by name. These change nothing while the main
    // window is not loaded.
    virtual void SetMenuItemVisible(const QString& name, bool visible) {
        (void)name;
        (void)visible;
    }
    virtual void SetMenuItemEnabled(const QString& name, bool enabled) {
        (void)name;
        (void)enabled;
    }
    // Pops the menu up at a position of the screen.
    virtual void PopupMenu(const QString& name, const QPoint& globalPosition) {
        (void)name;
        (void)globalPosition;
    }
};

MainWindowPort& CurrentMainWindowPort();
// Installs `port` (nullptr: none) and returns the port it replaces.
MainWindowPort* SetMainWindowPort(MainWindowPort* port);
