#pragma once

#include <climits>

// A disk that fails on demand: while an object lives, SQLite's default file system is wrapped
// so that chosen reads, writes or syncs, each kind numbered over every file from the object's
// making, fail as a failing disk's (SQLITE_IOERR_READ, _WRITE, _FSYNC) or, for writes, a full
// disk's (SQLITE_FULL). Everything else passes through.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    enum class Operation { Read, Write, Sync };
    enum class Failure { WriteError, DiskFull };
    // Operations of the kind numbered `first` to `last` (counted from 1) fail: once when both
    // are the same, from a point on when `last` stays open. A full disk fails writes only; a
    // read or a sync fails as a failing disk's. A new call replaces the kind's former range.
    void Fail(Operation operation, int first, int last = INT_MAX,
              Failure failure = Failure::WriteError);
    // Every kind goes through again.
    void Heal();
    // Operations of the kind asked for so far, failed ones included.
    int count(Operation operation) const;

    // Writes number `first` to `last` fail, as a failing disk's or as a full disk's.
    void FailWrites(int first, int last = INT_MAX, Failure failure = Failure::WriteError);
    int writes() const;
};
