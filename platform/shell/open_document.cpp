#include "platform/shell/open_document.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {
namespace {

bool& OpeningEnabled() {
    static bool enabled = true;
    return enabled;
}

OpenWatcher& Watcher() {
    static OpenWatcher watcher;
    return watcher;
}

}  // namespace

bool OpenDocument(const QString& path) {
    if (Watcher()) {
        return Watcher()(path);
    }
    return OpeningEnabled() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenWebPage(const QString& url) {
    if (Watcher()) {
        return Watcher()(url);
    }
    return OpeningEnabled() && QDesktopServices::openUrl(QUrl(url));
}

void SetDesktopOpeningEnabled(bool enabled) { OpeningEnabled() = enabled; }
bool DesktopOpeningEnabled() { return OpeningEnabled(); }

void SetOpenWatcher(OpenWatcher watcher) {
    Watcher() = std::move(watcher);
}

}  // namespace shell
