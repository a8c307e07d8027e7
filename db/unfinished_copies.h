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

// Removes the super-journals beside the working database `databasePath`, last changed before
// `before`, that a transaction spanning it and an unfinished copy left (the move to a new
// database writes the copy through the working database's connection): those that list the
// journal of such a copy and that no journal still names, so no file needs them to roll back.
// The start removes the copy and its journal first. Others stay: the engine needs them to
// finish a transaction over several files.
void RemoveSuperJournalsOfUnfinishedCopies(const QString& databasePath, const QDateTime& before);
