/*
 * Puts a layer between SQLite and the real file system that counts reads, writes and syncs and
 * makes a chosen range of them fail. Constructing a FailingDisk registers the layer as SQLite's
 * default, so databases opened afterwards go through it, and destroying it restores the real one.
 * Each wrapped file forwards its calls to the real file behind it, but the three counted
 * operations ask their counter first. Counters and registration are in one file-wide state, so
 * only one FailingDisk may exist at a time, and databases opened through it must be closed before
 * it goes.
 */
#include "tests/support/failing_disk.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// The operations of one kind asked for so far and the range of them that fails.
struct Counter {
    // Runs on through Fail and Heal; only a new FailingDisk starts it again from 0.
    int count = 0;
    // INT_MAX stands for no failure planned, as the count does not get that far.
    int failFirst = INT_MAX;
    int failLast = INT_MAX;
    int failure = SQLITE_IOERR;

    // Counts one operation; the result code it fails with, SQLITE_OK when it goes through.
    int Next() {
        ++count;
        // Both ends are included: with 3 and 3 only the third operation fails and the fourth goes
        // through; with 3 and INT_MAX all from the third on fail. Failed operations are counted
        // too.
        return count >= failFirst && count <= failLast ? failure : SQLITE_OK;
    }
};

// SQLite keeps a pointer to the registered vfs, so it is held here with static lifetime and not on
// a stack.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    Counter reads;
    Counter writes;
    Counter syncs;
};

State state;

Counter& CounterOf(FailingDisk::Operation operation) {
    switch (operation) {
        case FailingDisk::Operation::Read:
            return state.reads;
        case FailingDisk::Operation::Write:
            return state.writes;
        case FailingDisk::Operation::Sync:
            break;
    }
    return state.syncs;
}

// The wrapped file: ours first, SQLite's own right behind it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands back a pointer to this base, and Real casts it to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // A planned failure returns before the real file is touched, so a failed operation leaves
    // nothing half done on disk.
    if (const int failed = state.reads.Next(); failed != SQLITE_OK) {
        return failed;
    }
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int failed = state.writes.Next(); failed != SQLITE_OK) {
        return failed;
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
// Neither counted nor failed: truncating still works while writes are failing.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    if (const int failed = state.syncs.Next(); failed != SQLITE_OK) {
        return failed;
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* result) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), result);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), operation, argument);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// Version 1: no shared memory and no memory mapping, which the layer's files never use.
const sqlite3_io_methods kMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapped = reinterpret_cast<File*>(file);
    // The real file starts right after our struct; with two 8-byte pointers in File that is byte
    // 16 of the block. SQLite owns the block, so Close frees nothing.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->base.pMethods = nullptr;
    const int result = state.real->xOpen(state.real, name, wrapped->real, flags, outFlags);
    // Tests the real file's methods and not the result, because SQLite calls xClose whenever
    // pMethods is set, even after a failed open. Without methods here, a half-opened real file
    // would not be closed.
    if (wrapped->real->pMethods != nullptr) {
        wrapped->base.pMethods = &kMethods;
    }
    return result;
}

// The rest goes to the real file system with its own description.
int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return state.real->xDelete(state.real, name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return state.real->xAccess(state.real, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state.real->xFullPathname(state.real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return state.real->xRandomness(state.real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return state.real->xSleep(state.real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return state.real->xCurrentTime(state.real, now);
}
int LastError(sqlite3_vfs*, int size, char* out) {
    return state.real->xGetLastError(state.real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return state.real->xCurrentTimeInt64(state.real, now);
}

}  // namespace

FailingDisk::FailingDisk() {
    state = State();
    // Has to come before the registration below, or the default found would be this layer and
    // calls would forward to themselves.
    state.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = state.vfs;
    // SQLite looks at xCurrentTimeInt64 only from version 2 on.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover our struct and the real
    // file behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
    vfs.mxPathname = state.real->mxPathname;
    vfs.zName = "failing_disk";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = LastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default, so code that names no vfs when opening a database needs no
    // change.
    sqlite3_vfs_register(&vfs, 1);
}

FailingDisk::~FailingDisk() {
    sqlite3_vfs_unregister(&state.vfs);
    sqlite3_vfs_register(state.real, 1);
}

// The range is in absolute counts since construction, not from now: after 10 writes, failing the
// third next one takes 13 as first. The kind of failure matters for writes alone; reads and syncs
// have one code each.
void FailingDisk::Fail(Operation operation, int first, int last, Failure failure) {
    Counter& counter = CounterOf(operation);
    counter.failFirst = first;
    counter.failLast = last;
    switch (operation) {
        case Operation::Read:
            counter.failure = SQLITE_IOERR_READ;
            break;
        case Operation::Write:
            counter.failure = failure == Failure::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
            break;
        case Operation::Sync:
            counter.failure = SQLITE_IOERR_FSYNC;
            break;
    }
}

void FailingDisk::Heal() {
    // Moves the start of each range out of reach but keeps the counts, so differences between two
    // calls of count stay right across a Heal.
    for (Operation operation : {Operation::Read, Operation::Write, Operation::Sync}) {
        Fail(operation, INT_MAX);
    }
}

int FailingDisk::count(Operation operation) const {
    return CounterOf(operation).count;
}

void FailingDisk::FailWrites(int first, int last, Failure failure) {
    Fail(Operation::Write, first, last, failure);
}

int FailingDisk::writes() const {
    return count(Operation::Write);
}
