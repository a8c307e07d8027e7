#pragma once

#include <QDateTime>
#include <QString>

// A file the program makes is written under a temporary name beside its final one, flushed to
// the disk, and moved into place in one rename: a reader, or the program after a power loss,
// finds either the old file or the complete new one, never a part.
namespace shell {

// A name no file has yet, in the folder of `finalPath`, hidden and marked as unfinished:
// ".<file name>.<8 hex digits>.partial".
QString TemporaryPathBeside(const QString& finalPath);

// Whether `fileName` is a name TemporaryPathBeside makes, or that of the journal a database
// keeps beside such a file.
bool IsLeftoverName(const QString& fileName);

// Removes from `folder` the files an interrupted write left under names TemporaryPathBeside
// makes, with the journal a database kept beside such a file, when last changed before
// `before` (the start of this run: a write under way is newer). Other files stay.
void RemoveLeftovers(const QString& folder, const QDateTime& before);

// Writes what the system still holds of the file to the disk.
bool FlushFile(const QString& path);

enum class Replace { No, Yes };
// Moves the complete file `from` to `to` in one rename and makes the move itself durable. With
// Replace::Yes an existing `to` is replaced in the same step; with Replace::No the move fails
// when `to` exists. On failure `from` stays where it was; `error` says why.
bool MoveIntoPlace(const QString& from, const QString& to, Replace replace, QString& error);

}  // namespace shell
