#include "db/journal_playback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "common/action_log.h"
#include "platform/jet/database.h"
#include "platform/jet/file_check.h"
#include "platform/shell/durable_file.h"

namespace {

// The files played back by the open that lie beside the database file under its own name.
const QStringList kSideSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal")};

}  // namespace

bool JournalBeside(const QString& path) {
    const QFileInfo file(path);
    const QString name = file.absoluteFilePath();
    if (std::any_of(kSideSuffixes.cbegin(), kSideSuffixes.cend(),
                    [&](const QString& suffix) { return QFileInfo::exists(name + suffix); })) {
        return true;
    }
    // A super-journal of a transaction the file took part in. Listed rather than matched by a
    // pattern: the file's own name may hold a pattern's signs.
    const QString superPrefix = file.fileName() + QStringLiteral("-mj");
    const QStringList beside =
        QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(beside.cbegin(), beside.cend(),
                       [&](const QString& entry) { return entry.startsWith(superPrefix); });
}

std::optional<QStringList> DamageAfterPlayback(const QString& path) {
    const QString copy = shell::TemporaryPathBeside(path);
    QStringList made = {copy};
    const auto removeCopies = [&] {
        for (const QString& file : made) {
            QFile::remove(file);
        }
    };
    bool copied = QFile::copy(path, copy);
    for (const QString& suffix : kSideSuffixes) {
        if (copied && QFileInfo::exists(path + suffix)) {
            made << copy + suffix;
            copied = QFile::copy(path + suffix, copy + suffix);
        }
    }
    made << copy + QStringLiteral("-journal");
    if (!copied) {
        removeCopies();
        LogAction(QStringLiteral("Журнал рядом с файлом базы данных %1 не удалось проверить на "
                                 "копии: копия не создана. Файл проверяется после открытия.")
                      .arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    std::optional<QStringList> findings;
    try {
        std::unique_ptr<jet::Database> played = jet::Database::Open(copy);
        findings = jet::DamageFindings(*played, jet::FileCheck::Quick);
    } catch (const jet::Error& error) {
        // A copy the engine cannot read at all is as damaged as the file would be; any other
        // failure leaves the decision to the check after the open.
        if (error.number() == jet::kNotADatabase) {
            findings = QStringList{QString(error.description()).replace(copy, path)};
        } else {
            LogAction(QStringLiteral("Журнал рядом с файлом базы данных %1 не удалось проверить "
                                     "на копии: %2. Файл проверяется после открытия.")
                          .arg(QDir::toNativeSeparators(path), error.description()));
        }
    }
    removeCopies();
    return findings;
}
