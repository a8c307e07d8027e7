#include "platform/jet/translator.h"

#include <QHash>
#include <mutex>

#include "platform/jet/sql_parser.h"

namespace jet::detail {

namespace {

// Texts are translated once; the program uses a few hundred distinct ones, and a full cache
// is simply emptied.
constexpr qsizetype kCacheCapacity = 4096;

struct TranslationCache {
    std::mutex mutex;
    QHash<QString, Statement> statements;
};

TranslationCache& Cache() {
    static TranslationCache cache;
    return cache;
}

}  // namespace

Statement Translate(const QString& jetSql, const FieldTypeLookup& fieldTypes) {
    // A translation made with field types may differ from one made without.
    const QString key = (fieldTypes ? QLatin1Char('1') : QLatin1Char('0')) + jetSql;
    TranslationCache& cache = Cache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        const auto found = cache.statements.constFind(key);
        if (found != cache.statements.constEnd())
            return found.value();
    }
    Statement statement = SqlParser(jetSql, fieldTypes).ParseStatement();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.statements.size() >= kCacheCapacity)
        cache.statements.clear();
    cache.statements.insert(key, statement);
    return statement;
}

void ForgetTranslations() {
    TranslationCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.statements.clear();
}

}  // namespace jet::detail
