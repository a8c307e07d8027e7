/*
 * Finds the folder that holds the program's data and fills it with the resource files lying beside
 * the executable. ProgramPath() and InstallShippedResources() both start from ProgramFolder(), so
 * an attempt to make the folder comes before its path is used. The environment is read on each
 * call, so a changed NUTRICON_HOME takes effect at the next one.
 */
#include "platform/settings/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

QString ProgramFolder() {
    QString folder = qEnvironmentVariable("NUTRICON_HOME");
    if (folder.isEmpty()) {
        // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share when it is unset.
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/nutricon");
    }
    folder = QDir::cleanPath(folder);
    // Remember the last folder made so the check costs nothing on later calls.
    static QString created;
    // mkpath() also succeeds for a folder that exists. After a failure `created` keeps its old
    // value, so the next call tries again; the path is returned either way.
    if (created != folder) {
        if (QDir().mkpath(folder)) {
            created = folder;
        }
    }
    return folder;
}

QString ProgramPath(const QString& relative) { return ProgramFolder() + QLatin1Char('/') + relative; }

bool InstallShippedResources(const QString& shippedFolder) {
    const QDir source(shippedFolder);
    if (!source.exists()) {
        return true;
    }
    const QDir target(ProgramFolder());
    bool allCopied = true;
    QDirIterator it(shippedFolder, QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = source.relativeFilePath(from);
        if (QFileInfo(relative).fileName().startsWith(QLatin1Char('.'))) {
            continue;
        }
        const QString to = target.filePath(relative);
        // QFile::copy() refuses to overwrite, so without this check a file already there would
        // count as a failed copy.
        if (QFileInfo::exists(to)) {
            continue;
        }
        // One failed file does not stop the others from being copied.
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to)) {
            allCopied = false;
            continue;
        }
        // Shipped files are installed read-only; the user's copy must be editable.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return allCopied;
}

QString ShippedResourcesFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
}

}  // namespace settings
