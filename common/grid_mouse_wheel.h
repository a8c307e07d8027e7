#pragma once

class QWidget;

// Gives every grid (QTableView) of `window` the program's wheel scrolling: the grid under the
// cursor scrolls by the desktop's lines per notch, ten times as far for a single notch with
// only Shift held, and the rotation of high-resolution wheels is gathered until it makes a
// notch. Hooking a window again leaves its grids as they are.
void HookGridMouseWheel(QWidget* window);
