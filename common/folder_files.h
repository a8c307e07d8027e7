#pragma once

#include <QString>
#include <QStringList>

// Full paths of the files of `folder` whose names fit the wildcard pattern "*" followed by
// `mask` (letter case counting), in the order the file system lists them. A depth of 1 lists
// the folder alone, a depth of n goes n - 1 levels of subfolders down, 0 or less goes down
// through every level. Linked folders are not entered.
QStringList ListFolderFiles(const QString& folder, const QString& mask, int depth);
