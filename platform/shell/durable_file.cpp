/*
 * Brings a finished file from a temporary name to its final one. A caller takes a name from
 * TemporaryPathBeside, writes the file, calls FlushFile and then MoveIntoPlace; with the flush
 * left out, a power loss could leave the final name on incomplete data. RemoveLeftovers clears
 * what interrupted writes left, so the pattern in IsLeftoverName must change together with the
 * names built here.
 */
#include "platform/shell/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace shell {
namespace {

bool FlushPath(const QByteArray& path, int flags) {
    // fsync works on the file, not on what this descriptor wrote, so a fresh read-only one is
    // enough, and a folder can be flushed the same way.
    const int descriptor = ::open(path.constData(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

QString SystemError(int number) {
    return QString::fromLocal8Bit(std::strerror(number));
}

}  // namespace

QString TemporaryPathBeside(const QString& finalPath) {
    const QFileInfo target(finalPath);
    for (;;) {
        // The same folder keeps both names on one file system, which rename needs. For "a.xlsx"
        // and the random value 42 the name is ".a.xlsx.0000002a.partial".
        const QString candidate = target.dir().filePath(
            QStringLiteral(".%1.%2.partial")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

bool IsLeftoverName(const QString& fileName) {
    static const QRegularExpression kLeftover(
        QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.partial(-journal)?$"));
    return kLeftover.match(fileName).hasMatch();
}

void RemoveLeftovers(const QString& folder, const QDateTime& before) {
    // The names start with a dot, so without QDir::Hidden the listing would skip them all.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (IsLeftoverName(file.fileName()) && file.lastModified() < before) {
            QFile::remove(file.filePath());
        }
    }
}

bool FlushFile(const QString& path) {
    return FlushPath(QFile::encodeName(path), O_RDONLY);
}

bool MoveIntoPlace(const QString& from, const QString& to, Replace replace, QString& error) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result = 0;
    if (replace == Replace::Yes) {
        result = ::rename(source.constData(), target.constData());
    } else {
        result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                             RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a hard link fails just as well on an existing
            // target, and the new name is complete when it appears.
            result = ::link(source.constData(), target.constData());
            // The old name goes only once the link exists; until then it is the file's sole name.
            if (result == 0) {
                ::unlink(source.constData());
            }
        }
    }
    if (result != 0) {
        // errno comes from whichever call failed last; renameat2 and link both report an existing
        // target as EEXIST.
        error = errno == EEXIST ? QStringLiteral("Файл %1 уже существует.").arg(to)
                                : QStringLiteral("Не удалось записать файл %1: %2")
                                      .arg(to, SystemError(errno));
        return false;
    }
    // The rename lives in the folder; a power loss must not undo it.
    FlushPath(QFile::encodeName(QFileInfo(to).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace shell
