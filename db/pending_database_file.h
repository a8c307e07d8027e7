#pragma once

#include <QString>
#include <memory>

#include "db/unfinished_copies.h"
#include "platform/jet/database.h"

// A new program database built under a temporary name beside its final path and moved there
// in one rename once its last step has committed, so that no half-made file ever carries the
// final name. The temporary file goes when the object does, unless it was placed.
class PendingDatabaseFile {
public:
    explicit PendingDatabaseFile(const QString& finalPath);
    ~PendingDatabaseFile();
    PendingDatabaseFile(const PendingDatabaseFile&) = delete;
    PendingDatabaseFile& operator=(const PendingDatabaseFile&) = delete;

    const QString& temporaryPath() const { return temporary_; }

    // Creates the temporary file with the current layout (every table and seed row an open
    // brings), its commits not waiting for the disk, and returns it open; nothing when any part
    // of it failed (told to the user).
    std::unique_ptr<jet::Database> Build();
    // Flushes the closed temporary file to the disk and moves it to the final path, which must
    // not exist. False, with the reason in `error`, when it cannot.
    bool Place(QString& error);

private:
    QString final_;
    UnfinishedCopyFolder listed_;
    QString temporary_;
    bool placed_ = false;
};
