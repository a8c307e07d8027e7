#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace archives {

// Gives the next piece of an entry's data in `chunk`, empty once all was given; false when the
// data cannot be read.
using ChunkReader = std::function<bool(QByteArray& chunk)>;

// Writes a new ZIP archive at `zipPath` holding one entry `entryName` of `size` bytes, read
// through `read`. The archive is written under a temporary name beside `zipPath`, flushed and
// renamed when complete: a failed or interrupted write leaves nothing under `zipPath`. An
// existing file of that name is never replaced. False when it cannot be written.
bool WriteZip(const QString& zipPath, const QString& entryName, qint64 size,
              const QDateTime& modified, const ChunkReader& read);

}  // namespace archives
