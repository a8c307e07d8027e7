#include "db/unfinished_copies.h"

#include <QDir>
#include <QStringList>

#include "platform/settings/settings.h"
#include "platform/shell/durable_file.h"

namespace {

const QString kKey = QStringLiteral("UnfinishedCopies");

QStringList ListedFolders() {
    return settings::ReadSettingText(settings::kUserSection, kKey)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void StoreFolders(const QStringList& folders) {
    if (folders.isEmpty()) {
        settings::DeleteSetting(settings::kUserSection, kKey);
    } else {
        settings::WriteSetting(settings::kUserSection, kKey, folders.join(QLatin1Char('\n')));
    }
}

}  // namespace

UnfinishedCopyFolder::UnfinishedCopyFolder(const QString& folder)
    : folder_(QDir(folder).absolutePath()) {
    QStringList folders = ListedFolders();
    folders.append(folder_);
    StoreFolders(folders);
}

UnfinishedCopyFolder::~UnfinishedCopyFolder() {
    QStringList folders = ListedFolders();
    folders.removeOne(folder_);
    StoreFolders(folders);
}

void RemoveLeftoversOfUnfinishedCopies(const QDateTime& before) {
    const QStringList folders = ListedFolders();
    for (const QString& folder : folders) {
        shell::RemoveLeftovers(folder, before);
    }
    if (!folders.isEmpty()) {
        StoreFolders({});
    }
}
