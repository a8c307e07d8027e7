#pragma once

#include <span>

class QToolBar;

// The buttons of the main toolbar tbToolBar and of the store operations toolbar Toolbar11,
// in order, with their drop-down items. Each button and item is a QAction named after its key.
struct ToolbarEntry {
    const char* key;      // empty for a separator
    const char* tooltip;  // a drop-down item's text
    const char* icon;     // freedesktop icon name
    bool dropDown;        // the entries that follow with `item` set belong to its menu
    bool item;            // an item of the last drop-down button
};

std::span<const ToolbarEntry> MainToolbarEntries();
std::span<const ToolbarEntry> OperationsToolbarEntries();

// Fills the toolbar. A drop-down button's action carries a menu of its items; clicking the
// arrow only opens the menu.
void BuildToolbar(QToolBar* bar, std::span<const ToolbarEntry> entries);
