#include "platform/jet/file_check.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <mutex>

#include "platform/jet/database.h"
#include "platform/jet/functions.h"

namespace jet {
namespace {

QStringList Findings(sqlite3* connection, FileCheck depth) {
    QStringList findings;
    sqlite3_stmt* statement = nullptr;
    const char* sql = depth == FileCheck::Quick ? "PRAGMA quick_check" : "PRAGMA integrity_check";
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        findings.append(QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    int result = SQLITE_DONE;
    while (statement != nullptr && (result = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString line =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (line != QLatin1String("ok")) {
            findings.append(line);
        }
    }
    if (result != SQLITE_DONE) {
        findings.append(QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    sqlite3_finalize(statement);
    return findings;
}

// The files found damaged in this process, by the name the engine gives them.
struct DamagedFiles {
    std::mutex mutex;
    QSet<QString> names;
};

DamagedFiles& Damaged() {
    static DamagedFiles files;
    return files;
}

QString MainFileName(sqlite3* connection) {
    const char* name = sqlite3_db_filename(connection, "main");
    return name != nullptr ? QString::fromUtf8(name) : QString();
}

}  // namespace

QStringList DamageFindings(Database& database, FileCheck depth) {
    sqlite3* connection = database.handle();
    const QStringList findings = Findings(connection, depth);
    if (!findings.isEmpty()) {
        detail::NoteDamage(connection);
        sqlite3_exec(connection, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    }
    return findings;
}

namespace {

// The check on a read-only connection of its own to `name`, opened with `flags`.
QStringList FindingsOnOwnConnection(const QByteArray& name, int flags, FileCheck depth) {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(name.constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr);
    QStringList findings;
    if (opened == SQLITE_OK) {
        // The tables' checks and the indexes' order call the layer's functions and collation.
        detail::RegisterJetFunctions(connection);
        findings = Findings(connection, depth);
    } else {
        findings.append(QString::fromUtf8(sqlite3_errstr(opened)));
    }
    sqlite3_close_v2(connection);
    return findings;
}

}  // namespace

QStringList DamageFindings(const QString& path, FileCheck depth) {
    return FindingsOnOwnConnection(path.toUtf8(), 0, depth);
}

QStringList DamageFindingsOfFileAlone(const QString& path, FileCheck depth) {
    // An unchangeable file is read without locks and without looking for the files beside it.
    const QByteArray uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    return FindingsOnOwnConnection(uri, SQLITE_OPEN_URI, depth);
}

namespace detail {

void NoteDamage(sqlite3* connection) {
    DamagedFiles& files = Damaged();
    const std::lock_guard lock(files.mutex);
    files.names.insert(MainFileName(connection));
}

bool DamageNoted(sqlite3* connection) {
    DamagedFiles& files = Damaged();
    const std::lock_guard lock(files.mutex);
    return files.names.contains(MainFileName(connection));
}

}  // namespace detail

}  // namespace jet
