#pragma once

#include <span>

class QMenuBar;

// The main window's menu bar as data: every menu and item in order with its name (the
// QAction's and QMenu's objectName), caption with its access letter, shortcut and start state.
struct MainMenuEntry {
    enum Flag : unsigned {
        kHidden = 1,     // not visible at start
        kOff = 2,        // not enabled at start
        kTicked = 4,     // a check item, ticked at start
        kCheckable = 8,  // a check item
        kSubmenu = 16,   // the entries one level deeper that follow belong to it
    };
    int level;            // 0: a menu of the bar; 1, 2, ...: items below it
    const char* name;     // empty for an unnamed separator
    const char* caption;  // "-" makes a separator
    const char* shortcut;
    unsigned flags;
    int mode;  // the window mode the item opens, or -1
};

std::span<const MainMenuEntry> MainMenuEntries();

// Fills the bar; each item's action is a child of its menu, named after the item.
void BuildMainMenu(QMenuBar* bar);
