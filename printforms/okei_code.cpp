#include "printforms/okei_code.h"

#include <array>
#include <utility>

QString OkeiCode(const QString& unitName) {
    static const std::array<std::pair<QString, QString>, 5> kCodes{{
        {QStringLiteral("кг"), QStringLiteral("166")},
        {QStringLiteral("г"), QStringLiteral("163")},
        {QStringLiteral("л"), QStringLiteral("112")},
        {QStringLiteral("мл"), QStringLiteral("111")},
        {QStringLiteral("шт"), QStringLiteral("796")},
    }};
    QString name = unitName.trimmed().toLower();
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    for (const auto& [unit, code] : kCodes) {
        if (name == unit) {
            return code;
        }
    }
    return QString();
}
