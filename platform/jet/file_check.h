#pragma once

#include <QStringList>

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

}  // namespace jet
