#include "platform/archive/flat_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/archive/utf8_names.h"

namespace archives {
namespace {

const QRegularExpression& PathSeparators() {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return separators;
}

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

QString EntryName(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
        return QString::fromUtf8(utf8);
    }
    const char* raw = archive_entry_pathname(entry);
    return raw != nullptr ? QString::fromLocal8Bit(raw) : QString();
}

// An entry may only name a place below the folder it is unpacked into.
bool IsSafePath(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name[1] == QLatin1Char(':'))) {
        return false;
    }
    const QStringList parts = name.split(PathSeparators());
    const QString& fileName = parts.last();
    return !parts.contains(QStringLiteral("..")) && !fileName.isEmpty() &&
           fileName != QStringLiteral(".");
}

QString ReaderError(archive* reader) {
    const char* text = archive_error_string(reader);
    return text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("ошибка чтения архива");
}

ExtractStatus FailureStatus(archive* reader) {
    return archive_errno(reader) == ENOMEM ? ExtractStatus::OutOfMemory : ExtractStatus::Unreadable;
}

// How many more bytes the archive may unpack to, given what it has unpacked so far.
class UnpackBudget {
public:
    UnpackBudget(const ExtractLimits& limits, qint64 archiveSize)
        : limit_(std::min(limits.maxTotalBytes,
                          std::max(limits.ratioFloor, archiveSize * limits.maxRatio))) {}
    // Takes `bytes` from the budget; false when they do not fit.
    bool Take(qint64 bytes) {
        if (bytes > limit_ - used_) {
            return false;
        }
        used_ += bytes;
        return true;
    }
    bool Fits(qint64 bytes) const { return bytes <= limit_ - used_; }
    qint64 limit() const { return limit_; }

private:
    qint64 limit_;
    qint64 used_ = 0;
};

enum class WriteOutcome { Written, Failed, OverBudget };

// Copies the current entry's data into `path`. A file left by an earlier unpack, or a link
// planted in its place, is removed first so that the data never goes through a link.
WriteOutcome WriteEntry(archive* reader, const QString& path, UnpackBudget& budget,
                        QString* error) {
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return WriteOutcome::Failed;
    }
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    qint64 extent = 0;  // the file's length so far
    for (;;) {
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF) {
            return WriteOutcome::Written;
        }
        if (result < ARCHIVE_WARN) {
            *error = ReaderError(reader);
            file.remove();
            return WriteOutcome::Failed;
        }
        // Sparse entries give their blocks with offsets; holes count as written.
        const qint64 end = qint64(offset) + qint64(size);
        if (offset < 0 || !budget.Take(std::max<qint64>(0, end - extent))) {
            file.remove();
            return WriteOutcome::OverBudget;
        }
        extent = std::max(extent, end);
        if (file.pos() != offset && !file.seek(offset)) {
            *error = file.errorString();
            file.remove();
            return WriteOutcome::Failed;
        }
        if (file.write(static_cast<const char*>(block), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
            *error = file.errorString();
            file.remove();
            return WriteOutcome::Failed;
        }
    }
}

Reader NewReader() {
    Reader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    archive_read_set_format_option(reader.get(), "zip", "hdrcharset", "CP866");
    return reader;
}

// Whether the archive lists more than `maxEntries` entries, told from their headers alone before
// anything is written. An archive that cannot be read is left to the unpack to report.
bool HasMoreEntriesThan(const QByteArray& nativePath, int maxEntries) {
    Reader reader = NewReader();
    if (archive_read_open_filename(reader.get(), nativePath.constData(), 64 * 1024) != ARCHIVE_OK) {
        return false;
    }
    archive_entry* entry = nullptr;
    int entries = 0;
    for (;;) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN) {
            return false;
        }
        if (++entries > maxEntries) {
            return true;
        }
    }
}

}  // namespace

ExtractResult ExtractFlat(const QString& archivePath, const QString& targetFolder,
                          const ExtractLimits& limits) {
    const Utf8Names utf8Names;
    ExtractResult result;
    const QByteArray nativePath = QFile::encodeName(archivePath);
    Reader reader = NewReader();
    if (archive_read_open_filename(reader.get(), nativePath.constData(), 64 * 1024) != ARCHIVE_OK) {
        result.status = FailureStatus(reader.get());
        result.error = ReaderError(reader.get());
        return result;
    }

    UnpackBudget budget(limits, QFileInfo(archivePath).size());
    const auto refuse = [&](const QString& reason) {
        for (const QString& written : std::as_const(result.written)) {
            QFile::remove(written);
        }
        result.written.clear();
        result.status = ExtractStatus::TooLarge;
        result.error = reason;
        return result;
    };
    const auto refuseAsTooLarge = [&] {
        const qint64 megabyte = qint64(1) << 20;
        return refuse(QStringLiteral("распаковывается больше чем в %1 МБ")
                          .arg((budget.limit() + megabyte - 1) / megabyte));
    };
    if (HasMoreEntriesThan(nativePath, limits.maxEntries)) {
        return refuse(QStringLiteral("содержит больше %1 файлов").arg(limits.maxEntries));
    }
    const QDir target(targetFolder);
    archive_entry* entry = nullptr;
    for (;;) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF) {
            break;
        }
        if (next < ARCHIVE_WARN) {
            result.status = FailureStatus(reader.get());
            result.error = ReaderError(reader.get());
            return result;
        }
        const QString name = EntryName(entry);
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            continue;  // unpacked flat: folders are not made
        }
        if (type != AE_IFREG || archive_entry_hardlink(entry) != nullptr || !IsSafePath(name)) {
            result.refused << name;
            result.status = ExtractStatus::SomeEntriesSkipped;
            continue;
        }
        // A size the entry declares is checked before anything of it is written; the data
        // itself is counted as it comes, since the declaration may lie.
        if (archive_entry_size_is_set(entry) && !budget.Fits(archive_entry_size(entry))) {
            return refuseAsTooLarge();
        }
        const QString path = target.filePath(name.section(PathSeparators(), -1));
        QString error;
        switch (WriteEntry(reader.get(), path, budget, &error)) {
            case WriteOutcome::Written:
                result.written << path;
                continue;
            case WriteOutcome::OverBudget:
                return refuseAsTooLarge();
            case WriteOutcome::Failed:
                break;
        }
        result.status = ExtractStatus::SomeEntriesSkipped;
        if (result.error.isEmpty()) {
            result.error = error;
        }
    }
    return result;
}

}  // namespace archives
