#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/archive/utf8_names.h"

// Builds ZIP archives for tests with the archive library's writer, including entries no
// honest archiver makes (parent-folder paths, absolute paths, links).
class ZipBuilder {
public:
    // `nameCharset`: how names are stored; anything but UTF-8 leaves out the UTF-8 mark.
    // `stored`: entries without compression, quick to write in great numbers.
    explicit ZipBuilder(const QString& path, const char* nameCharset = "UTF-8", bool stored = false)
        : writer_(archive_write_new()) {
        archive_write_set_format_zip(writer_);
        archive_write_set_format_option(writer_, "zip", "hdrcharset", nameCharset);
        if (stored) {
            archive_write_set_format_option(writer_, "zip", "compression", "store");
        }
        archive_write_open_filename(writer_, QFile::encodeName(path).constData());
    }
    ~ZipBuilder() { Close(); }

    ZipBuilder& File(const QString& name, const QByteArray& data) {
        archive_entry* entry = NewEntry(name, AE_IFREG);
        archive_entry_set_size(entry, data.size());
        archive_write_header(writer_, entry);
        archive_write_data(writer_, data.constData(), static_cast<size_t>(data.size()));
        archive_entry_free(entry);
        return *this;
    }
    ZipBuilder& Folder(const QString& name) {
        archive_entry* entry = NewEntry(name, AE_IFDIR);
        archive_write_header(writer_, entry);
        archive_entry_free(entry);
        return *this;
    }
    ZipBuilder& Symlink(const QString& name, const QString& target) {
        archive_entry* entry = NewEntry(name, AE_IFLNK);
        archive_entry_set_symlink_utf8(entry, target.toUtf8().constData());
        archive_write_header(writer_, entry);
        archive_entry_free(entry);
        return *this;
    }
    void Close() {
        if (writer_ != nullptr) {
            archive_write_close(writer_);
            archive_write_free(writer_);
            writer_ = nullptr;
        }
    }

private:
    static archive_entry* NewEntry(const QString& name, unsigned type) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        return entry;
    }

    // Names are written as the charset says whatever locale the tests run under.
    const archives::Utf8Names utf8Names_;
    archive* writer_;
};
