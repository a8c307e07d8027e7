#pragma once

#include <QDateTime>
#include <QString>

// A copy written under a temporary name into a folder the user chose (a database saved
// elsewhere or to a removable disk, a new database): while the object lives, the folder is on a
// list in the settings, so that the start after a kill mid-copy removes what the copy left
// there. The folders of the working database and of the archive are cleared at every start
// anyway.
class UnfinishedCopyFolder {
public:
    explicit UnfinishedCopyFolder(const QString& folder);
    ~UnfinishedCopyFolder();
    UnfinishedCopyFolder(const UnfinishedCopyFolder&) = delete;
    UnfinishedCopyFolder& operator=(const UnfinishedCopyFolder&) = delete;

private:
    QString folder_;
};

// Removes from each listed folder the temporary files last changed before `before` (the start
// of this run) and empties the list.
void RemoveLeftoversOfUnfinishedCopies(const QDateTime& before);
