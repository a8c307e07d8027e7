#pragma once

#include <QString>

namespace archives {

// Writes a new ZIP archive at `zipPath` holding the file `filePath` under `entryName`.
// False, with no archive left behind, when it cannot be written.
bool WriteZip(const QString& zipPath, const QString& filePath, const QString& entryName);

}  // namespace archives
