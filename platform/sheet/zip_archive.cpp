#include "platform/sheet/zip_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <memory>

namespace sheet {
namespace {

constexpr qint64 kMaxUnpackedBytes = 512LL * 1024 * 1024;

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

}  // namespace

bool ReadZipEntries(const QString& path, std::map<QString, QByteArray>* entries, QString* error) {
    std::unique_ptr<archive, ReadDeleter> reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) !=
        ARCHIVE_OK) {
        *error = QStringLiteral("Файл не является книгой xlsx: ") +
                 QString::fromUtf8(archive_error_string(reader.get()));
        return false;
    }
    qint64 total = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG) {
            continue;
        }
        QByteArray data;
        char buffer[65536];
        la_ssize_t size = 0;
        while ((size = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
            total += size;
            if (total > kMaxUnpackedBytes) {
                *error = QStringLiteral("Книга %1 слишком велика: в распакованном виде больше %2 МБ")
                             .arg(path)
                             .arg(kMaxUnpackedBytes / (1024 * 1024));
                return false;
            }
            data.append(buffer, static_cast<qsizetype>(size));
        }
        if (size < 0) {
            *error = QString::fromUtf8(archive_error_string(reader.get()));
            return false;
        }
        (*entries)[QString::fromUtf8(archive_entry_pathname(entry))] = data;
    }
    if (status != ARCHIVE_EOF) {
        *error = QString::fromUtf8(archive_error_string(reader.get()));
        return false;
    }
    return true;
}

bool WriteZipEntries(const QString& path, const std::map<QString, QByteArray>& entries,
                     QString* error) {
    std::unique_ptr<archive, WriteDeleter> writer(archive_write_new());
    archive_write_set_format_zip(writer.get());
    archive_write_zip_set_compression_deflate(writer.get());
    if (archive_write_open_filename(writer.get(), QFile::encodeName(path).constData()) !=
        ARCHIVE_OK) {
        *error = QString::fromUtf8(archive_error_string(writer.get()));
        return false;
    }
    for (const auto& [name, data] : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), data.size());
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(writer.get(), data.constData(), data.size()) != data.size()) {
            *error = QString::fromUtf8(archive_error_string(writer.get()));
            return false;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        *error = QString::fromUtf8(archive_error_string(writer.get()));
        return false;
    }
    return true;
}

}  // namespace sheet
