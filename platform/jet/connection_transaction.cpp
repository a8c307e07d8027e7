#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

#include "platform/jet/connection.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/jet/sqlite_statement.h"

// The program's transaction once the engine has rolled it back by itself: given up as a whole,
// with its first error told for everything of the operation that follows.
namespace jet::detail {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<sqlite3*, Connection*> connections;
};

Registry& Connections() {
    static Registry registry;
    return registry;
}

// Refuses every statement: a statement of a given-up transaction would otherwise run on its
// own and commit at once, leaving part of the operation in the file.
int RefuseEveryStatement(void*, int, const char*, const char*, const char*, const char*) {
    return SQLITE_DENY;
}

}  // namespace

Connection::Registration::Registration(sqlite3* handle, Connection* connection)
    : handle_(handle), connection_(connection) {
    Registry& registry = Connections();
    const std::lock_guard lock(registry.mutex);
    registry.connections[handle_] = connection_;
}

Connection::Registration::~Registration() {
    Registry& registry = Connections();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.connections.find(handle_);
    if (found != registry.connections.end() && found->second == connection_) {
        registry.connections.erase(found);
    }
}

Connection* Connection::Of(sqlite3* handle) {
    Registry& registry = Connections();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.connections.find(handle);
    return found != registry.connections.end() ? found->second : nullptr;
}

Error Connection::Failure(Error error) {
    if (abandonedBy_) {
        return *abandonedBy_;
    }
    // SQLite may undo only the failing statement of a full disk: the operation would then run
    // on and keep what came before and after it. A failing file or disk ends it as a whole.
    if (transactionDepth > 0 && (sqlite3_get_autocommit(connection_) != 0 ||
                                 error.cause() == Error::Cause::Storage)) {
        Abandon(error);
    }
    return error;
}

bool Connection::TransactionLost() {
    if (abandonedBy_) {
        return true;
    }
    if (transactionDepth == 0 || sqlite3_get_autocommit(connection_) == 0) {
        return false;
    }
    Error error = DescribedError(connection_, sqlite3_extended_errcode(connection_));
    if (error.cause() != Error::Cause::Storage) {
        // The failure that did it is no longer to be read from the connection.
        error = Error(kEngineError,
                      QStringLiteral("Запись прервана, и изменения этого действия отменены. "
                                     "Повторите действие."),
                      Error::Cause::Storage);
    }
    Abandon(std::move(error));
    return true;
}

void Connection::Abandon(Error error) {
    abandonedBy_ = std::move(error);
    // Setting an authorizer also makes every prepared statement prepare again before it runs,
    // so the cached ones are refused as well.
    sqlite3_set_authorizer(connection_, RefuseEveryStatement, nullptr);
}

void Connection::TransactionClosed() {
    if (!abandonedBy_) {
        return;
    }
    abandonedBy_.reset();
    sqlite3_set_authorizer(connection_, nullptr, nullptr);
    if (sqlite3_get_autocommit(connection_) == 0) {
        ExecuteSql(connection_, "ROLLBACK");
    }
}

}  // namespace jet::detail
