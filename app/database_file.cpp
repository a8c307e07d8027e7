#include "app/database_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/archive/zip_writer.h"
#include "platform/jet/database.h"

namespace {

QString LastError(sqlite3* connection) {
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

// Copies the whole of `from` into `to` in one step; the destination changes all at once or
// not at all.
bool Backup(sqlite3* to, sqlite3* from, QString& error) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) {
        error = LastError(to);
        return false;
    }
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errstr(step));
        return false;
    }
    return true;
}

QStringList IntegrityProblemsOf(sqlite3* connection) {
    QStringList problems;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return {LastError(connection)};
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString line =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (line != QLatin1String("ok")) {
            problems.append(line);
        }
    }
    if (result != SQLITE_DONE) {
        problems.append(LastError(connection));
    }
    sqlite3_finalize(statement);
    return problems;
}

}  // namespace

bool CopyDatabaseTo(jet::Database& database, const QString& target, QString& error) {
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(database.path()).absoluteFilePath()) {
        error = QStringLiteral("Файл совпадает с открытой базой данных.");
        return false;
    }
    // Written beside the target first, so a failed copy leaves an existing target as it was.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (!ok) {
        error = LastError(copy);
    } else {
        ok = Backup(copy, database.handle(), error);
    }
    sqlite3_close(copy);
    if (ok && QFile::exists(target) && !QFile::remove(target)) {
        error = QStringLiteral("Файл %1 занят или защищен от записи.").arg(target);
        ok = false;
    }
    if (ok && !QFile::rename(partial, target)) {
        error = QStringLiteral("Не удалось записать файл %1.").arg(target);
        ok = false;
    }
    if (!ok) {
        QFile::remove(partial);
    }
    return ok;
}

bool CompactDatabase(jet::Database& database, QString& error) {
    char* message = nullptr;
    if (sqlite3_exec(database.handle(), "VACUUM", nullptr, nullptr, &message) != SQLITE_OK) {
        error = QString::fromUtf8(message ? message : "VACUUM");
        sqlite3_free(message);
        return false;
    }
    return true;
}

QString ArchiveDatabase(jet::Database& database, const QString& folder, const QDateTime& when,
                        QString& error) {
    QDir().mkpath(folder);
    QTemporaryDir scratch;
    const QString name = QFileInfo(database.path()).fileName();
    const QString copy = scratch.filePath(name);
    if (!scratch.isValid() || !CopyDatabaseTo(database, copy, error)) {
        return {};
    }
    const QString zip = QDir(folder).filePath(
        QFileInfo(name).completeBaseName() + when.toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss")) +
        QStringLiteral(".zip"));
    if (!archives::WriteZip(zip, copy, name)) {
        error = QStringLiteral("Не удалось записать архив %1.").arg(zip);
        return {};
    }
    return zip;
}

bool RestoreDatabaseFrom(jet::Database& database, const QString& source, QString& error) {
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("Файл %1 не найден.").arg(source);
        return false;
    }
    sqlite3* from = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK;
    if (!ok) {
        error = LastError(from);
    } else if (const QStringList problems = IntegrityProblemsOf(from); !problems.isEmpty()) {
        error = QStringLiteral("Файл %1 поврежден или не является базой данных: %2")
                    .arg(source, problems.first());
        ok = false;
    } else {
        ok = Backup(database.handle(), from, error);
    }
    sqlite3_close(from);
    return ok;
}

QStringList IntegrityProblems(jet::Database& database) {
    return IntegrityProblemsOf(database.handle());
}
