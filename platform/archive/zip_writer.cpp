#include "platform/archive/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "platform/archive/utf8_names.h"

namespace archives {
namespace {

la_ssize_t WriteChunk(struct archive*, void* client, const void* data, size_t size) {
    const ChunkWriter& write = *static_cast<const ChunkWriter*>(client);
    return write(static_cast<const char*>(data), qint64(size)) ? la_ssize_t(size) : -1;
}

}  // namespace

bool WriteZip(const ChunkWriter& write, const QString& entryName, qint64 size,
              const QDateTime& modified, const ChunkReader& read) {
    const Utf8Names utf8Names;
    std::unique_ptr<struct archive, decltype(&archive_write_free)> zip(archive_write_new(),
                                                                       archive_write_free);
    archive_write_set_format_zip(zip.get());
    archive_write_set_options(zip.get(), "zip:hdrcharset=UTF-8");
    // Handed on as written, the last piece not padded to a block.
    archive_write_set_bytes_per_block(zip.get(), 0);
    archive_write_set_bytes_in_last_block(zip.get(), 1);
    if (archive_write_open2(zip.get(), const_cast<ChunkWriter*>(&write), nullptr, WriteChunk,
                            nullptr, nullptr) != ARCHIVE_OK) {
        return false;
    }
    std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                               archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), entryName.toUtf8().constData());
    archive_entry_set_size(entry.get(), size);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_mtime(entry.get(), modified.toSecsSinceEpoch(), 0);
    bool ok = archive_write_header(zip.get(), entry.get()) == ARCHIVE_OK;
    qint64 written = 0;
    QByteArray chunk;
    while (ok) {
        ok = read(chunk);
        if (!ok || chunk.isEmpty()) {
            break;
        }
        ok = archive_write_data(zip.get(), chunk.constData(), size_t(chunk.size())) == chunk.size();
        written += chunk.size();
    }
    // An entry whose data came short or long would not match its header.
    ok = ok && written == size;
    return archive_write_close(zip.get()) == ARCHIVE_OK && ok;
}

}  // namespace archives
