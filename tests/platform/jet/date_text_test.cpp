#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QTime>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/jet/functions_format.h"
#include "platform/jet/value.h"

// Date texts against SQLite's own calendar arithmetic, which knows no time zones: a day
// serial is a wall-clock date and time, so its text must not move with the local zone.

namespace jet {
namespace {

constexpr double kEpochJulianDay = 2415018.5;  // 30.12.1899 00:00

class SqliteCalendar {
public:
    SqliteCalendar() { sqlite3_open(":memory:", &handle_); }
    ~SqliteCalendar() { sqlite3_close(handle_); }

    // strftime of `format` at `serial` plus `seconds`.
    QString Text(const char* format, double serial, double seconds = 0) const {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle_, "select strftime(?1, ?2 + ?3 / 86400.0)", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, format, -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 2, serial + kEpochJulianDay);
        sqlite3_bind_double(statement, 3, seconds);
        QString text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            text = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return text;
    }

    // The text of a date value: the date, with the time unless it is midnight; a time alone
    // on day 0.
    QString ValueText(double serial) const {
        const QString date = Text("%d.%m.%Y", serial);
        const QString time = Text("%H:%M:%S", serial);
        if (time == QLatin1String("00:00:00")) {
            return date;
        }
        return serial >= 0 && serial < 1 ? time : date + u' ' + time;
    }

private:
    sqlite3* handle_ = nullptr;
};

std::vector<double> Serials() {
    const auto at = [](int year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0) {
        return DateToSerial(QDate(year, month, day)) +
               (hour * 3600 + minute * 60 + second) / 86400.0;
    };
    return {
        0, 0.5, 0.375, 1, 2, -1, -1.5, -0.25, 0.99999999999,
        // Month and year ends, leap days, the missing 29 February 1900.
        at(2026, 1, 31, 23, 59, 59), at(2026, 2, 1), at(2024, 2, 28), at(2024, 2, 29),
        at(2024, 3, 1), at(1900, 2, 28), at(1900, 3, 1), at(2025, 12, 31, 23, 59, 59),
        at(2026, 1, 1), at(2026, 12, 31, 18),
        // Midnight, the first and last second of a day, a time stored inexactly.
        at(2026, 3, 5), at(2026, 3, 5, 0, 0, 1), at(2026, 3, 5, 23, 59, 59),
        46000 + 10.0 / 24, 46000 + 13.0 / 24 + 7.0 / 1440,
        // Long before 1900 and after 2038.
        at(1800, 1, 1, 6, 30), at(1000, 7, 15), at(100, 1, 1), at(2038, 1, 19, 3, 14, 8),
        at(2100, 3, 1, 12), at(9999, 12, 31, 23, 59, 59),
        // Times that do not exist or exist twice where clocks were moved (Moscow, 1990).
        at(1990, 3, 25, 2, 30), at(1990, 9, 30, 2, 30),
    };
}

void ExpectSqliteTexts() {
    const SqliteCalendar sqlite;
    for (const double serial : Serials()) {
        EXPECT_EQ(Value::Date(serial).toString(), sqlite.ValueText(serial)) << serial;
        // A pattern rounds to whole seconds.
        EXPECT_EQ(FormatValue(Value::Date(serial), QStringLiteral("dd.mm.yyyy hh:nn:ss")),
                  sqlite.Text("%d.%m.%Y %H:%M:%S", serial, 0.5))
            << serial;
    }
}

TEST(DateTextTest, MatchesSqliteCalendarArithmetic) {
    ExpectSqliteTexts();
}

TEST(DateTextTest, DoesNotMoveWithTheLocalTimeZone) {
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Moscow");
    tzset();
    ExpectSqliteTexts();
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
    tzset();
}

TEST(DateTextTest, SerialsBeyondTheCalendarShowAsNumbers) {
    EXPECT_EQ(Value::Date(4e6).toString(), "4000000");
    EXPECT_EQ(Value::Date(-4e6).toString(), "-4000000");
    QDate date;
    QTime time;
    EXPECT_FALSE(SplitSerial(std::nan(""), &date, &time));
    EXPECT_TRUE(SplitSerial(46387.75, &date, &time));
    EXPECT_EQ(date, QDate(2026, 12, 31));
    EXPECT_EQ(time, QTime(18, 0));
}

}  // namespace
}  // namespace jet
