#pragma once

#include <climits>

// A disk whose writes fail on demand: while an object lives, SQLite's default file system is
// wrapped so that chosen writes, numbered over every file from the object's making, fail as a
// failing disk's do (SQLITE_IOERR_WRITE). Reads and everything else pass through.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Writes number `first` to `last` (counted from 1) fail; the others go through.
    void FailWrites(int first, int last = INT_MAX);
    // Writes asked for so far, failed ones included.
    int writes() const;
};
