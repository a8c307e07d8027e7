#include "app/database_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "db/open_database.h"
#include "db/unfinished_copies.h"
#include "platform/archive/zip_writer.h"
#include "platform/jet/database.h"
#include "platform/jet/file_check.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/shell/durable_file.h"

namespace {

QString LastError(sqlite3* connection) {
    return jet::FailureText(connection, sqlite3_errcode(connection));
}

// Copies the whole of `from` into `to` in one step; the destination changes all at once or
// not at all. SQLITE_DONE, else the failure's code with its text in `error`.
int Backup(sqlite3* to, sqlite3* from, QString& error) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) {
        error = LastError(to);
        return sqlite3_errcode(to);
    }
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        error = jet::FailureText(to, step);
    }
    return step;
}

bool Exec(sqlite3* connection, const QString& sql, QString& error) {
    char* message = nullptr;
    if (sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, &message) ==
        SQLITE_OK) {
        return true;
    }
    sqlite3_free(message);
    error = LastError(connection);
    return false;
}

// A name as an SQLite identifier; table names come from our own list, column names from the
// files' own schemas.
QString Quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The columns of `table` in the schema `schema` ("main" or the attached file); empty when the
// table is missing.
QStringList Columns(sqlite3* connection, const QString& schema, const QString& table) {
    QStringList columns;
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA ") + Quoted(schema) +
                            QStringLiteral(".table_info(") + Quoted(table) + QLatin1Char(')'))
                               .toUtf8();
    if (sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            columns.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
        }
    }
    sqlite3_finalize(statement);
    return columns;
}

// Copies the rows of one table present in both files, column by column as both have them, and
// its key counter.
bool CopyTableRows(sqlite3* connection, const QString& table, QString& error) {
    const QStringList source = Columns(connection, QStringLiteral("main"), table);
    const QStringList target = Columns(connection, QStringLiteral("target"), table);
    QStringList shared;
    for (const QString& column : source) {
        if (target.contains(column, Qt::CaseInsensitive)) {
            shared.append(Quoted(column));
        }
    }
    if (shared.isEmpty()) {
        return true;
    }
    const QString list = shared.join(QLatin1Char(','));
    const QString name = Quoted(table);
    const QString literal = QLatin1Char('\'') +
                            QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\'');
    return Exec(connection, QStringLiteral("DELETE FROM target.") + name, error) &&
           Exec(connection,
                QStringLiteral("INSERT INTO target.") + name + QStringLiteral(" (") + list +
                    QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM main.") + name,
                error) &&
           Exec(connection,
                QStringLiteral("DELETE FROM target.sqlite_sequence WHERE name=") + literal,
                error) &&
           Exec(connection,
                QStringLiteral("INSERT INTO target.sqlite_sequence (name, seq) SELECT name, seq "
                               "FROM main.sqlite_sequence WHERE name=") +
                    literal,
                error);
}

// "<stem>.zip" in `folder`, or "<stem> (n).zip" (n = 2, 3, …) when an archive of the same second
// is there already.
QString FreeArchiveName(const QString& folder, const QString& stem) {
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".zip"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1 (%2).zip").arg(stem).arg(n));
    }
    return path;
}

// A new file written through the engine's own file layer, so that a full or failing disk fails
// its writes with the codes the database's writes get, told in the same words.
class EngineFile {
public:
    explicit EngineFile(const QString& path)
        : vfs_(sqlite3_vfs_find(nullptr)),
          path_(QFile::encodeName(path)),
          file_(static_cast<sqlite3_file*>(sqlite3_malloc(vfs_->szOsFile))) {
        if (file_ == nullptr) {
            failure_ = SQLITE_NOMEM;
            return;
        }
        file_->pMethods = nullptr;
        int flags = 0;
        failure_ = vfs_->xOpen(vfs_, path_.constData(), file_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                                   SQLITE_OPEN_MAIN_DB,
                               &flags);
    }
    ~EngineFile() {
        if (file_ != nullptr && file_->pMethods != nullptr) {
            file_->pMethods->xClose(file_);
        }
        sqlite3_free(file_);
    }
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    bool Append(const char* data, qint64 size) {
        for (qint64 done = 0; failure_ == SQLITE_OK && done < size;) {
            const int piece = int(std::min<qint64>(size - done, 1 << 20));
            failure_ = file_->pMethods->xWrite(file_, data + done, piece, offset_);
            offset_ += piece;
            done += piece;
        }
        return failure_ == SQLITE_OK;
    }
    bool Flush() {
        if (failure_ == SQLITE_OK) {
            failure_ = file_->pMethods->xSync(file_, SQLITE_SYNC_FULL);
        }
        return failure_ == SQLITE_OK;
    }
    bool opened() const { return file_ != nullptr && file_->pMethods != nullptr; }
    // The first failure's code; SQLITE_OK while none.
    int failure() const { return failure_; }

private:
    sqlite3_vfs* vfs_;
    // The layer keeps the name's address while the file is open.
    QByteArray path_;
    sqlite3_file* file_;
    int failure_ = SQLITE_OK;
    sqlite3_int64 offset_ = 0;
};

}  // namespace

QString FreeDatabaseName(const QString& folder) {
    for (int n = 1;; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("nutk%1.mdb").arg(n));
        if (!QFileInfo::exists(path)) {
            return path;
        }
    }
}

const QStringList& ReferenceBookTables() {
    static const QStringList tables = {
        // Products and their units, groups, vitamins, seasons and replacements.
        "products", "product_group", "ed_izmer", "vitamin", "vitamin_quantity", "SEZON", "replace",
        // Dishes: technology cards, their lines, outputs, vitamins and kinds of processing.
        "card_recipes", "recipes", "output", "CARD_VITAMIN", "type_culinary", "RECEPTUR", "SOBBLUD",
        "PLSTOIM",
        // Eaters, meals, menu types, planned days and the plan menus.
        "type_eating", "eating", "type_meal", "type_menu", "days", "plan_menu", "RASPS_CALL",
        // Norms.
        "norms", "NORMS_POINT", "FNORMS", "FNORMS_VIT",
        // Stores, suppliers, currencies, premises and equipment, frying fats and their pans.
        "STORAGES", "supplier", "VALUTA", "ROOM", "OBORUDOV", "VIDZHIR", "TIPZHAR",
        // The institution, its users and the names of its tables.
        "INF", "USERS", "NAMETABLE"};
    return tables;
}

bool CopyReferenceBooksTo(jet::Database& database, const QString& target, QString& error) {
    if (database.inTransaction()) {
        error = QStringLiteral("Идет изменение данных; повторите позже.");
        return false;
    }
    sqlite3* connection = database.handle();
    sqlite3_stmt* attach = nullptr;
    const QByteArray path = QFile::encodeName(target);
    const bool attached =
        sqlite3_prepare_v2(connection, "ATTACH DATABASE ? AS target", -1, &attach, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached) {
        error = LastError(connection);
        return false;
    }
    bool ok = Exec(connection, QStringLiteral("BEGIN IMMEDIATE"), error);
    if (ok) {
        for (const QString& table : ReferenceBookTables()) {
            if (!CopyTableRows(connection, table, error)) {
                ok = false;
                break;
            }
        }
        QString ignored;
        ok = ok ? Exec(connection, QStringLiteral("COMMIT"), error)
                : (Exec(connection, QStringLiteral("ROLLBACK"), ignored), false);
    }
    QString ignored;
    Exec(connection, QStringLiteral("DETACH DATABASE target"), ignored);
    return ok;
}

bool DatabaseFileGone(jet::Database& database) {
    int moved = 0;
    return sqlite3_file_control(database.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) ==
               SQLITE_OK &&
           moved != 0;
}

bool CopyDatabaseTo(jet::Database& database, const QString& target, QString& error) {
    // The name of a file deleted or moved while open is free for its copy.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(database.path()).absoluteFilePath() &&
        !DatabaseFileGone(database)) {
        error = QStringLiteral("Файл совпадает с открытой базой данных.");
        return false;
    }
    // Written and flushed beside the target first, then moved over it in one step: a failed or
    // interrupted copy leaves an existing target as it was.
    const UnfinishedCopyFolder listed(QFileInfo(target).absolutePath());
    const QString partial = shell::TemporaryPathBeside(target);
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (!ok) {
        error = LastError(copy);
    } else {
        ok = Backup(copy, database.handle(), error) == SQLITE_DONE;
    }
    sqlite3_close(copy);
    if (ok && !shell::FlushFile(partial)) {
        error = QStringLiteral("Не удалось записать файл %1.").arg(target);
        ok = false;
    }
    ok = ok && shell::MoveIntoPlace(partial, target, shell::Replace::Yes, error);
    if (!ok) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
    }
    return ok;
}

bool CompactDatabase(jet::Database& database, QString& error) {
    return Exec(database.handle(), QStringLiteral("VACUUM"), error);
}

QString ArchiveDatabase(jet::Database& database, const QString& folder, const QDateTime& when,
                        QString& error) {
    sqlite3* connection = database.handle();
    // Between transactions the database file holds every committed change and nothing else.
    if (!sqlite3_get_autocommit(connection)) {
        error = QStringLiteral("Идет изменение данных; повторите позже.");
        return {};
    }
    // Read through the connection's own file handle: a second handle of this process on the
    // file would drop the locks that keep it exclusive when it closed.
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr ||
        file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        error = QStringLiteral("Не удалось прочитать файл %1.").arg(database.path());
        return {};
    }
    sqlite3_int64 offset = 0;
    const archives::ChunkReader read = [&](QByteArray& chunk) {
        const sqlite3_int64 length = std::min<sqlite3_int64>(size - offset, 1 << 20);
        chunk.resize(qsizetype(length));
        if (length > 0 &&
            file->pMethods->xRead(file, chunk.data(), int(length), offset) != SQLITE_OK) {
            return false;
        }
        offset += length;
        return true;
    };

    QDir().mkpath(folder);
    const QString name = QFileInfo(database.path()).fileName();
    const QString zip =
        FreeArchiveName(folder, QFileInfo(name).completeBaseName() +
                                    when.toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss")));
    // Written and flushed under a temporary name, then moved into place: a failed write leaves
    // no archive, and an existing one is never replaced.
    const QString partial = shell::TemporaryPathBeside(zip);
    bool ok = false;
    int failure = SQLITE_OK;
    {
        EngineFile out(partial);
        ok = out.failure() == SQLITE_OK &&
             archives::WriteZip(
                 [&](const char* data, qint64 length) { return out.Append(data, length); }, name,
                 size, QFileInfo(database.path()).lastModified(), read) &&
             out.Flush();
        failure = out.opened() ? out.failure() : SQLITE_OK;
    }
    if (ok) {
        ok = shell::MoveIntoPlace(partial, zip, shell::Replace::No, error);
    } else {
        // A full or failing disk is told as such; a file that cannot be made, or data that
        // cannot be read, by the archive's name.
        error = failure != SQLITE_OK ? jet::FailureText(nullptr, failure)
                                     : QStringLiteral("Не удалось записать архив %1.").arg(zip);
    }
    if (!ok) {
        QFile::remove(partial);
        return {};
    }
    return zip;
}

namespace {

// What stopped a copy: a source that is no sound database, one another program holds, or a
// copy that could not be written (a full disk beside the working file).
enum class CopyFailure { None, SourceDamaged, SourceBusy, Write };

// A copy of the database file `source` at `copyPath`, taken page by page by SQLite itself so a
// file of any schema copies; the source is only read.
CopyFailure CopySourceFile(const QString& source, const QString& copyPath, QString& error) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    CopyFailure failure = CopyFailure::None;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        error = LastError(from);
        failure = CopyFailure::SourceDamaged;
    } else if (sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &to,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = LastError(to);
        failure = CopyFailure::Write;
    } else {
        if (const int step = Backup(to, from, error); step != SQLITE_DONE) {
            switch (step & 0xff) {
                case SQLITE_CORRUPT:
                case SQLITE_NOTADB:
                    failure = CopyFailure::SourceDamaged;
                    break;
                case SQLITE_BUSY:
                case SQLITE_LOCKED:
                    failure = CopyFailure::SourceBusy;
                    break;
                default:
                    failure = CopyFailure::Write;
                    break;
            }
        }
    }
    sqlite3_close(to);
    sqlite3_close(from);
    return failure;
}

// The engine's integrity check of a file, on a connection of the database layer, which knows
// the collation and functions of the program's indexes. The file is a copy of `chosen`, the
// file the user picked: a failure to open it names that file, not the hidden copy.
QStringList IntegrityProblemsOfCopy(const QString& path, const QString& chosen) {
    try {
        std::unique_ptr<jet::Database> database = jet::Database::Open(path);
        return jet::DamageFindings(*database, jet::FileCheck::Full);
    } catch (const std::exception& failure) {
        return {QString::fromUtf8(failure.what()).replace(path, chosen)};
    }
}

}  // namespace

bool RestoreDatabaseFrom(std::unique_ptr<jet::Database>& database, const QString& source,
                         QString& error) {
    const QFileInfo file(source);
    if (!file.isFile()) {
        error = QStringLiteral("Файл %1 не найден.").arg(source);
        return false;
    }
    if (file.size() == 0) {
        error = QStringLiteral("Файл %1 пуст и не является базой данных.").arg(source);
        return false;
    }
    if (!database) {
        error = QStringLiteral("Нет открытой базы данных.");
        return false;
    }
    const QString working = database->path();
    if (file.absoluteFilePath() == QFileInfo(working).absoluteFilePath()) {
        error = QStringLiteral("Файл совпадает с открытой базой данных.");
        return false;
    }
    // The copy is made and checked beside the working file, which is untouched until the copy
    // has passed every check and the upgrade; then it takes the working file's name at once.
    const QString copy = shell::TemporaryPathBeside(working);
    const auto removeCopy = [&] {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
    };
    const CopyFailure failure = CopySourceFile(source, copy, error);
    switch (failure) {
        case CopyFailure::None:
            break;
        case CopyFailure::SourceDamaged:
            error = QStringLiteral("Файл %1 поврежден или не является базой данных.").arg(source);
            break;
        case CopyFailure::SourceBusy:
            error = QStringLiteral(
                        "Файл %1 открыт другой программой или другой копией этой "
                        "программы. Закройте ее и повторите восстановление.")
                        .arg(source);
            break;
        case CopyFailure::Write:
            error = QStringLiteral("Не удалось скопировать файл %1 в папку базы данных: %2")
                        .arg(source, error);
            break;
    }
    if (failure != CopyFailure::None) {
        removeCopy();
        return false;
    }
    if (const QStringList problems = IntegrityProblemsOfCopy(copy, source); !problems.isEmpty()) {
        error = QStringLiteral("Файл %1 поврежден или не является базой данных: %2")
                    .arg(source, problems.first());
        removeCopy();
        return false;
    }
    // The check of the tables and the upgrade tell their own findings.
    if (!OpenAndUpgradeDatabase(copy, OpenMode::Open)) {
        error = QStringLiteral(
                    "Файл %1 не является базой данных программы или не прошел "
                    "проверку.")
                    .arg(source);
        removeCopy();
        return false;
    }
    QFile::remove(copy + QStringLiteral("-journal"));
    if (!shell::FlushFile(copy)) {
        error = QStringLiteral("Не удалось записать файл %1 на диск.").arg(copy);
        removeCopy();
        return false;
    }
    database.reset();
    const bool moved = shell::MoveIntoPlace(copy, working, shell::Replace::Yes, error);
    if (!moved) {
        removeCopy();
    }
    // Whether the restored file or the old one: a fresh connection, with nothing cached of the
    // file it replaced.
    try {
        database = jet::Database::Open(working);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    return moved;
}

QStringList IntegrityProblems(jet::Database& database) {
    return jet::DamageFindings(database, jet::FileCheck::Full);
}
