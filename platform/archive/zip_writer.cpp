#include "platform/archive/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <memory>

#include "platform/archive/utf8_names.h"
#include "platform/shell/durable_file.h"

namespace archives {
namespace {

bool WriteArchive(const QString& path, const QString& entryName, qint64 size,
                  const QDateTime& modified, const ChunkReader& read) {
    const Utf8Names utf8Names;
    std::unique_ptr<struct archive, decltype(&archive_write_free)> zip(archive_write_new(),
                                                                       archive_write_free);
    archive_write_set_format_zip(zip.get());
    archive_write_set_options(zip.get(), "zip:hdrcharset=UTF-8");
    if (archive_write_open_filename(zip.get(), QFile::encodeName(path).constData()) !=
        ARCHIVE_OK) {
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
        ok = archive_write_data(zip.get(), chunk.constData(), size_t(chunk.size())) ==
             chunk.size();
        written += chunk.size();
    }
    // An entry whose data came short or long would not match its header.
    ok = ok && written == size;
    return archive_write_close(zip.get()) == ARCHIVE_OK && ok;
}

}  // namespace

bool WriteZip(const QString& zipPath, const QString& entryName, qint64 size,
              const QDateTime& modified, const ChunkReader& read) {
    const QString partial = shell::TemporaryPathBeside(zipPath);
    QString error;
    const bool ok = WriteArchive(partial, entryName, size, modified, read) &&
                    shell::FlushFile(partial) &&
                    shell::MoveIntoPlace(partial, zipPath, shell::Replace::No, error);
    if (!ok) {
        QFile::remove(partial);
    }
    return ok;
}

}  // namespace archives
