#pragma once

#include <QString>

// What the database routines use of the main window: the message line of its status bar and
// its progress bar. Using either loads the main window (without showing it) when it is not
// loaded yet. The program installs the main window's port at start-up; until then, and in
// tools without windows, the calls change nothing.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // Panel 1 of the status bar.
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetProgress(int minimum, int maximum, int value) = 0;
    virtual void SetProgressValue(int value) = 0;
};

MainWindowPort& CurrentMainWindowPort();
// Installs `port` (nullptr: none) and returns the port it replaces.
MainWindowPort* SetMainWindowPort(MainWindowPort* port);
