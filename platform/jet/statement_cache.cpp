#include "platform/jet/statement_cache.h"

namespace jet::detail {
namespace {

// A key and a string with the same characters at the same address: the same text (see
// byAddress_).
bool SameCharacters(const QString& key, const QString& text) {
    return key.constData() == text.constData() && key.size() == text.size();
}

}  // namespace

StatementCache::Entry* StatementCache::locate(const QString& key) {
    if (!entries_.empty() && SameCharacters(entries_.front().first, key)) {
        return &entries_.front();
    }
    std::list<Entry>::iterator entry;
    if (const auto same = byAddress_.find(key.constData());
        same != byAddress_.end() && SameCharacters(same->second->first, key)) {
        entry = same->second;
    } else if (const auto found = index_.find(key); found != index_.end()) {
        entry = found->second;
    } else {
        return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, entry);
    return &entries_.front();
}

std::shared_ptr<PreparedQuery> StatementCache::find(const QString& key) {
    Entry* entry = locate(key);
    return entry != nullptr ? entry->second : nullptr;
}

PreparedQuery* StatementCache::peek(const QString& key) {
    Entry* entry = locate(key);
    return entry != nullptr ? entry->second.get() : nullptr;
}

void StatementCache::insert(const QString& key, std::shared_ptr<PreparedQuery> query) {
    if (const auto found = index_.find(key); found != index_.end()) {
        byAddress_.erase(found->second->first.constData());
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.emplace_front(key, std::move(query));
    index_.emplace(key, entries_.begin());
    byAddress_[entries_.front().first.constData()] = entries_.begin();
    while (entries_.size() > capacity_) {
        byAddress_.erase(entries_.back().first.constData());
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

void StatementCache::clear() {
    byAddress_.clear();
    index_.clear();
    entries_.clear();
}

}  // namespace jet::detail
