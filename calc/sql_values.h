#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

// Values written into SQL texts: numbers with a point whatever the locale, dates as the
// engine's "#MM/dd/yyyy#" literal.

inline QString SqlId(std::int64_t id) {
    return QString::number(id);
}
// Ids for an "IN (...)" list: "3,5,8" in the range's order.
template <typename Ids>
QString SqlIdList(const Ids& ids) {
    QString list;
    for (const auto id : ids) {
        if (!list.isEmpty()) {
            list += QLatin1Char(',');
        }
        list += SqlId(id);
    }
    return list;
}
QString SqlNumber(double value);
// "#MM/dd/yyyy#".
QString SqlDate(const QDate& date);
// A comparison that holds up to the end of `date`: "<#date+1#".
QString SqlUpToEndOf(const QDate& date);
// A single-precision value as the runtime writes it: seven significant digits.
QString SqlSingle(float value);
