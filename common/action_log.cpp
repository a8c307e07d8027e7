#include "common/action_log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>

#include "platform/settings/program_folder.h"

namespace {

// Every entry ends in a line feed followed by the line end CR LF, so viewers show an empty
// line between entries.
constexpr char kEntryEnd[] = "\n\r\n";
constexpr qint64 kRotationBytes = 1024 * 1024;
constexpr double kRotationMegabytes = 15.0;

void AppendEntry(const QString& path, const QString& entry) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return;
    }
    file.write(entry.toUtf8());
    file.write(kEntryEnd);
}

// The size in megabytes rounded to two decimals, as the rotation rule compares it; whole
// hundredths avoid the noise of a floating-point comparison at the boundary.
bool PastRotationSize(qint64 bytes) {
    const double hundredths = static_cast<double>(bytes) * 100.0 / kRotationBytes;
    return std::nearbyint(hundredths) > kRotationMegabytes * 100.0;
}

void RotateWhenLarge(const QString& logPath) {
    const QFileInfo log(logPath);
    if (!log.exists() || !PastRotationSize(log.size())) {
        return;
    }
    const QString backup = settings::ProgramPath(QString::fromLatin1(kActionLogBackupFile));
    // One atomic rename replaces the backup: when it fails, the log stays as it is and the
    // rotation is tried again after the next entry.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(logPath).toStdString(),
                            QFile::encodeName(backup).toStdString(), error);
}

}  // namespace

void LogAction(const QString& text) {
    const QString path = settings::ProgramPath(QString::fromLatin1(kActionLogFile));
    const QDateTime now = QDateTime::currentDateTime();
    AppendEntry(path, now.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (") +
                          now.toString(QStringLiteral("H:mm:ss")) + QStringLiteral("): ") + text);
    RotateWhenLarge(path);
}

void LogNormsSwitch(const QString& text, bool startNew) {
    const QString path = settings::ProgramPath(QString::fromLatin1(kNormsChangeLogFile));
    if (startNew) {
        QFile::remove(path);
    }
    AppendEntry(path, text);
}
