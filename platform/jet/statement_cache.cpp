/*
 * Keeps prepared queries in a list ordered by last use, with two maps of iterators into it, one by
 * text and one by the address of the key's characters. A lookup tries the front entry, then the
 * address, then the hashed text, and moves a hit to the front. Whatever removes an entry must
 * remove it from all three, or a map would keep a dangling iterator.
 */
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
    if (!entries_.empty() && SameCharacters(entries_.front().key, key)) {
        return &entries_.front();
    }
    std::list<Entry>::iterator entry;
    if (const auto same = byAddress_.find(key.constData());
        same != byAddress_.end() && SameCharacters(same->second->key, key)) {
        entry = same->second;
    } else if (const auto found = index_.find(key); found != index_.end()) {
        entry = found->second;
    } else {
        return nullptr;
    }
    // Splicing moves the list node itself, so the iterators in both maps stay valid.
    entries_.splice(entries_.begin(), entries_, entry);
    return &entries_.front();
}

std::shared_ptr<PreparedQuery> StatementCache::find(const QString& key) {
    Entry* entry = locate(key);
    return entry != nullptr ? entry->query : nullptr;
}

PreparedQuery* StatementCache::peek(const QString& key) {
    Entry* entry = locate(key);
    return entry != nullptr ? entry->query.get() : nullptr;
}

void StatementCache::insert(const QString& key, std::shared_ptr<PreparedQuery> query,
                            std::shared_ptr<const SchemaReads> reads) {
    if (const auto found = index_.find(key); found != index_.end()) {
        // The address comes from the key inside the entry, so it must be erased before the entry
        // is.
        byAddress_.erase(found->second->key.constData());
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.push_front(Entry{key, std::move(query), std::move(reads)});
    index_.emplace(key, entries_.begin());
    byAddress_[entries_.front().key.constData()] = entries_.begin();
    // With capacity 2, a third insert drops the back entry; with capacity 0, even the new one
    // goes.
    while (entries_.size() > capacity_) {
        byAddress_.erase(entries_.back().key.constData());
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

void StatementCache::EraseReading(const QSet<QString>& changed) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // Without a record of what it reads, a statement might read anything, so it goes with any
        // change.
        if (entry->reads == nullptr || entry->reads->ReadsAnyOf(changed)) {
            byAddress_.erase(entry->key.constData());
            index_.erase(entry->key);
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void StatementCache::clear() {
    byAddress_.clear();
    index_.clear();
    entries_.clear();
}

}  // namespace jet::detail
