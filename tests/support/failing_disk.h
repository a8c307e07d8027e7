#pragma once

#include <climits>

// A disk whose writes fail on demand: while an object lives, SQLite's default file system is
// wrapped so that chosen writes, numbered over every file from the object's making, fail as a
// failing disk's (SQLITE_IOERR_WRITE) or a full disk's (SQLITE_FULL) do. Reads and everything
// else pass through.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    enum class Failure { WriteError, DiskFull };
    // Writes number `first` to `last` (counted from 1) fail, as a failing disk's or as a full
    // disk's; the others go through.
    void FailWrites(int first, int last = INT_MAX, Failure failure = Failure::WriteError);
    // Writes asked for so far, failed ones included.
    int writes() const;
};
