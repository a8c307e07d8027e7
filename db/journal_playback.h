#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A rollback journal, write-ahead log or super-journal beside the database file is played back
// into it by the next open, before anything can read it. After a crash that is what restores
// the last commit; a journal that came from elsewhere (a folder restored or synced without the
// database) would write foreign pages into a sound file.

// Whether such a file lies beside the database file at `path`.
bool JournalBeside(const QString& path);

// What the check of the file finds once its journal is played back, tried on a copy of the
// file and its journal made beside it: the file and its journal stay as they are whatever the
// result. Empty when the result is sound; nullopt when the copy could not be made or opened.
std::optional<QStringList> DamageAfterPlayback(const QString& path);
