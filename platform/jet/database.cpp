#include "platform/jet/database.h"

#include <sqlite3.h>

#include <utility>

#include "platform/jet/database_impl.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/recordset_impl.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/select_into.h"
#include "platform/jet/sqlite_statement.h"
#include "platform/jet/table_changes.h"

namespace jet {
namespace {

void RunAction(detail::Connection& connection, detail::PreparedQuery& query,
               const std::vector<Value>& parameters, ExecuteOptions options) {
    detail::CheckParameterCount(query, parameters);
    sqlite3_stmt* handle = query.handle.get();
    if (!options.has(ExecuteOption::FailOnError) && !query.statement.skippingSql.empty()) {
        if (!query.skippingHandle) {
            query.skippingHandle = detail::PrepareStatement(
                connection.handle(), QByteArray::fromStdString(query.statement.skippingSql));
        }
        handle = query.skippingHandle.get();
    }
    detail::BindValues(handle, parameters);
    detail::RunToEnd(connection.handle(), handle);
    connection.recordsAffected = sqlite3_changes(connection.handle());
}

void RunDefinition(detail::Connection& connection, const detail::Statement& statement) {
    using detail::StatementKind;
    switch (statement.kind) {
        case StatementKind::CreateTable:
            detail::CreateTable(connection, statement.table);
            break;
        case StatementKind::CreateIndex:
            detail::CreateIndex(connection, statement.target, statement.index);
            break;
        case StatementKind::AddColumn:
            detail::AddField(connection, statement.target, statement.field);
            break;
        case StatementKind::AlterColumn:
            detail::ChangeField(connection, statement.target, statement.field);
            break;
        case StatementKind::DropColumn:
            detail::DropField(connection, statement.target, statement.field.name);
            break;
        case StatementKind::DropTable:
            detail::DropTable(connection, statement.target);
            break;
        case StatementKind::DropIndex:
            detail::DropIndex(connection, statement.target, statement.index.name);
            break;
        default:
            throw detail::MakeError(detail::kInvalidOperation);
    }
    connection.recordsAffected = 0;
}

// A source that is a statement rather than a table's or saved query's name: it starts with
// "(" or with SELECT, TRANSFORM or PARAMETERS as a word.
bool LooksLikeStatement(const QString& source) {
    qsizetype start = 0;
    while (start < source.size() && source[start].isSpace()) {
        ++start;
    }
    if (start < source.size() && source[start] == QLatin1Char('(')) {
        return true;
    }
    for (const QLatin1String keyword :
         {QLatin1String("SELECT"), QLatin1String("TRANSFORM"), QLatin1String("PARAMETERS")}) {
        const qsizetype end = start + keyword.size();
        if (QStringView(source).mid(start, keyword.size()).compare(keyword, Qt::CaseInsensitive) ==
                0 &&
            (end == source.size() || !(source[end].isLetterOrNumber() || source[end] == '_'))) {
            return true;
        }
    }
    return false;
}

QString Unbracketed(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        return trimmed.mid(1, trimmed.size() - 2);
    }
    return trimmed;
}

Recordset OpenRows(Database::Impl& database, const QString& sql, std::span<const Value> parameters,
                   RecordsetType type) {
    const std::shared_ptr<detail::Connection>& connection = database.connection;
    if (!connection) {
        throw detail::MakeError(detail::kObjectClosed);
    }
    // A snapshot is never written back, so it keeps nothing for writing.
    const bool writable = type != RecordsetType::Snapshot;
    std::unique_ptr<Recordset::Impl> rows = Recordset::Impl::Make(connection, type);
    // A text run before is a statement; only a new text can be a table's or query's name.
    detail::PreparedQuery* const cached = connection->Cached(sql);
    if (cached != nullptr && cached->statement.kind == detail::StatementKind::Select &&
        type != RecordsetType::Table) {
        // Reading rows leaves the cache as it is, so the cached statement stays valid.
        detail::ReadRowsInto(connection->handle(), *cached, parameters, writable, *rows);
        return Recordset(std::move(rows));
    }
    if (!cached && !LooksLikeStatement(sql)) {
        const QString name = Unbracketed(sql);
        const std::optional<detail::SchemaObject> object = detail::FindObject(*connection, name);
        if (!object) {
            throw detail::MakeError(kTableNotFound, name);
        }
        if (type == RecordsetType::Table && object->isView) {
            throw detail::MakeError(detail::kInvalidOperation);
        }
        detail::Statement select;
        select.sql = QStringLiteral("SELECT * FROM %1")
                         .arg(detail::QuoteIdentifier(object->name))
                         .toStdString();
        if (object->temporary && object->isView) {
            select = connection->WithTemporaryQueries(std::move(select));
        }
        const std::shared_ptr<detail::PreparedQuery> query =
            connection->SqliteSelect(QString::fromStdString(select.sql));
        detail::ReadRowsInto(connection->handle(), *query, parameters, writable, *rows);
        return Recordset(std::move(rows));
    }
    if (type == RecordsetType::Table) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    const std::shared_ptr<detail::PreparedQuery> query = connection->Query(sql);
    switch (query->statement.kind) {
        case detail::StatementKind::Select:
            detail::ReadRowsInto(connection->handle(), *query, parameters, writable, *rows);
            break;
        case detail::StatementKind::Transform:
            static_cast<detail::ResultRows&>(*rows) = connection->ReadCrosstab(*query, parameters);
            break;
        default:
            throw detail::MakeError(detail::kInvalidOperation);
    }
    return Recordset(std::move(rows));
}

}  // namespace

detail::Connection& Database::Impl::live() const {
    if (!connection) {
        throw detail::MakeError(detail::kObjectClosed);
    }
    return *connection;
}

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Database::~Database() = default;

std::unique_ptr<Database> Database::Create(const QString& path) {
    return std::unique_ptr<Database>(
        new Database(std::make_unique<Impl>(detail::Connection::Create(path), path)));
}

std::unique_ptr<Database> Database::Open(const QString& path) {
    return std::unique_ptr<Database>(
        new Database(std::make_unique<Impl>(detail::Connection::Open(path), path)));
}

void Database::Close() {
    impl_->connection.reset();
}

void Database::TakeOver(std::unique_ptr<Database> other) {
    // The object's table and query views read through it and carry nothing of the file.
    std::swap(impl_->connection, other->impl_->connection);
    std::swap(impl_->path, other->impl_->path);
    other.reset();
}

void Database::DeferDiskWrites() {
    detail::ExecuteSql(impl_->live().handle(),
                       "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
}

bool Database::isOpen() const {
    return impl_->connection != nullptr;
}

QString Database::path() const {
    return impl_->path;
}

void Database::ForgetCachedSchema() {
    impl_->live().SchemaChanged();
}

sqlite3* Database::handle() const {
    return impl_->live().handle();
}

void Database::Execute(const QString& sql, ExecuteOptions options) {
    Execute(sql, std::vector<Value>(), options);
}

void Database::Execute(const QString& sql, std::initializer_list<Value> parameters,
                       ExecuteOptions options) {
    Execute(sql, std::vector<Value>(parameters), options);
}

void Database::Execute(const QString& sql, const std::vector<Value>& parameters,
                       ExecuteOptions options) {
    detail::Connection& connection = impl_->live();
    // Running an action leaves the cache as it is, so the cached statement stays valid.
    if (detail::PreparedQuery* const cached = connection.Cached(sql);
        cached != nullptr && cached->statement.kind == detail::StatementKind::Action) {
        RunAction(connection, *cached, parameters, options);
        return;
    }
    const std::shared_ptr<detail::PreparedQuery> query = connection.Query(sql);
    switch (query->statement.kind) {
        case detail::StatementKind::Select:
        case detail::StatementKind::Transform:
            throw detail::MakeError(detail::kCannotExecuteSelect);
        case detail::StatementKind::Action:
            RunAction(connection, *query, parameters, options);
            break;
        case detail::StatementKind::SelectInto:
            connection.recordsAffected = detail::SelectInto(connection, *query, parameters);
            break;
        default:
            RunDefinition(connection, query->statement);
            break;
    }
}

int Database::RecordsAffected() const {
    return impl_->live().recordsAffected;
}

Recordset Database::OpenRecordset(const QString& source, RecordsetType type) {
    return OpenRecordset(source, {}, type);
}

Recordset Database::OpenRecordset(const QString& sql, const std::vector<Value>& parameters,
                                  RecordsetType type) {
    return OpenRows(*impl_, sql, parameters, type);
}

Recordset Database::OpenRecordset(const QString& sql, std::initializer_list<Value> parameters,
                                  RecordsetType type) {
    return OpenRows(*impl_, sql, parameters, type);
}

TableDefs& Database::tableDefs() {
    if (!impl_->tableDefs) {
        impl_->tableDefs = std::make_unique<TableDefs>(*this);
    }
    return *impl_->tableDefs;
}

QueryDefs& Database::queryDefs() {
    if (!impl_->queryDefs) {
        impl_->queryDefs = std::make_unique<QueryDefs>(*this);
    }
    return *impl_->queryDefs;
}

// Every level is a savepoint; releasing the outermost one commits. Once the engine has rolled
// the transaction back by itself, or the file or disk failed in it, every level left open is
// over: BeginTrans and CommitTrans fail with the first error until Rollback has closed them all.
void Database::BeginTrans() {
    detail::Connection& connection = impl_->live();
    if (connection.TransactionLost()) {
        throw *connection.abandonedBy();
    }
    connection.OpenSavepoint(connection.transactionDepth + 1);
    ++connection.transactionDepth;
}

void Database::CommitTrans() {
    detail::Connection& connection = impl_->live();
    if (connection.transactionDepth == 0) {
        throw detail::MakeError(kTransactionState);
    }
    if (connection.TransactionLost()) {
        throw *connection.abandonedBy();
    }
    // A release the engine refuses leaves the level open, rolled back by the engine or not:
    // the caller's Rollback closes it.
    connection.ReleaseSavepoint(connection.transactionDepth);
    --connection.transactionDepth;
}

void Database::Rollback() {
    detail::Connection& connection = impl_->live();
    if (connection.transactionDepth == 0) {
        throw detail::MakeError(kTransactionState);
    }
    if (!connection.TransactionLost()) {
        try {
            detail::ExecuteSql(connection.handle(),
                               QStringLiteral("ROLLBACK TO trans%1; RELEASE trans%1")
                                   .arg(connection.transactionDepth));
        } catch (const Error&) {
            // A rollback the engine could not finish ends the whole transaction there, which
            // is what was asked; one that left the transaction standing is the caller's to know.
            if (!connection.TransactionLost()) {
                throw;
            }
        }
    }
    --connection.transactionDepth;
    // A rolled-back schema change leaves cached statements describing tables that are gone.
    connection.SchemaChanged();
    if (connection.transactionDepth == 0) {
        // A given-up transaction is rolled back whole as its outermost level closes.
        connection.TransactionClosed();
    }
}

bool Database::inTransaction() const {
    return impl_->connection && impl_->connection->transactionDepth > 0;
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.BeginTrans();
}

Transaction::~Transaction() {
    if (open_) {
        try {
            database_.Rollback();
        } catch (const Error&) {
            // The database was closed meanwhile: closing rolled the transaction back already.
        }
    }
}

void Transaction::Commit() {
    database_.CommitTrans();
    open_ = false;
}

}  // namespace jet
