#include "platform/jet/statement_cache.h"

namespace jet::detail {

std::shared_ptr<PreparedQuery> StatementCache::find(const QString& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, found->second);
    return entries_.front().second;
}

void StatementCache::insert(const QString& key, std::shared_ptr<PreparedQuery> query) {
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.emplace_front(key, std::move(query));
    index_.emplace(key, entries_.begin());
    while (entries_.size() > capacity_) {
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

void StatementCache::clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace jet::detail
