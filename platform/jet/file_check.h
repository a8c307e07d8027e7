#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace jet {

class Database;

enum class FileCheck {
    // The pages and the tables' structure, without comparing each index with its table: fast
    // enough for every open of the working file.
    Quick,
    // Every page, row and index entry.
    Full,
};

// What SQLite's check of the open file finds wrong, one finding a line; empty when the file is
// sound. A file with a finding is damaged: from then on the connection writes nothing to it
// (not even the statistics it refreshes at close), so that what is left of it stays as it is
// for a restore or for support.
QStringList DamageFindings(Database& database, FileCheck depth);

// The same for a file no connection of the process holds, read as it lies on the disk through
// a read-only connection of its own that writes nothing (a hot journal beside the file is not
// played back: it is a finding). A file that cannot be opened is a finding too.
QStringList DamageFindings(const QString& path, FileCheck depth);

// The same for the file alone, as it lies on the disk: a rollback journal, write-ahead log or
// super-journal beside it is neither played back nor read, and no lock is taken.
QStringList DamageFindingsOfFileAlone(const QString& path, FileCheck depth);

namespace detail {

// Remembers for the rest of the process that the engine or a check found the file of
// `connection` damaged: no close of it counts as clean from then on.
void NoteDamage(sqlite3* connection);
bool DamageNoted(sqlite3* connection);

}  // namespace detail

}  // namespace jet
