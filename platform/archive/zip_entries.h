#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace archives {

// The regular-file entries of a ZIP archive in memory, by their paths inside it.
using ZipEntries = std::map<QString, QByteArray>;

enum class ZipReadStatus {
    Ok,
    NotAnArchive,  // the file is missing or no archive the library can open
    Damaged,       // it opened but an entry could not be read
    TooLarge,      // the entries unpack to more than the limit; `entries` is incomplete
};

// Reads every regular-file entry of the archive at `path` whole into `entries`. The limit on
// the unpacked total guards against archives that expand without end: an entry whose declared
// size passes it is refused before it is unpacked. `reason` carries the
// library's words for NotAnArchive and Damaged.
ZipReadStatus ReadZipEntries(const QString& path, qint64 maxUnpackedBytes, ZipEntries& entries,
                             QString& reason);

// Writes `entries` as a new, compressed ZIP archive at `path`, names in UTF-8. The archive is
// written under a temporary name beside `path`, flushed and renamed when complete, replacing a
// file of that name: a failed write leaves nothing under `path`. False, with the reason, when
// it cannot be written.
bool WriteZipEntries(const QString& path, const ZipEntries& entries, QString& error);

}  // namespace archives
