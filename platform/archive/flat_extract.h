#pragma once

#include <QString>
#include <QStringList>

// Unpacking of ZIP and 7z archives.
namespace archives {

enum class ExtractStatus {
    Ok,                  // every file of the archive was written
    SomeEntriesSkipped,  // unsafe entries were refused or a file could not be written
    Unreadable,          // the archive is missing, damaged or of an unknown kind
    OutOfMemory,
};

struct ExtractResult {
    ExtractStatus status = ExtractStatus::Ok;
    QStringList written;  // full paths of the files written
    QStringList refused;  // entry names refused as unsafe
    QString error;        // the first failure, for the log of a caller
};

// Writes every file of the archive directly into `targetFolder`, without the folders it lies
// in, replacing a file of the same name without asking. Entries whose path is absolute or
// contains a ".." component, and links, are refused. Names without the UTF-8 mark are read in
// the DOS Cyrillic code page, as archivers on Russian systems write them.
ExtractResult ExtractFlat(const QString& archivePath, const QString& targetFolder);

}  // namespace archives
