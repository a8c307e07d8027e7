#pragma once

#include <QString>
#include <QStringList>

namespace jet {
class Database;
}

// Brings a database file to the schema of this version, on a connection of its own that is
// released on return; AppDatabase is not touched.
//
// Create mode makes a new file with the 35 base tables and one empty INF row. Open mode opens
// an existing file exclusively, compares its stored version with the program's, verifies the
// base tables, creates the missing further tables with their seed rows, seeds the energy
// distribution when it is empty, adds the fields of later versions, converts a few field
// types, indexes reference fields and stores the program's version unless the file is newer.
// Every failure is told to the user before false is returned.
enum class OpenMode { Create, Open };
bool OpenAndUpgradeDatabase(const QString& path, OpenMode mode);

// Both modes on a new, empty file the caller holds open: the base tables and INF row of create
// mode, then everything open mode adds. Failures are told as above. New files no longer take
// this road at run time: it makes their layout at build time (db/new_database_layout.h).
bool BuildNewDatabaseFile(jet::Database& database);

// Tells that the database file at `path` is damaged, that the program writes nothing to it, and
// how to restore it: from the archive folder, offered to be opened, or, when that folder holds
// no copy, from a copy kept elsewhere. The check's `findings` go to the action log, and the
// first few to the box's details.
void ShowDamagedFile(const QString& path, const QStringList& findings);
