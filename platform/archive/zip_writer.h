#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace archives {

// Gives the next piece of an entry's data in `chunk`, empty once all was given; false when the
// data cannot be read.
using ChunkReader = std::function<bool(QByteArray& chunk)>;

// Takes the next piece of the archive's bytes, in order; false when they cannot be written.
using ChunkWriter = std::function<bool(const char* data, qint64 size)>;

// Writes a ZIP archive holding one entry `entryName` of `size` bytes, read through `read`, to
// `write`. False when the data cannot be read or written, or comes short or long of `size`;
// the caller then drops what was written.
bool WriteZip(const ChunkWriter& write, const QString& entryName, qint64 size,
              const QDateTime& modified, const ChunkReader& read);

}  // namespace archives
