/*
 * Keeps the working database in one function-local static, which the functions here hand out,
 * replace, move away or close.
 */
#include "common/app_database.h"

namespace {

std::unique_ptr<jet::Database>& Current() {
    static std::unique_ptr<jet::Database> database;
    return database;
}

}  // namespace

jet::Database& AppDatabase() {
    if (!Current()) {
        throw jet::Error(jet::kObjectNotFound, QStringLiteral("База данных не открыта."));
    }
    return *Current();
}

bool HasAppDatabase() {
    return Current() != nullptr;
}

void SetAppDatabase(std::unique_ptr<jet::Database> database) {
    Current() = std::move(database);
}

void SwitchAppDatabaseFile(std::unique_ptr<jet::Database> database) {
    if (Current()) {
        // The Database object itself survives here, so references already taken from AppDatabase()
        // stay valid; assigning a new pointer would destroy it.
        Current()->TakeOver(std::move(database));
    } else {
        Current() = std::move(database);
    }
}

void CloseAppDatabase() {
    Current().reset();
}

std::unique_ptr<jet::Database> TakeAppDatabase() {
    return std::move(Current());
}
