#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/jet/value.h"

struct sqlite3;

namespace jet {

class TableDefs;
class QueryDefs;

// One database file, held exclusively from Open/Create until Close or destruction: any
// other open of the same file, by this process or another, fails with kFileInUse.
// SQL texts are in the engine's dialect and are translated once per distinct text.
class Database {
public:
    // Makes a new, empty database file and opens it; kDatabaseExists when the path exists.
    static std::unique_ptr<Database> Create(const QString& path);
    // Opens an existing file exclusively: kFileNotFound, kFileInUse, kNotADatabase.
    static std::unique_ptr<Database> Open(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Close();
    bool isOpen() const;
    // For a file built under a temporary name and moved into place once complete: commits stop
    // waiting for the disk and the rollback journal stays in memory. A failure part-way leaves
    // a file only fit to be removed; the builder flushes the closed file once before the move.
    void DeferDiskWrites();
    QString path() const;

    // Runs one action or data-definition statement. Errors are always thrown; with
    // dbFailOnError a statement that fails part-way leaves no change behind.
    void Execute(const QString& sql, int options = 0);
    void Execute(const QString& sql, const std::vector<Value>& parameters, int options = 0);
    // Rows changed by the last Execute.
    int RecordsAffected() const;

    // A table name, a saved query's name or a SELECT/TRANSFORM text.
    Recordset OpenRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset);
    // Parameters are bound to "?" placeholders in order.
    Recordset OpenRecordset(const QString& sql, const std::vector<Value>& parameters,
                            RecordsetType type = RecordsetType::Dynaset);
    // The same for parameters written in place ({Value(id)}), without building a vector.
    Recordset OpenRecordset(const QString& sql, std::initializer_list<Value> parameters,
                            RecordsetType type = RecordsetType::Dynaset);

    TableDefs& tableDefs();
    QueryDefs& queryDefs();

    // Transactions may nest; only the outermost commit writes.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool inTransaction() const;

    // The underlying connection, for benchmarks and the layer's own parts.
    sqlite3* handle() const;

    class Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Scoped transaction: rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

}  // namespace jet
