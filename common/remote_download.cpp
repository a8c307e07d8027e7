#include "common/remote_download.h"

#include "common/main_window_port.h"
#include "platform/net/http_client.h"

bool DownloadRemoteHelp(const QString& url, const QString& targetPath) {
    // The tool is a few megabytes; the download blocks the program while it runs.
    constexpr int kTimeoutSeconds = 300;
    // The text stays in the status bar after the download, as a trace of what was done.
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Идет скачивание программы удаленного доступа..."));
    return net::DownloadFile(url, targetPath, kTimeoutSeconds);
}
