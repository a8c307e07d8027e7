#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace jet {
class Database;
}

// Whole-file operations on the open database. None of them harms the open database when it
// fails; each gives the reason in `error`.

// Whether the open database's file was deleted or moved since it was opened.
bool DatabaseFileGone(jet::Database& database);
// A consistent copy of the open database at `target` (replaced), by SQLite's online backup.
bool CopyDatabaseTo(jet::Database& database, const QString& target, QString& error);
// Rebuilds the file without its free pages.
bool CompactDatabase(jet::Database& database, QString& error);
// A dated ZIP of a consistent copy in `folder` ("<name> yyyy-MM-dd HH-mm-ss.zip", with " (2)",
// " (3)", … when an archive of that second exists); its path, or empty on failure. An existing
// archive is never replaced.
QString ArchiveDatabase(jet::Database& database, const QString& folder, const QDateTime& when,
                        QString& error);
// Replaces the working database `database` with a copy of the program database `source`. The
// copy is made beside the working file and must pass the engine's integrity check and the open
// of OpenAndUpgradeDatabase (verify pass, upgrades) before it takes the working file's place in
// one rename; `database` is then a fresh connection to it. An empty, damaged or foreign file is
// refused, and on any failure the working file stays as it was with `database` open on it.
bool RestoreDatabaseFrom(std::unique_ptr<jet::Database>& database, const QString& source,
                         QString& error);
// The first name nutk<n>.mdb (n = 1, 2, …) free in `folder`.
QString FreeDatabaseName(const QString& folder);
// The tables a move to a new database takes along: the reference books and settings, not the
// documents, journals and work tables.
const QStringList& ReferenceBookTables();
// Fills `target`, a database file just made by the program (every table, no data of the user),
// with the rows of the reference books of the open database, keeping their ids and key
// counters. All of it or nothing; the open database is only read.
bool CopyReferenceBooksTo(jet::Database& database, const QString& target, QString& error);
// The engine's integrity check; the problems it reports, empty when none.
QStringList IntegrityProblems(jet::Database& database);
