#pragma once

class QWidget;

// Dialogs made without an owner (several take the active window as their owner, and at times no
// window is active) open centred over `main`, inside its screen's work area, as a dialog with an
// owner does; not at the middle of the screen, away from a main window that does not fill it. A
// dialog that places itself stays where it put itself. Lasts as long as `main`.
void CentreOwnerlessDialogsOver(QWidget* main);
