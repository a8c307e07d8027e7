#pragma once

#include <sqlite3.h>

#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

// What a hand-written reader does to show stored values as the program's lists and captions
// do, without the program's layer: text as stored, numbers with the decimal comma and no
// trailing zeros, day numbers (counted from 30.12.1899) as "dd.MM.yyyy".
namespace direct {

inline QString ColumnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

inline QString NumberText(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<std::int64_t>(value));
    }
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%.15g", value);
    std::replace(digits, digits + length, '.', ',');
    return QString::fromLatin1(digits, length);
}

inline QString DayText(double dayNumber) {
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(dayNumber));
    char text[16];
    const int length =
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day(), day.month(), day.year());
    return QString::fromLatin1(text, length);
}

}  // namespace direct
