#pragma once

#include <QHash>
#include <QString>
#include <list>
#include <memory>
#include <utility>

#include "platform/jet/prepared_query.h"

namespace jet::detail {

// Prepared statements by their text, the least recently used dropped beyond a capacity, so
// that repeated statements are translated and prepared once and only reset between runs.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<PreparedQuery> find(const QString& key);
    void insert(const QString& key, std::shared_ptr<PreparedQuery> query);
    // After a change of the schema: statements and their column descriptions are made anew.
    void clear();

private:
    using Entry = std::pair<QString, std::shared_ptr<PreparedQuery>>;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index_;
};

}  // namespace jet::detail
