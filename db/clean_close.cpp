#include "db/clean_close.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "platform/jet/database.h"
#include "platform/settings/settings.h"

namespace {

const QString kKey = QStringLiteral("CleanClose");

// The file's identity and the marks of a change: the device and inode (another file put in its
// place), the size, the time of the last change to its content or attributes (which no program
// can set back), and the change counter the engine raises at each commit, in the header.
std::optional<QString> FileState(const QString& path) {
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat status {};
    unsigned char counter[4] = {};
    const bool read = ::fstat(descriptor, &status) == 0 &&
                      ::pread(descriptor, counter, sizeof counter, 24) == sizeof counter;
    ::close(descriptor);
    if (!read) {
        return std::nullopt;
    }
    return QStringList{
        QString::fromUtf8(name),
        QString::number(status.st_dev),
        QString::number(status.st_ino),
        QString::number(status.st_size),
        QString::number(status.st_ctim.tv_sec),
        QString::number(status.st_ctim.tv_nsec),
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(counter), 4).toHex())}
        .join(QLatin1Char('|'));
}

}  // namespace

void RecordCleanCloses() {
    jet::SetCleanCloseHandler([](const QString& path) {
        if (const std::optional<QString> state = FileState(path)) {
            settings::WriteSetting(settings::kUserSection, kKey, *state);
        }
    });
}

bool UnchangedSinceCleanClose(const QString& path) {
    const std::optional<QString> state = FileState(path);
    return state && *state == settings::ReadSettingText(settings::kUserSection, kKey);
}
