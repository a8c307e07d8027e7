#include "db/journal_playback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/figure_text.h"
#include "platform/jet/database.h"
#include "platform/jet/file_check.h"
#include "platform/shell/durable_file.h"

namespace {

// The files played back by the open that lie beside the database file under its own name.
const QStringList kSideSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal")};

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// Megabytes to a tenth, rounded up for room that is needed and down for room that is free, so
// that the figures never promise room that is not there.
QString Megabytes(qint64 bytes, bool roundUp) {
    const double tenths = double(bytes) / kBytesPerMegabyte * 10;
    return FigureText((roundUp ? std::ceil(tenths) : std::floor(tenths)) / 10, 1) +
           QStringLiteral(" МБ");
}

// The file and the side files its copy takes: what the playback on a copy reads.
QStringList CopiedFiles(const QString& path) {
    QStringList files = {path};
    for (const QString& suffix : kSideSuffixes) {
        if (QFileInfo::exists(path + suffix)) {
            files << path + suffix;
        }
    }
    return files;
}

qint64 TotalSize(const QStringList& files) {
    qint64 total = 0;
    for (const QString& file : files) {
        total += QFileInfo(file).size();
    }
    return total;
}

// The room the copy needs and the room the folder has; nothing when the folder has enough or
// its file system does not tell.
PlaybackCheck NoRoomForCopy(const QString& folder, qint64 needed) {
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    if (free < 0 || free >= needed) {
        return {};
    }
    PlaybackCheck check;
    check.reason = QStringLiteral("на диске нет места для копии: нужно %1, свободно %2")
                       .arg(Megabytes(needed, true), Megabytes(free, false));
    check.remedy = QStringLiteral(
                       "Освободите на диске с папкой %1 еще не меньше %2 и откройте базу данных "
                       "снова.")
                       .arg(QDir::toNativeSeparators(folder), Megabytes(needed - free, true));
    return check;
}

// Copies `files` beside themselves under the names of a copy of the database file at `copy`;
// false when one could not be written. Each copy made is listed in `made`.
bool CopyBeside(const QStringList& files, const QString& copy, QStringList& made) {
    for (const QString& file : files) {
        const QString target = copy + file.mid(files.front().size());
        made << target;
        if (!QFile::copy(file, target)) {
            return false;
        }
    }
    return true;
}

// What the engine's check finds in the copy once its side files are played back; nothing
// (with `check` telling why) when the copy could not be opened or read.
std::optional<QStringList> FindingsAfterPlayback(const QString& copy, const QString& path,
                                                 PlaybackCheck& check) {
    try {
        std::unique_ptr<jet::Database> played = jet::Database::Open(copy);
        return jet::DamageFindings(*played, jet::FileCheck::Quick);
    } catch (const jet::Error& error) {
        // A copy the engine cannot read at all is as damaged as the file would be.
        if (error.number() == jet::kNotADatabase) {
            return QStringList{QString(error.description()).replace(copy, path)};
        }
        check.reason = QStringLiteral("копию не удалось проверить");
        check.remedy = error.description();
        return std::nullopt;
    }
}

}  // namespace

QStringList SideFilesBeside(const QString& path) {
    const QFileInfo file(path);
    const QString name = file.absoluteFilePath();
    QStringList sides;
    for (const QString& suffix : kSideSuffixes) {
        if (QFileInfo::exists(name + suffix)) {
            sides << name + suffix;
        }
    }
    // Super-journals of a transaction the file took part in. Listed rather than matched by a
    // pattern: the file's own name may hold a pattern's signs.
    const QString superPrefix = file.fileName() + QStringLiteral("-mj");
    const QDir folder(file.absolutePath());
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.startsWith(superPrefix)) {
            sides << folder.absoluteFilePath(entry);
        }
    }
    return sides;
}

bool JournalBeside(const QString& path) {
    return !SideFilesBeside(path).isEmpty();
}

PlaybackCheck CheckPlayback(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList files = CopiedFiles(path);
    const qint64 needed = TotalSize(files);
    if (PlaybackCheck check = NoRoomForCopy(folder, needed); !check.reason.isEmpty()) {
        return check;
    }
    const QString copy = shell::TemporaryPathBeside(path);
    QStringList made;
    const bool copied = CopyBeside(files, copy, made);
    made << copy + QStringLiteral("-journal");
    PlaybackCheck check;
    std::optional<QStringList> findings;
    if (copied) {
        findings = FindingsAfterPlayback(copy, path, check);
    } else {
        check.reason = QStringLiteral("копию не удалось записать в папку %1")
                           .arg(QDir::toNativeSeparators(folder));
        check.remedy = QStringLiteral(
                           "Проверьте, что в папку %1 разрешена запись и на ее диске свободно не "
                           "меньше %2, и откройте базу данных снова.")
                           .arg(QDir::toNativeSeparators(folder), Megabytes(needed, true));
    }
    for (const QString& file : made) {
        QFile::remove(file);
    }
    if (!findings) {
        return check;
    }
    if (findings->isEmpty()) {
        return {PlaybackCheck::Result::Sound, {}, {}, {}};
    }
    const QStringList own = jet::DamageFindingsOfFileAlone(path, jet::FileCheck::Quick);
    return own.isEmpty() ? PlaybackCheck{PlaybackCheck::Result::SideFilesDamage, *findings, {}, {}}
                         : PlaybackCheck{PlaybackCheck::Result::FileDamaged, own, {}, {}};
}
