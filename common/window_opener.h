#pragma once

#include <QList>
#include <cstdint>
#include <functional>

class QMdiArea;
class QWidget;

// Every list, journal, document and analysis window opens by its mode through
// OpenTableWindow: the caller sets RefKind (and CurrentRecordId, CopyRowFlag, CurrentCardId
// as the mode needs, common/shared_state.h) and calls it. An open window of the mode is
// brought forward; otherwise the window class registered for the mode is created. Windows are
// identified by the mode they were opened with, not by their captions, which repeat.

// Makes a new, unshown window; the window reads RefKind and the other hand-over values while
// it is made.
using WindowFactory = std::function<QWidget*()>;

// Each subsystem registers the window class that serves its modes as that class is built.
void RegisterWindowClass(int mode, WindowFactory factory);
// The class of every mode no other class serves: the reference and journal window.
void RegisterDefaultWindowClass(WindowFactory factory);

// The main window's document area, in which the windows that do not wait open. Without one
// they open as windows of their own.
void SetWindowHost(QMdiArea* area);

// Opens the window of mode RefKind, or brings its open window forward (and, while
// RefreshOnReopen is set, makes it reload). Modes 33, 54 and 56, and 19 and 24 while
// PickFromListFlag is set, are shown modally: the call returns once the window has closed.
// Modes 50, 51, 60, 61 and 70 always open a new window. With `KeepHidden`, a new menu-requirement
// window (mode 50) stays hidden, among the LoadedWindows.
void OpenTableWindow(bool KeepHidden = false);

// Makes every open store document editor reload its rows.
void RefreshStoreDocumentWindows();
// Brings the dishes list forward and makes it reload.
void RefreshDishForms();
// Makes the first open reference window reload.
void RefreshReferenceWindows();
// Makes every open window of `mode` reload as its activation does.
void RefreshTableWindows(int mode);

// A window that shows one stored document names it here (its id, 0: none yet), so that the
// document opened again brings that window forward instead of a second one.
void SetWindowDocument(QWidget* window, std::int32_t documentId);
// Brings forward the open window of `mode` that shows document `documentId`; false when none
// does (a window already closing counts as none).
bool BringDocumentWindowForward(int mode, std::int32_t documentId);

// The loaded windows: those of the document area in the order they were opened, then the
// other windows of the application.
QList<QWidget*> LoadedWindows();
// The mode a window was opened with by OpenTableWindow; -1 for any other window.
int TableWindowMode(const QWidget* window);
