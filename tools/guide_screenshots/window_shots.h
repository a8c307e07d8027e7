#pragma once

#include <QString>

class QMdiSubWindow;
class QWidget;

// Where the pictures go; set once before the first is saved.
void SetPictureFolder(const QString& folder);
// Saves what `window` shows as <folder>/<file> (PNG), written under a temporary name and
// renamed into place. False, with the reason on the standard error, when it cannot.
bool SavePicture(QWidget* window, const QString& file);
// The number of pictures that could not be saved.
int FailedPictures();

// Presses the visible button of `window` captioned `caption` (accelerator marks aside);
// false, with a line on the standard error, when it has none.
bool PressButton(QWidget* window, const QString& caption);

// Lets the event loop run for `ms` milliseconds: windows lay out, load and paint.
void Settle(int ms);

// The active window of the main window's document area, or nullptr.
QMdiSubWindow* ActiveChild();
// Runs the menu command `name` as choosing it does and waits for its window; the window it
// brought forward, or nullptr when none came.
QMdiSubWindow* OpenByCommand(const QString& name);
// Saves the active document-area window as `file`; false when there is none or saving failed.
bool SaveActiveChild(const QString& file);
// Closes every window of the document area.
void CloseChildren();
