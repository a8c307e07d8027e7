#pragma once

#include <QString>
#include <cstring>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/jet/prepared_query.h"
#include "platform/jet/schema_reads.h"

namespace jet::detail {

// Prepared statements by their text, the least recently used dropped beyond a capacity, so
// that repeated statements are translated and prepared once and only reset between runs.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<PreparedQuery> find(const QString& key);
    // The same without sharing ownership: valid until the cache next changes.
    PreparedQuery* peek(const QString& key);
    // `reads` names what the statement reads (see SchemaReads).
    void insert(const QString& key, std::shared_ptr<PreparedQuery> query,
                std::shared_ptr<const SchemaReads> reads);
    // After a change of the schema: statements and their column descriptions are made anew.
    void clear();
    // After a change of some objects: only the statements that may read one of them go.
    void EraseReading(const QSet<QString>& changed);

private:
    struct Entry {
        QString key;
        std::shared_ptr<PreparedQuery> query;
        std::shared_ptr<const SchemaReads> reads;
    };
    // Keys are long SQL texts looked up on every statement: hashed and compared as plain
    // UTF-16 code units.
    struct KeyHash {
        std::size_t operator()(const QString& key) const {
            return std::hash<std::u16string_view>()(
                std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()),
                                    static_cast<std::size_t>(key.size())));
        }
    };
    struct KeyEqual {
        bool operator()(const QString& a, const QString& b) const {
            return a.size() == b.size() &&
                   std::memcmp(a.utf16(), b.utf16(),
                               static_cast<std::size_t>(a.size()) * sizeof(char16_t)) == 0;
        }
    };
    // The entry of `key`, made the most recently used; null when there is none.
    Entry* locate(const QString& key);

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
    // Callers mostly run a statement from the same string each time. A key shares its
    // characters with the string it was inserted from, and shared characters cannot change
    // (a change detaches), so finding them at the same address finds the same text without
    // hashing it.
    std::unordered_map<const QChar*, std::list<Entry>::iterator> byAddress_;
};

}  // namespace jet::detail
