#pragma once

#include <QString>

// Program-wide values of the main window that the search card and the report parameter dialog
// share with it.

// Mode for which the search card was built last; -1 when the main window opens.
inline int LastSearchKind = -1;
// Caption of the window that "Найти..." searches.
inline QString SearchWindowCaption;
// Turnover-statement requests in this run; 1 is the first opening of that dialog kind.
inline int StatementDialogOpenCount = 0;
