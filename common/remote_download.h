#pragma once

#include <QString>

// Downloads the remote-access tool from `url` into `targetPath`, replacing an older file.
// True only when this download succeeded (status 200, file written): an older file at the
// path does not make a failed download look successful.
bool DownloadRemoteHelp(const QString& url, const QString& targetPath);
