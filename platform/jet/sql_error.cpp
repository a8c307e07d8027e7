#include "platform/jet/sql_error.h"

#include "platform/jet/error.h"

namespace jet::detail {

namespace {
constexpr int kExcerptLength = 24;
}

void ThrowSyntaxError(int number, const QString& sql, int position, const QString& what) {
    const QString prefix = number == kSyntaxError
                               ? QStringLiteral("Синтаксическая ошибка в выражении")
                               : QStringLiteral("Синтаксическая ошибка в инструкции SQL");
    QString place;
    if (position >= sql.size()) {
        place = QStringLiteral("в конце текста");
    } else {
        QString excerpt = sql.mid(position, kExcerptLength).simplified();
        if (position + kExcerptLength < sql.size())
            excerpt += QStringLiteral("…");
        place = QStringLiteral("near «%1» (позиция %2)").arg(excerpt).arg(position + 1);
    }
    throw Error(number, QStringLiteral("%1: %2 %3").arg(prefix, what, place));
}

}  // namespace jet::detail
