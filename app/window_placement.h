#pragma once

#include <QRect>
#include <functional>

class QWidget;

// The main window's placement kept in the settings (MainLeft, MainTop, MainWidth, MainHeight
// in twips, MainState 0 normal, 1 minimised, 2 maximised) and its check against the screen's
// work area.

// A rectangle by its four edges, in twips or pixels as the caller says.
struct EdgeRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

// True when each edge of `window` lies inside `workArea` widened by 120 twips on every side.
bool RectInsideWorkArea(const EdgeRect& window, const EdgeRect& workArea);

// The work area in pixels: of the primary screen, or, without `primary` and with several
// screens, of the screen nearest `window`.
EdgeRect GetWorkAreaRect(bool primary, const QWidget* window);
EdgeRect RectPixelsToTwips(const EdgeRect& pixels);

struct MainPlacement {
    double left = 0;  // twips
    double top = 0;
    double width = 0;
    double height = 0;
    int state = 0;
};

// The placement the settings ask for, kept inside the work areas given in twips: the first
// (the primary screen's) gives the defaults of missing values, the second (nearest the
// placed window) the 80 % default of a placement that lies outside it. Without a stored state
// (a first start) the window is maximised. A stored value that is not a number gives the fixed
// fallback 1000, 1000, 10000, 7000.
MainPlacement PlacementFromSettings(const EdgeRect& primaryArea,
                                    const std::function<EdgeRect(const QRect&)>& nearestArea);

// Places the window in pixels from the settings (RestoreMainWindowPlacement).
void RestoreMainWindowPlacement(QWidget* window);
// Writes the window's placement to the settings (the rectangle unless minimised).
void SaveMainWindowPlacement(const QWidget* window);
