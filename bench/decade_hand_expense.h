#pragma once

#include <sqlite3.h>

#include <QDate>
#include <string>

// The expense of a menu-requirement's working copy from the lots, and the recalculation of the
// lots' consumption from a date, written straight for SQLite with the program's algorithm and
// its writes: the lots' balances read from the kept lot totals with the document about to be
// refilled taken off, the lots taken category by category by the program's walk, the lines, the
// work balances, the document's sum, the cost at the last receipt prices and the requirement
// stored again. A statement SQLite refuses ends the run.

// The approved expense and write-off of each lot dated before serial `upTo`, as the program
// reads them from the totals the file keeps, the lines of expense document `document` taken
// off: "WITH ex AS (...), wo AS (...)", each with the columns lot and q.
std::string KeptLotSums(sqlite3* h, double upTo, int document);

struct HandExpenseRun {
    int dayMenuId = 0;
    int workId = 0;  // the working copy (idm1)
    int requirementId = 0;
    int storeId = 0;      // 0: every store
    int withoutRule = 0;  // the decimals of a product without a rounding rule
    int sumDigits = 0;    // the decimals of the sums
};

// One expense re-run of a past day, statuses kept, in a transaction of its own unless
// `inTransaction`.
void HandExpense(sqlite3* h, const HandExpenseRun& run, bool inTransaction = false);

// Every approved requirement dated on or after `from` re-run in date order in one transaction,
// each through a working copy made without balances and deleted afterwards.
void HandRecalc(sqlite3* h, const QDate& from, int withoutRule, int sumDigits);
