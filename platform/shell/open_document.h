#pragma once

#include <QString>
#include <functional>

namespace shell {

// Opens a file with the desktop's program for its type (a printout with the spreadsheet
// program, a PDF with the viewer) or a folder with the file manager. Returns false when
// the desktop's opener (xdg-open) could not start, or when opening is switched off. The desktop
// finds the program after the call returns: when it finds none, or the program fails at once,
// the failure handler is told later, from the event loop.
bool OpenDocument(const QString& path);
// Opens a web address with the desktop's browser, told alike.
bool OpenWebPage(const QString& url);

// Receives the message of an opening that failed, in Russian, for the user.
using OpenFailureHandler = std::function<void(const QString& message)>;
void SetOpenFailureHandler(OpenFailureHandler handler);

// Tests switch opening off so that nothing starts on the desktop.
void SetDesktopOpeningEnabled(bool enabled);
bool DesktopOpeningEnabled();

// Tests see what would be opened: while a watcher is set, every file, folder or address goes to
// it in place of the desktop, and its answer is returned. An empty watcher ends the watching.
using OpenWatcher = std::function<bool(const QString& target)>;
void SetOpenWatcher(OpenWatcher watcher);

}  // namespace shell
