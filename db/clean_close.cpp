#include "db/clean_close.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "common/app_database.h"
#include "db/journal_playback.h"
#include "platform/jet/database.h"
#include "platform/jet/file_check.h"
#include "platform/settings/settings.h"

namespace {

const QString kKey = QStringLiteral("CleanClose");

// The working file whose close ends the run, until that close is told.
QString& ClosingAtEnd() {
    static QString path;
    return path;
}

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
        const QString closed = QFileInfo(path).absoluteFilePath();
        if (ClosingAtEnd().isEmpty() || closed != ClosingAtEnd()) {
            return;
        }
        ClosingAtEnd().clear();
        // Read from the disk, not from what the connection kept in memory: a page damaged
        // from outside after the run had read it is found here.
        if (!jet::DamageFindings(closed, jet::FileCheck::Quick).isEmpty()) {
            return;
        }
        if (const std::optional<QString> state = FileState(closed)) {
            settings::WriteSetting(settings::kUserSection, kKey, *state);
        }
    });
}

void CloseWorkingDatabase() {
    if (!HasAppDatabase()) {
        return;
    }
    ClosingAtEnd() = QFileInfo(AppDatabase().path()).absoluteFilePath();
    // A window that still holds a recordset keeps the connection, and the close is told when
    // the last of them goes.
    CloseAppDatabase();
}

bool UnchangedSinceCleanClose(const QString& path) {
    if (JournalBeside(path)) {
        return false;
    }
    const std::optional<QString> state = FileState(path);
    return state && *state == settings::ReadSettingText(settings::kUserSection, kKey);
}

void ForgetCleanClose() {
    ClosingAtEnd().clear();
    settings::DeleteSetting(settings::kUserSection, kKey);
}
