#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/jet/error.h"
#include "platform/jet/prepared_query.h"
#include "platform/jet/schema_reads.h"
#include "platform/jet/statement_cache.h"
#include "platform/jet/table_info_cache.h"

struct sqlite3;

namespace jet::detail {

// One exclusive SQLite connection with the engine's functions registered and a cache of
// translated and prepared statements. Recordsets keep a weak reference, so that they notice
// when the database has been closed.
class Connection {
public:
    // Opens an existing file, holding it exclusively until the connection ends.
    static std::shared_ptr<Connection> Open(const QString& path);
    // Makes a new database file; fails when anything exists at the path.
    static std::shared_ptr<Connection> Create(const QString& path);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return connection_; }
    const QString& path() const { return path_; }

    // The statement of that text when it has been prepared before and still describes its
    // columns, else nothing. The pointer stays valid until the cache next changes.
    PreparedQuery* Cached(const QString& jetSql);
    // The translation of a statement of the engine's dialect with this database's field types,
    // made once per distinct text until the schema changes.
    Statement Translate(const QString& jetSql);
    // A statement of the engine's dialect, translated and prepared once per distinct text.
    // Select and SelectInto statements come with their column descriptions.
    std::shared_ptr<PreparedQuery> Query(const QString& jetSql);
    // A SELECT in SQLite's own dialect (the layer's own texts and built crosstabs), cached.
    std::shared_ptr<PreparedQuery> SqliteSelect(const QString& sql,
                                                const std::vector<int>& columnTypes = {});
    // An action in SQLite's own dialect, cached.
    std::shared_ptr<PreparedQuery> SqliteAction(const QString& sql);
    // Rows of a crosstab: its pivot values first, then the SELECT built from them.
    ResultRows ReadCrosstab(const PreparedQuery& query, std::span<const Value> parameters);

    // Every change of tables, fields, indexes or saved queries calls this, and so does a
    // replacement of the file's content from outside the layer: cached statements, their
    // column descriptions, field types and translations are made anew.
    void SchemaChanged();
    // After a saved query or a temporary table of that name was made, replaced or dropped:
    // only what may read it, directly or through saved queries, is made anew. The statements
    // the layer itself and calculations run between such changes stay prepared.
    void ObjectChanged(const QString& name);

    // A saved query that lives only as long as the connection: kept with its text in the
    // connection's temporary schema (so that a rollback undoes it as it undoes a change of
    // data), never made a view. The statements that read it get its translation put in front
    // as a common table expression, so replacing it changes no schema.
    struct TemporaryQuery {
        QString name;     // as given
        QString jetSql;   // the text it was made from
        QString columns;  // "(a, b)" where SQLite's own column names would differ, else empty
    };
    const TemporaryQuery* temporaryQuery(const QString& name);
    // In the order they were made.
    QStringList temporaryQueryNames();
    // Called once the query's row in the temporary schema has been written or removed.
    void SetTemporaryQuery(const TemporaryQuery& query);
    void ForgetTemporaryQuery(const QString& name);
    // The DataTypes of the fields of a query just made, by case-folded field name.
    void SetFieldTypes(const QString& source, const QHash<QString, int>& types);
    // The columns a saved query of that text gives, as found by preparing it: the list to name
    // them by ("(a, b)" where SQLite's own names would differ, else empty) and the DataType of
    // each by case-folded name. Kept with the text's translation, so a query made again from a
    // text already described is not prepared for its columns again.
    struct QueryColumns {
        QString list;
        QHash<QString, int> types;
    };
    const QueryColumns* describedColumns(const QString& jetSql) const;
    void SetDescribedColumns(const QString& jetSql, const QueryColumns& columns);
    // `statement` with the temporary queries it reads, and those they read, in front of it.
    // `reads`, when given, gains what they read.
    Statement WithTemporaryQueries(Statement statement, SchemaReads* reads = nullptr);

    // The text a temporary query was made from, while nothing it reads has changed since: the
    // same text again would make the same query.
    QString temporaryText(const QString& name) const {
        return temporaryTexts_.value(name.toCaseFolded());
    }
    void SetTemporaryText(const QString& name, const QString& jetSql) {
        temporaryTexts_.insert(name.toCaseFolded(), jetSql);
    }

    // SQLite's query statistics brought up to date: ANALYZE where the file has none or a
    // table's size has moved far from them, then PRAGMA optimize (the tables this connection's
    // queries found them missing or stale for). Both read a sample of each index, so they stay
    // quick on a large file.
    void UpdateStatistics();

    // The schema versions of the file and of the temporary schema, as they are now.
    SchemaVersions schemaVersions();
    // Definitions read from the catalogue; emptied with the other caches on a schema change.
    TableInfoCache tableInfos;

    int recordsAffected = 0;
    int transactionDepth = 0;

    // The connection of that handle while it lives; null for any other handle.
    static Connection* Of(sqlite3* handle);
    // The first error of a program transaction the engine rolled back by itself, or that failed
    // for the file or the disk under it (full, failing, no memory, damaged, gone): every open
    // level of the nesting is over. Until the outermost one is rolled back, each statement,
    // BeginTrans and CommitTrans fails with this error, so that nothing of the operation runs
    // on unprotected or is committed; none while the transaction stands.
    const std::optional<Error>& abandonedBy() const { return abandonedBy_; }
    // What a failure of a call on this connection is to be thrown as: the first error once the
    // transaction is given up; `error` itself otherwise, which gives the transaction up when
    // the engine has just rolled it back.
    Error Failure(Error error);
    // Gives the transaction up when the engine rolled it back without an error of the layer
    // telling it (a call made outside the layer); true when it is given up.
    bool TransactionLost();
    // The outermost level is closed: what the engine left of a given-up transaction is rolled
    // back, and statements run again.
    void TransactionClosed();

    // Opens or releases the savepoint of nesting `depth` (1 for the outermost) through a
    // statement prepared once per depth: a caller that takes a savepoint around each of many
    // rows would otherwise have its text parsed twice per row.
    void OpenSavepoint(int depth);
    void ReleaseSavepoint(int depth);

private:
    Connection(sqlite3* connection, const QString& path);
    static std::shared_ptr<Connection> Connect(const QString& path);

    // The type of a field of a table or saved query, for the translation of "&".
    int fieldType(const QString& source, const QString& field);
    // A cached statement, or null when there is none; one whose columns no longer match
    // (see PreparedQuery::stale) drops every cache first.
    std::shared_ptr<PreparedQuery> find(const QString& key);
    // The names of `name` and of every saved query that reads it, directly or through others.
    QSet<QString> ReadersOf(const QString& name);
    // Each view of the file and of the temporary schema by case-folded name, with what its
    // text reads. Read and parsed once while both schema versions stay as they were: a
    // temporary query made again for every type of eaters would read every view each time.
    using ViewReads = std::vector<std::pair<QString, std::shared_ptr<const SchemaReads>>>;
    std::shared_ptr<const ViewReads> viewReads();

    struct Translation {
        Statement statement;
        std::shared_ptr<const SchemaReads> reads;
        std::optional<QueryColumns> columns;
    };
    const Translation& translation(const QString& jetSql);

    // The "SAVEPOINT transN" and "RELEASE transN" statements by depth less one.
    static void RunSavepointStatement(sqlite3* connection, std::vector<StatementHandle>& prepared,
                                      const char* verb, int depth);

    // Keeps the connection found by its handle for as long as it lives.
    class Registration {
    public:
        Registration(sqlite3* handle, Connection* connection);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        sqlite3* handle_;
        Connection* connection_;
    };

    void Abandon(Error error);

    sqlite3* connection_;
    QString path_;
    Registration registration_;
    std::optional<Error> abandonedBy_;
    StatementCache cache_;
    std::vector<StatementHandle> savepoints_;
    std::vector<StatementHandle> releases_;
    // The DataTypes of the fields of each source, by case-folded source and field name.
    struct SourceFieldTypes {
        // Every field of the source is listed: a temporary query described whole.
        bool complete = false;
        QHash<QString, int> types;
    };
    QHash<QString, SourceFieldTypes> fieldTypes_;
    SchemaVersions viewReadsVersions_;
    std::shared_ptr<const ViewReads> viewReads_;
    QHash<QString, Translation> translations_;
    QHash<QString, QString> temporaryTexts_;
    // By case-folded name; read from the temporary schema again after a change of the schema
    // or a rollback.
    void LoadTemporaryQueries();
    void OrderTemporaryQueries(const QSet<QString>& names, QSet<QString>& seen, QStringList& order);
    bool temporaryQueriesLoaded_ = false;
    QSet<QString> typingSources_;
    // The DataType of each column of a temporary query, by case-folded name.
    QHash<QString, int> TemporaryColumnTypes(const QString& name);
    QHash<QString, TemporaryQuery> temporaryQueries_;
    QStringList temporaryQueryOrder_;  // case-folded names, oldest first
};

}  // namespace jet::detail
