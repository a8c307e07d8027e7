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
    TooLarge,  // the entries unpack past the limits; nothing of the archive is kept
};

// Bounds on what one archive may unpack to, so that a small hostile archive cannot fill the
// disk or the folder. Past `ratioFloor` bytes, the unpacked total may be at most `maxRatio`
// times the size of the archive file; no archive may hold more than `maxEntries` entries.
struct ExtractLimits {
    qint64 maxTotalBytes = qint64(1) << 30;  // 1 GiB
    qint64 ratioFloor = qint64(64) << 20;    // 64 MiB
    qint64 maxRatio = 100;
    int maxEntries = 10000;
};

struct ExtractResult {
    ExtractStatus status = ExtractStatus::Ok;
    QStringList written;  // full paths of the files written
    QStringList refused;  // entry names refused as unsafe
    // The first failure, for the log of a caller; for TooLarge what the archive does, to follow
    // "the archive" in a sentence: "содержит больше 10000 файлов".
    QString error;
};

// Writes every file of the archive directly into `targetFolder`, without the folders it lies
// in, replacing a file of the same name without asking. Entries whose path is absolute or
// contains a ".." component, and links, are refused. Names without the UTF-8 mark are read in
// the DOS Cyrillic code page, as archivers on Russian systems write them. An archive that
// unpacks past `limits` is refused as a whole: the files it wrote are removed, and no entry is
// written past the limit.
ExtractResult ExtractFlat(const QString& archivePath, const QString& targetFolder,
                          const ExtractLimits& limits = {});

}  // namespace archives
