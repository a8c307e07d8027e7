#include "platform/shell/open_document.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {
namespace {

bool& OpeningEnabled() {
    static bool enabled = true;
    return enabled;
}

}  // namespace

bool OpenDocument(const QString& path) {
    return OpeningEnabled() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenWebPage(const QString& url) {
    return OpeningEnabled() && QDesktopServices::openUrl(QUrl(url));
}

void SetDesktopOpeningEnabled(bool enabled) { OpeningEnabled() = enabled; }
bool DesktopOpeningEnabled() { return OpeningEnabled(); }

}  // namespace shell
