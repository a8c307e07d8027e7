#pragma once

#include <QString>
#include <functional>

namespace shell {

// Opens a file with the desktop's program for its type (a printout with the spreadsheet
// program, a PDF with the viewer) or a folder with the file manager. Returns false when
// the desktop could not open it, or when opening is switched off.
bool OpenDocument(const QString& path);
// Opens a web address with the desktop's browser.
bool OpenWebPage(const QString& url);

// Tests switch opening off so that nothing starts on the desktop.
void SetDesktopOpeningEnabled(bool enabled);
bool DesktopOpeningEnabled();

// Tests see what would be opened: while a watcher is set, every file, folder or address goes to
// it in place of the desktop, and its answer is returned. An empty watcher ends the watching.
using OpenWatcher = std::function<bool(const QString& target)>;
void SetOpenWatcher(OpenWatcher watcher);

}  // namespace shell
