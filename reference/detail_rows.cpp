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

QString NumberText(double value) {
    if (value == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}
