#pragma once

#include <QString>
#include <functional>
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
//
// Where the layer departs from the engine, so that callers do not rely on the engine's way:
// - "/" by zero gives Null, not an error ("\" and Mod by zero as well);
// - TOP n gives n rows: rows tied with the last one on the ORDER BY are not added;
// - Byte and Integer fields refuse values beyond their range (3349) in recordsets always, in
//   SQL statements only in tables made or changed by the layer since it checks them;
// - INSERT ... VALUES, UPDATE and DELETE are all or nothing with or without FailOnError.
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
    // Goes on with the file `other` holds open, closing this object's own: whoever holds this
    // object works with that file from here on, as with one just opened on it. Recordsets
    // opened on the closed file fail as after Close.
    void TakeOver(std::unique_ptr<Database> other);
    // For a file built under a temporary name and moved into place once complete: commits stop
    // waiting for the disk and the rollback journal stays in memory. A failure part-way leaves
    // a file only fit to be removed; the builder flushes the closed file once before the move.
    void DeferDiskWrites();
    QString path() const;

    // Runs one action or data-definition statement. Errors are always thrown, and a statement
    // that fails leaves no change behind. Without FailOnError an INSERT ... SELECT leaves out
    // the rows the table refuses (a repeated unique key, an empty required field, a value
    // beyond its field's size or range) and writes the rest without an error, as the engine
    // does ("add the rows that are missing"); with FailOnError one refused row fails it all.
    void Execute(const QString& sql, ExecuteOptions options = {});
    void Execute(const QString& sql, const std::vector<Value>& parameters,
                 ExecuteOptions options = {});
    // The same for parameters written in place: Execute(sql, {id}) binds id.
    void Execute(const QString& sql, std::initializer_list<Value> parameters,
                 ExecuteOptions options = {});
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

    // Forgets everything kept about the file: prepared statements and their columns, field
    // types, translations. For a file whose content was replaced outside the layer (a copy
    // written over it through the connection); every change made through the layer does this
    // by itself. A cached statement that would read other columns than it described fails
    // with kEngineError even without this call, and is then prepared anew.
    void ForgetCachedSchema();

    // The underlying connection, for benchmarks and the layer's own parts.
    sqlite3* handle() const;

    class Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Told the path of a database file each time a connection to it closes cleanly: every change
// committed, the file never found damaged in this process (neither the engine nor a check
// reported it) and still in place. What the file holds then is what the program left in it,
// unless something outside the program changed it meanwhile: DamageFindings(path) tells.
void SetCleanCloseHandler(std::function<void(const QString& path)> handler);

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
