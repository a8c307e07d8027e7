#include "platform/archive/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace archives {

bool WriteZip(const QString& zipPath, const QString& filePath, const QString& entryName) {
    QFile input(filePath);
    if (!input.open(QIODevice::ReadOnly)) {
        return false;
    }
    std::unique_ptr<struct archive, decltype(&archive_write_free)> zip(archive_write_new(),
                                                                       archive_write_free);
    archive_write_set_format_zip(zip.get());
    archive_write_set_options(zip.get(), "zip:hdrcharset=UTF-8");
    bool ok = archive_write_open_filename(zip.get(), QFile::encodeName(zipPath).constData()) ==
              ARCHIVE_OK;
    if (ok) {
        std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(
            archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), entryName.toUtf8().constData());
        archive_entry_set_size(entry.get(), input.size());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_mtime(entry.get(), QFileInfo(input).lastModified().toSecsSinceEpoch(), 0);
        ok = archive_write_header(zip.get(), entry.get()) == ARCHIVE_OK;
        while (ok && !input.atEnd()) {
            const QByteArray chunk = input.read(1 << 20);
            ok = archive_write_data(zip.get(), chunk.constData(), size_t(chunk.size())) ==
                 chunk.size();
        }
        ok = archive_write_close(zip.get()) == ARCHIVE_OK && ok;
    }
    if (!ok) {
        QFile::remove(zipPath);
    }
    return ok;
}

}  // namespace archives
