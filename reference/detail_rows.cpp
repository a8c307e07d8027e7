#include "reference/detail_rows.h"

QString DetailText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

std::int32_t HiddenId(const QString& text) {
    bool ok = false;
    const qlonglong value = (QLatin1Char('0') + text.trimmed()).toLongLong(&ok);
    if (!ok || value > INT32_MAX || value < INT32_MIN) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}
