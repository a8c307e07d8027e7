#include "common/remote_download.h"

#include "platform/net/http_client.h"

bool DownloadRemoteHelp(const QString& url, const QString& targetPath) {
    // The tool is a few megabytes; the download blocks the program while it runs.
    constexpr int kTimeoutSeconds = 300;
    return net::DownloadFile(url, targetPath, kTimeoutSeconds);
}
