/*
 * Passes the reading and writing of ZIP archives on to the archive layer, adding the size limit
 * for reading and turning each failed status into a message for the user.
 */
#include "platform/sheet/zip_archive.h"

#include "platform/archive/zip_entries.h"

namespace sheet {
namespace {

// The LL makes the whole product 64-bit. It comes to 536,870,912 bytes, which the message below
// divides back to 512.
constexpr qint64 kMaxUnpackedBytes = 512LL * 1024 * 1024;

}  // namespace

bool ReadZipEntries(const QString& path, std::map<QString, QByteArray>* entries, QString* error) {
    QString reason;
    switch (archives::ReadZipEntries(path, kMaxUnpackedBytes, *entries, reason)) {
        case archives::ZipReadStatus::Ok:
            return true;
        case archives::ZipReadStatus::NotAnArchive:
            *error = QStringLiteral("Файл не является книгой xlsx: ") + reason;
            return false;
        case archives::ZipReadStatus::TooLarge:
            *error = QStringLiteral("Книга %1 слишком велика: в распакованном виде больше %2 МБ")
                         .arg(path)
                         .arg(kMaxUnpackedBytes / (1024 * 1024));
            return false;
        case archives::ZipReadStatus::Damaged:
            // Leaves the switch so that the archive layer's reason is passed on unchanged, without
            // a prefix.
            break;
    }
    *error = reason;
    return false;
}

bool WriteZipEntries(const QString& path, const std::map<QString, QByteArray>& entries,
                     QString* error) {
    return archives::WriteZipEntries(path, entries, *error);
}

}  // namespace sheet
