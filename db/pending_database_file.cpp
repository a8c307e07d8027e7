/*
 * Builds a new database in a temporary file and gives it its final name only after its contents
 * have been flushed. The order is Build, then closing the returned connection, then Place; the
 * destructor clears away what was not placed.
 */
#include "db/pending_database_file.h"

#include <QFile>
#include <QFileInfo>

#include "db/new_database_layout.h"
#include "db/schema_messages.h"
#include "platform/shell/durable_file.h"

PendingDatabaseFile::PendingDatabaseFile(const QString& finalPath)
    : final_(finalPath),
      listed_(QFileInfo(finalPath).absolutePath()),
      temporary_(shell::TemporaryPathBeside(finalPath)) {}

PendingDatabaseFile::~PendingDatabaseFile() {
    if (!placed_) {
        QFile::remove(temporary_);
        QFile::remove(temporary_ + QStringLiteral("-journal"));
    }
}

std::unique_ptr<jet::Database> PendingDatabaseFile::Build() {
    std::unique_ptr<jet::Database> database;
    try {
        database = jet::Database::Create(temporary_);
        database->DeferDiskWrites();
        // Runs after the deferral, so the layout's commits already go without waiting; Place makes
        // up for that with one flush before the move.
        WriteNewDatabaseLayout(*database);
    } catch (const std::exception& error) {
        ShowCreationError(error);
        return nullptr;
    }
    return database;
}

bool PendingDatabaseFile::Place(QString& error) {
    if (!shell::FlushFile(temporary_)) {
        error = QStringLiteral("Не удалось записать файл %1 на диск.").arg(temporary_);
        return false;
    }
    if (!shell::MoveIntoPlace(temporary_, final_, shell::Replace::No, error)) {
        return false;
    }
    // Set only once the move has succeeded, so a failed Place still leaves the temporary file to
    // the destructor.
    placed_ = true;
    QFile::remove(temporary_ + QStringLiteral("-journal"));
    return true;
}
