#pragma once

#include <QString>

// What the program knows of its database file between runs. Its damage check reads the whole
// file, seconds for years of documents on a cold disk; a file the program closed cleanly and
// that nothing changed since holds what the program left in it, and needs no check at the next
// open. A file changed, replaced or copied meanwhile, or left by a run that ended in a crash
// or power loss, is checked.

// Records, from now on, each file a connection of the program closes cleanly: the last one
// closed is kept, with what tells its content changed (its identity on the disk, its size, the
// time of its last change, the engine's own change counter).
void RecordCleanCloses();
// Whether the file at `path` is the one last closed cleanly, unchanged since.
bool UnchangedSinceCleanClose(const QString& path);
