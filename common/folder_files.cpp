/*
 * Walks a folder tree recursively, appending matching files to one shared list, each folder's own
 * files before those of its subfolders. A missing folder adds nothing.
 */
#include "common/folder_files.h"

#include <QDir>

#include "platform/jet/like_pattern.h"

namespace {

void CollectFolderFiles(const QDir& folder, const QString& pattern, int depth, QStringList* files) {
    if (!folder.exists()) {
        return;
    }
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (jet::MatchesLikePattern(entry.fileName(), pattern)) {
            files->append(entry.filePath());
        }
    }
    const int lowered = depth - 1;
    // Depth 1 stops here at 0. A starting depth of 0 becomes -1 and keeps falling, so it never
    // meets this test.
    if (lowered == 0) {
        return;
    }
    // Following links could lead back to a parent folder and recurse without end.
    const QFileInfoList subfolders = folder.entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& subfolder : subfolders) {
        CollectFolderFiles(QDir(subfolder.filePath()), pattern, lowered, files);
    }
}

}  // namespace

QStringList ListFolderFiles(const QString& folder, const QString& mask, int depth) {
    QStringList files;
    CollectFolderFiles(QDir(folder), QStringLiteral("*") + mask, depth, &files);
    return files;
}
