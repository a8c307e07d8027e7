#include "platform/archive/zip_entries.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <memory>

#include "platform/archive/utf8_names.h"
#include "platform/shell/durable_file.h"

namespace archives {
namespace {

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

QString Reason(archive* a) {
    return QString::fromUtf8(archive_error_string(a));
}

bool WriteEntriesArchive(const QString& path, const ZipEntries& entries, QString& error) {
    const Utf8Names utf8Names;
    std::unique_ptr<archive, WriteDeleter> writer(archive_write_new());
    archive_write_set_format_zip(writer.get());
    archive_write_zip_set_compression_deflate(writer.get());
    archive_write_set_options(writer.get(), "zip:hdrcharset=UTF-8");
    if (archive_write_open_filename(writer.get(), QFile::encodeName(path).constData()) !=
        ARCHIVE_OK) {
        error = Reason(writer.get());
        return false;
    }
    for (const auto& [name, data] : entries) {
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), data.size());
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(writer.get(), data.constData(), size_t(data.size())) !=
                data.size()) {
            error = Reason(writer.get());
            return false;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        error = Reason(writer.get());
        return false;
    }
    return true;
}

}  // namespace

ZipReadStatus ReadZipEntries(const QString& path, qint64 maxUnpackedBytes, ZipEntries& entries,
                             QString& reason) {
    const Utf8Names utf8Names;
    std::unique_ptr<archive, ReadDeleter> reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) !=
        ARCHIVE_OK) {
        reason = Reason(reader.get());
        return ZipReadStatus::NotAnArchive;
    }
    qint64 total = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG) {
            continue;
        }
        // The size the archive declares is refused before anything is unpacked; the count of
        // what is unpacked still holds where an archive does not declare it, or lies.
        if (archive_entry_size_is_set(entry) != 0 &&
            archive_entry_size(entry) > maxUnpackedBytes - total) {
            return ZipReadStatus::TooLarge;
        }
        QByteArray data;
        char buffer[65536];
        la_ssize_t size = 0;
        while ((size = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
            total += size;
            if (total > maxUnpackedBytes) {
                return ZipReadStatus::TooLarge;
            }
            data.append(buffer, qsizetype(size));
        }
        if (size < 0) {
            reason = Reason(reader.get());
            return ZipReadStatus::Damaged;
        }
        entries[QString::fromUtf8(archive_entry_pathname_utf8(entry))] = data;
    }
    if (status != ARCHIVE_EOF) {
        reason = Reason(reader.get());
        return ZipReadStatus::Damaged;
    }
    return ZipReadStatus::Ok;
}

bool WriteZipEntries(const QString& path, const ZipEntries& entries, QString& error) {
    const QString partial = shell::TemporaryPathBeside(path);
    bool ok = WriteEntriesArchive(partial, entries, error);
    if (ok && !shell::FlushFile(partial)) {
        error = QStringLiteral("Не удалось записать на диск ") + partial;
        ok = false;
    }
    ok = ok && shell::MoveIntoPlace(partial, path, shell::Replace::Yes, error);
    if (!ok) {
        QFile::remove(partial);
    }
    return ok;
}

}  // namespace archives
