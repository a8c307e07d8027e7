/*
 * Keeps what a Database object works with: Close drops only the connection, while the path and the
 * table and query views, made on first use, stay for a later TakeOver.
 */
#pragma once

#include <memory>

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/tabledefs.h"

namespace jet {

class Database::Impl {
public:
    Impl(std::shared_ptr<detail::Connection> connection, const QString& path)
        : connection(std::move(connection)), path(path) {}

    // The open connection; kObjectClosed after Close.
    detail::Connection& live() const;

    std::shared_ptr<detail::Connection> connection;
    QString path;
    std::unique_ptr<TableDefs> tableDefs;
    std::unique_ptr<QueryDefs> queryDefs;
};

}  // namespace jet
