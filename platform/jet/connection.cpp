#include "platform/jet/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QFileInfo>

#include "platform/jet/error_texts.h"
#include "platform/jet/file_check.h"
#include "platform/jet/functions.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/jet/sqlite_statement.h"

namespace jet::detail {
namespace {

constexpr std::size_t kCachedStatements = 256;
// The program uses a few hundred distinct texts; a full cache is simply emptied.
constexpr qsizetype kCachedTranslations = 4096;

// Index entries ANALYZE reads per index: enough for the planner, quick on a decade of data.
constexpr const char* kAnalysisLimit = "PRAGMA analysis_limit = 1000";

// The key of a statement in SQLite's own dialect: never equal to a text of the engine's.
QString SqliteKey(const QString& sql) {
    return QLatin1Char('\x01') + sql;
}

// Whether a table of `rows` rows has moved far enough from the `analysed` rows its statistics
// tell to be planned differently: tenfold either way, once either is a hundred rows. The
// figures from a sampled analysis are estimates, and smaller drifts change no plan.
bool StatisticsOutgrown(std::int64_t rows, std::int64_t analysed) {
    const std::int64_t larger = std::max(rows, analysed);
    const std::int64_t smaller = std::min(rows, analysed);
    return larger >= 100 && larger > 10 * smaller;
}

// A file deleted or moved while open takes no more commits: the exclusive lock keeps its
// journal open, so SQLite would go on writing into the unlinked or moved file without a word,
// and the work would be lost with it at close.
int RefuseCommitToMovedFile(void* handle) {
    int moved = 0;
    sqlite3_file_control(static_cast<sqlite3*>(handle), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved;
}

// Whether the connection writes nothing: a damaged file's is set so.
bool QueryOnly(sqlite3* connection) {
    sqlite3_stmt* statement = nullptr;
    bool set = true;
    if (sqlite3_prepare_v2(connection, "PRAGMA query_only", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        set = sqlite3_column_int(statement, 0) != 0;
    }
    sqlite3_finalize(statement);
    return set;
}

std::function<void(const QString&)>& CleanCloseHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

}  // namespace

Connection::Connection(sqlite3* connection, const QString& path)
    : connection_(connection),
      path_(path),
      registration_(connection, this),
      cache_(kCachedStatements) {}

Connection::~Connection() {
    cache_.clear();
    savepoints_.clear();
    releases_.clear();
    // The statistics the session's queries found stale are refreshed for the next one. A file
    // that cannot be written keeps the statistics it has: nothing depends on them but speed.
    // Nor is a file written that the run found damaged, nor its close told as clean.
    const bool writable = !DamageNoted(connection_) && sqlite3_get_autocommit(connection_) != 0 &&
                          sqlite3_db_readonly(connection_, "main") == 0 &&
                          !QueryOnly(connection_) && RefuseCommitToMovedFile(connection_) == 0;
    if (writable) {
        sqlite3_exec(connection_, kAnalysisLimit, nullptr, nullptr, nullptr);
        sqlite3_exec(connection_, "PRAGMA optimize", nullptr, nullptr, nullptr);
    }
    if (sqlite3_close_v2(connection_) == SQLITE_OK && writable && CleanCloseHandler()) {
        CleanCloseHandler()(path_);
    }
}

void Connection::OpenSavepoint(int depth) {
    RunSavepointStatement(connection_, savepoints_, "SAVEPOINT", depth);
}

void Connection::ReleaseSavepoint(int depth) {
    RunSavepointStatement(connection_, releases_, "RELEASE", depth);
}

void Connection::RunSavepointStatement(sqlite3* connection,
                                       std::vector<StatementHandle>& prepared, const char* verb,
                                       int depth) {
    const std::size_t index = static_cast<std::size_t>(depth - 1);
    if (prepared.size() <= index) {
        prepared.resize(index + 1);
    }
    if (!prepared[index]) {
        prepared[index] = PrepareStatement(
            connection, QByteArray(verb) + " trans" + QByteArray::number(depth));
    }
    RunToEnd(connection, prepared[index].get());
}

std::shared_ptr<Connection> Connection::Connect(const QString& path) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        sqlite3_close_v2(handle);
        throw MakeError(kFileNotFound, path);
    }
    std::shared_ptr<Connection> connection(new Connection(handle, path));
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 0);
    sqlite3_commit_hook(handle, RefuseCommitToMovedFile, handle);
    RegisterJetFunctions(handle);

    // Exclusive locking keeps the write lock taken here until the connection closes, so every
    // other connection, of this process or another, is refused at once. Reading the schema
    // then tells a file that is no database.
    ExecuteSql(handle, "PRAGMA locking_mode = EXCLUSIVE");
    int rc = sqlite3_exec(handle, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    switch (rc & 0xff) {
        case SQLITE_OK:
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw MakeError(kFileInUse, path);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw MakeError(kNotADatabase, path);
        default:
            throw ErrorFromSqlite(handle, rc);
    }
    // A rollback journal with full syncing: every commit is on disk when it returns, and the
    // database file alone always holds every committed change (a copy of it is complete).
    ExecuteSql(handle, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
    // The exclusive lock keeps the page cache valid between transactions: a larger one keeps a
    // decade of documents' indexes in memory instead of reading them again for every list.
    // Work tables and temporary queries stay in memory too.
    ExecuteSql(handle, "PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY");
    return connection;
}

std::shared_ptr<Connection> Connection::Open(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() || file.isDir()) {
        throw MakeError(kFileNotFound, path);
    }
    // SQLite takes an empty file for an empty database; no database the program made is empty.
    if (file.size() == 0) {
        throw MakeError(kNotADatabase, path);
    }
    return Connect(path);
}

std::shared_ptr<Connection> Connection::Create(const QString& path) {
    if (QFileInfo::exists(path)) {
        throw MakeError(kDatabaseExists, path);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw MakeError(QFileInfo::exists(path) ? kDatabaseExists : kInvalidPath, path);
    }
    file.close();
    try {
        std::shared_ptr<Connection> connection = Connect(path);
        // Writes the file header now, so that the new file is a database before its first table.
        ExecuteSql(connection->handle(), "PRAGMA user_version = 1");
        return connection;
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

PreparedQuery* Connection::Cached(const QString& jetSql) {
    PreparedQuery* cached = cache_.peek(jetSql);
    return cached != nullptr && !cached->stale ? cached : nullptr;
}

std::shared_ptr<PreparedQuery> Connection::find(const QString& key) {
    std::shared_ptr<PreparedQuery> cached = cache_.find(key);
    if (cached && cached->stale) {
        // The file's tables changed under the cache: nothing it kept can be trusted.
        SchemaChanged();
        return nullptr;
    }
    return cached;
}

const Connection::Translation& Connection::translation(const QString& jetSql) {
    const auto found = translations_.constFind(jetSql);
    if (found != translations_.constEnd()) {
        return found.value();
    }
    auto reads = std::make_shared<SchemaReads>();
    Statement statement = detail::Translate(
        jetSql,
        [this, &reads](const QString& source, const QString& field) {
            reads->AddName(source);
            return fieldType(source, field);
        },
        [this, &reads](const QString& table) {
            reads->AddName(table);
            return FieldDataTypes(*this, table);
        });
    reads->AddSql(statement.sql);
    reads->AddSql(statement.skippingSql);
    if (!statement.target.isEmpty()) {
        reads->AddName(statement.target);
    }
    reads->any = statement.pivot != nullptr;
    if (translations_.size() >= kCachedTranslations) {
        translations_.clear();
    }
    return translations_
        .insert(jetSql, Translation{std::move(statement), std::move(reads), std::nullopt})
        .value();
}

const Connection::QueryColumns* Connection::describedColumns(const QString& jetSql) const {
    const auto found = translations_.constFind(jetSql);
    return found == translations_.constEnd() || !found->columns ? nullptr : &*found->columns;
}

void Connection::SetDescribedColumns(const QString& jetSql, const QueryColumns& columns) {
    const auto found = translations_.find(jetSql);
    if (found != translations_.end()) {
        found->columns = columns;
    }
}

Statement Connection::Translate(const QString& jetSql) {
    return translation(jetSql).statement;
}

std::shared_ptr<PreparedQuery> Connection::Query(const QString& jetSql) {
    if (std::shared_ptr<PreparedQuery> cached = find(jetSql)) {
        return cached;
    }
    const Translation& translated = translation(jetSql);
    // Copied first: preparing may read field types and so change the translations.
    std::shared_ptr<const SchemaReads> reads = translated.reads;
    Statement statement = translated.statement;
    if (!temporaryQueryNames().isEmpty()) {
        auto inlined = std::make_shared<SchemaReads>(*reads);
        statement = WithTemporaryQueries(std::move(statement), inlined.get());
        reads = std::move(inlined);
    }
    std::shared_ptr<PreparedQuery> query;
    switch (statement.kind) {
        case StatementKind::Select:
        case StatementKind::SelectInto:
            query = PrepareSelect(connection_, std::move(statement));
            break;
        case StatementKind::Action:
            query = PrepareAction(connection_, std::move(statement));
            break;
        default:
            query = std::make_shared<PreparedQuery>();
            query->statement = std::move(statement);
            break;
    }
    cache_.insert(jetSql, query, std::move(reads));
    return query;
}

void Connection::SchemaChanged() {
    cache_.clear();
    tableInfos.clear();
    fieldTypes_.clear();
    translations_.clear();
    temporaryTexts_.clear();
    temporaryQueriesLoaded_ = false;
    viewReads_.reset();
}

std::shared_ptr<const Connection::ViewReads> Connection::viewReads() {
    const SchemaVersions versions = schemaVersions();
    if (viewReads_ && viewReadsVersions_ == versions) {
        return viewReads_;
    }
    const ResultRows views = ReadRows(
        connection_,
        *SqliteSelect(QStringLiteral("SELECT name, sql FROM sqlite_temp_master WHERE type = "
                                     "'view' UNION ALL SELECT name, sql FROM main.sqlite_master "
                                     "WHERE type = 'view'")),
        {});
    auto read = std::make_shared<ViewReads>();
    for (std::size_t i = 0; i + 1 < views.cells.size(); i += 2) {
        auto reads = std::make_shared<SchemaReads>();
        reads->AddSql(views.cells[i + 1].text().toStdString());
        read->emplace_back(views.cells[i].text().toCaseFolded(), std::move(reads));
    }
    viewReadsVersions_ = versions;
    viewReads_ = std::move(read);
    return viewReads_;
}

QSet<QString> Connection::ReadersOf(const QString& name) {
    QSet<QString> changed{name.toCaseFolded()};
    // What the changed query reads itself does not matter here, and its text is often the
    // longest of all.
    const std::shared_ptr<const ViewReads> views = viewReads();
    std::vector<std::pair<QString, std::shared_ptr<const SchemaReads>>> readers;
    for (const auto& [reader, reads] : *views) {
        if (!changed.contains(reader)) {
            readers.emplace_back(reader, reads);
        }
    }
    for (const QString& name : temporaryQueryNames()) {
        QString reader = name.toCaseFolded();
        if (!changed.contains(reader)) {
            const QString jetSql = temporaryQueries_.value(reader).jetSql;
            readers.emplace_back(std::move(reader), translation(jetSql).reads);
        }
    }
    // Saved queries read others by name: whatever reads a changed one has changed too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [reader, reads] : readers) {
            if (!changed.contains(reader) && reads->ReadsAnyOf(changed)) {
                changed.insert(reader);
                grew = true;
            }
        }
    }
    return changed;
}

void Connection::ObjectChanged(const QString& name) {
    tableInfos.forget(name);
    const QSet<QString> changed = ReadersOf(name);
    cache_.EraseReading(changed);
    for (auto entry = translations_.begin(); entry != translations_.end();) {
        entry = entry->reads->ReadsAnyOf(changed) ? translations_.erase(entry) : std::next(entry);
    }
    for (const QString& name : changed) {
        fieldTypes_.remove(name);
        temporaryTexts_.remove(name);
    }
}

void Connection::UpdateStatistics() {
    ExecuteSql(connection_, kAnalysisLimit);
    if (sqlite3_table_column_metadata(connection_, "main", "sqlite_stat1", nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr) != SQLITE_OK) {
        ExecuteSql(connection_, "ANALYZE main");
        return;
    }
    // Tables that hold rows but no figures (analysed while empty, or filled by other means)
    // give PRAGMA optimize nothing to start from, and PRAGMA optimize only looks at the tables
    // this connection's queries have used: a table whose size has moved far from its figures
    // (a new file's few rows grown into years of documents) would keep plans made for the
    // old size. Both are analysed afresh. The first figure of a table's rows is its row count.
    const ResultRows tables = ReadRows(
        connection_,
        *SqliteSelect(QStringLiteral(
            "SELECT m.name, (SELECT max(CAST(s.stat AS INTEGER)) FROM main.sqlite_stat1 AS s "
            "WHERE s.tbl = m.name) FROM main.sqlite_master AS m WHERE m.type = 'table' AND "
            "substr(m.name, 1, 7) <> 'sqlite_'")),
        {});
    QStringList analyse;
    for (std::size_t row = 0; row + 1 < tables.cells.size(); row += 2) {
        const QString table = QStringLiteral("main.") + QuoteIdentifier(tables.cells[row].text());
        const Value& analysed = tables.cells[row + 1];
        // Counting reads the table's smallest index page by page: quick even at a decade.
        const StatementHandle count = PrepareStatement(
            connection_, (analysed.isNull()
                              ? QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT 1)")
                              : QStringLiteral("SELECT count(*) FROM %1"))
                             .arg(table)
                             .toUtf8());
        const int stepped = sqlite3_step(count.get());
        if (stepped != SQLITE_ROW) {
            throw ErrorFromSqlite(connection_, stepped);
        }
        const std::int64_t rows = sqlite3_column_int64(count.get(), 0);
        if (analysed.isNull() ? rows > 0
                              : StatisticsOutgrown(rows, static_cast<std::int64_t>(
                                                             analysed.toDouble()))) {
            analyse << QStringLiteral("ANALYZE %1").arg(table);
        }
    }
    if (!analyse.isEmpty()) {
        Savepoint savepoint(connection_, "statistics");
        ExecuteSql(connection_, analyse.join(QLatin1String("; ")));
        savepoint.Release();
    }
    ExecuteSql(connection_, "PRAGMA optimize");
}

int Connection::fieldType(const QString& source, const QString& field) {
    const QString sourceKey = source.toCaseFolded();
    const QString fieldKey = field.toCaseFolded();
    const auto known = fieldTypes_.constFind(sourceKey);
    if (known != fieldTypes_.constEnd()) {
        const auto found = known->types.constFind(fieldKey);
        if (found != known->types.constEnd()) {
            return found.value();
        }
    }
    if (const TemporaryQuery* query = temporaryQuery(source)) {
        // Every field of the query is known already: this is none of them. Looked up again, as
        // reading the temporary queries may have emptied the caches.
        const auto described = fieldTypes_.constFind(sourceKey);
        if (described != fieldTypes_.constEnd() && described->complete) {
            return 0;
        }
        const QString name = query->name;
        // A query that reads a field of its own name (a stored query it hides) would otherwise
        // be typed by translating itself again.
        const QString folded = name.toCaseFolded();
        if (typingSources_.contains(folded)) {
            return 0;
        }
        typingSources_.insert(folded);
        QHash<QString, int> types;
        try {
            types = TemporaryColumnTypes(name);
        } catch (...) {
            typingSources_.remove(folded);
            throw;
        }
        typingSources_.remove(folded);
        SetFieldTypes(source, types);
        const int type = types.value(fieldKey);
        fieldTypes_[sourceKey].types.insert(fieldKey, type);
        return type;
    }
    const int type = FieldDataType(*this, source, field);
    fieldTypes_[sourceKey].types.insert(fieldKey, type);
    return type;
}

void Connection::SetFieldTypes(const QString& source, const QHash<QString, int>& types) {
    SourceFieldTypes& known = fieldTypes_[source.toCaseFolded()];
    known.complete = true;
    for (auto column = types.cbegin(); column != types.cend(); ++column) {
        known.types.insert(column.key().toCaseFolded(), column.value());
    }
}

std::shared_ptr<PreparedQuery> Connection::SqliteSelect(const QString& sql,
                                                        const std::vector<int>& columnTypes) {
    const QString key = SqliteKey(sql);
    if (std::shared_ptr<PreparedQuery> cached = find(key)) {
        return cached;
    }
    Statement statement;
    statement.sql = sql.toStdString();
    statement.columnTypes = columnTypes;
    auto reads = std::make_shared<SchemaReads>();
    reads->AddSql(statement.sql);
    std::shared_ptr<PreparedQuery> query = PrepareSelect(connection_, std::move(statement));
    cache_.insert(key, query, std::move(reads));
    return query;
}

std::shared_ptr<PreparedQuery> Connection::SqliteAction(const QString& sql) {
    const QString key = SqliteKey(sql);
    if (std::shared_ptr<PreparedQuery> cached = find(key)) {
        return cached;
    }
    Statement statement;
    statement.kind = StatementKind::Action;
    statement.sql = sql.toStdString();
    auto reads = std::make_shared<SchemaReads>();
    reads->AddSql(statement.sql);
    std::shared_ptr<PreparedQuery> query = PrepareAction(connection_, std::move(statement));
    cache_.insert(key, query, std::move(reads));
    return query;
}

ResultRows Connection::ReadCrosstab(const PreparedQuery& query, std::span<const Value> parameters) {
    const Pivot& pivot = *query.statement.pivot;
    ResultRows headings;
    ReadRowsInto(connection_, *SqliteSelect(QString::fromStdString(pivot.valuesSql)), parameters,
                 false, headings);
    const std::size_t width = headings.columns->size();
    std::vector<Value> values;
    for (std::size_t i = 0; i < headings.cells.size(); i += width) {
        values.push_back(headings.cells[i]);
    }
    const QString sql = QString::fromStdString(pivot.build(values));
    ResultRows rows;
    ReadRowsInto(connection_, *SqliteSelect(sql, query.statement.columnTypes), parameters, false,
                 rows);
    return rows;
}

SchemaVersions Connection::schemaVersions() {
    const auto version = [this](const char* sql) {
        const ResultRows rows = ReadRows(connection_, *SqliteSelect(QLatin1String(sql)), {});
        return rows.cells.empty() ? qint64(-1) : rows.cells.front().integer();
    };
    return {version("PRAGMA main.schema_version"), version("PRAGMA temp.schema_version")};
}

}  // namespace jet::detail

namespace jet {

void SetCleanCloseHandler(std::function<void(const QString& path)> handler) {
    detail::CleanCloseHandler() = std::move(handler);
}

}  // namespace jet
