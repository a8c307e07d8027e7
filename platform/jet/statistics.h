#pragma once

namespace jet {

class Database;

// Brings SQLite's query statistics up to date, so that it picks fitting plans: ANALYZE where
// the file has none or a table has grown or shrunk tenfold since, then PRAGMA optimize. Both read a sample of each index, so they stay
// quick on a large file. For after the upgrade pass and after large changes; closing a
// database refreshes what the session's queries found stale.
void UpdateStatistics(Database& database);

}  // namespace jet
