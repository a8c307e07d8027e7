#pragma once

#include <QString>

// What the program knows of its database file between runs. Its damage check reads the whole
// file, seconds for years of documents on a cold disk; a file a run closed cleanly, checked at
// that close, and that nothing changed since holds what the check passed, and needs no check
// at the next open. A file changed, replaced or copied meanwhile, left by a run that ended in
// a crash or power loss or that met damage in it, or with a journal beside it that the open
// would play back into it, is checked.
//
// Damage the disk itself makes later, with no write by anyone, keeps the file's marks as they
// were and is out of reach here, as it is for SQLite's own checks between them.

// Records, from now on, the working file closed at the end of a run by CloseWorkingDatabase
// when that close is clean (every change committed, no damage met in the file during the run)
// and the check of the closed file finds nothing: the one file is kept, with what tells its
// content changed (its identity on the disk, its size, the time of its last change, the
// engine's own change counter). No other close records anything: the open's own connection
// ends within seconds, and checking at each close would take back what the record saves.
void RecordCleanCloses();
// Closes AppDatabase at the end of the run, recorded as above.
void CloseWorkingDatabase();

// Whether the file at `path` is the one last closed cleanly, unchanged since, with no rollback
// journal, write-ahead log or super-journal beside it. Decided from the files alone, before
// any open: an open plays a hot journal back into the file before anything can be checked.
bool UnchangedSinceCleanClose(const QString& path);
// Forgets the recorded close: it speaks for the next open only, so that a run that then meets
// damage, or ends without a checked close, leaves none behind.
void ForgetCleanClose();
