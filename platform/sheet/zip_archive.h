#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace sheet {

// A workbook's parts through the archive layer, with the workbook's own messages.
// The entries of a ZIP archive by their paths, read whole into memory. False, with a reason,
// when the file is no readable archive or unpacks to more than the workbook limit (a guard
// against archives that expand without end).
bool ReadZipEntries(const QString& path, std::map<QString, QByteArray>* entries, QString* error);

// Writes `entries` as a new ZIP archive at `path`, compressed; a failed write leaves nothing
// under `path`.
bool WriteZipEntries(const QString& path, const std::map<QString, QByteArray>& entries,
                     QString* error);

}  // namespace sheet
