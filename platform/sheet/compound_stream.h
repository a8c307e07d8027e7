#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sheet {

// Reads the stream `names` (the first of them present) of a compound file, the container of
// legacy Office files. False, with a reason naming the file, when the file is no compound
// file, holds none of the streams or the stream is larger than `maxBytes`.
bool ReadCompoundStream(const QString& path, const QStringList& names, qint64 maxBytes,
                        QByteArray* stream, QString* error);

}  // namespace sheet
