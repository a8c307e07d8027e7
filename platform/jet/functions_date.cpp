#include <QDateTime>
#include <cmath>

#include "platform/jet/functions_sqlite.h"

// The engine's date functions on day serials (see value.h). Intervals: "yyyy" years, "q"
// quarters, "m" months, "y" and "d" days, "w" weekdays, "ww" weeks, "h" hours, "n" minutes,
// "s" seconds. Days of the week count from vbSunday = 1 unless a first day is given; 0 means
// the system's first day, Monday, as a Russian user has it.
namespace jet::detail {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval IntervalOf(const Value& value) {
    const QString code = value.toString().trimmed().toLower();
    static const struct {
        const char* code;
        Interval interval;
    } kIntervals[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    for (const auto& entry : kIntervals) {
        if (code == QLatin1String(entry.code)) {
            return entry.interval;
        }
    }
    ThrowInvalidArgument();
}

// A serial split into its day and the whole seconds of its time; rounding to the second keeps
// 10:00 from reading as 09:59:59.
struct DayAndSeconds {
    std::int64_t day;
    std::int64_t seconds;
};

DayAndSeconds Split(double serial) {
    if (!(std::fabs(serial) < 3.0e6)) {
        ThrowInvalidArgument();
    }
    std::int64_t total = std::llround(serial * kSecondsPerDay);
    std::int64_t day = total / kSecondsPerDay;
    std::int64_t seconds = total % kSecondsPerDay;
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --day;
    }
    return {day, seconds};
}

double JoinDayAndSeconds(std::int64_t day, std::int64_t seconds) {
    return static_cast<double>(day) + static_cast<double>(seconds) / kSecondsPerDay;
}

QDate DateOf(std::int64_t day) {
    return QDate(1899, 12, 30).addDays(day);
}

// The first day of the week as vbSunday = 1 ... vbSaturday = 7.
int FirstDay(const Value* arguments, int count, int index) {
    if (index >= count || arguments[index].isNull()) {
        return 1;
    }
    int first = arguments[index].clng();
    if (first == 0) {
        return 2;
    }
    if (first < 1 || first > 7) {
        ThrowInvalidArgument();
    }
    return first;
}

// 1 for `firstDay` itself ... 7.
int WeekdayOf(std::int64_t day, int firstDay) {
    int sundayBased = DateOf(day).dayOfWeek() % 7 + 1;  // Qt counts Monday = 1 ... Sunday = 7
    return (sundayBased - firstDay + 7) % 7 + 1;
}

std::int64_t WeekStart(std::int64_t day, int firstDay) {
    return day - (WeekdayOf(day, firstDay) - 1);
}

// Week of the year. firstWeek: 1 the week of 1 January, 2 the first week with four days of
// the new year, 3 the first whole week; 0 the system's rule (four days).
int WeekOfYear(std::int64_t day, int firstDay, int firstWeek) {
    auto weekOneStart = [&](int year) {
        auto dayOf = [](int y, int d) {
            return static_cast<std::int64_t>(QDate(1899, 12, 30).daysTo(QDate(y, 1, d)));
        };
        switch (firstWeek) {
            case 1:
                return WeekStart(dayOf(year, 1), firstDay);
            case 3: {
                std::int64_t start = WeekStart(dayOf(year, 1), firstDay);
                return start == dayOf(year, 1) ? start : start + 7;
            }
            default:
                return WeekStart(dayOf(year, 4), firstDay);
        }
    };
    int year = DateOf(day).year();
    std::int64_t start = weekOneStart(year);
    if (day < start) {
        start = weekOneStart(year - 1);
    }
    return static_cast<int>((day - start) / 7 + 1);
}

int FirstWeek(const Value* arguments, int count, int index) {
    if (index >= count || arguments[index].isNull()) {
        return 1;
    }
    int rule = arguments[index].clng();
    if (rule < 0 || rule > 3) {
        ThrowInvalidArgument();
    }
    return rule == 0 ? 2 : rule;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

Value NowFunction(const Value*, int) {
    return Value::Date(QDateTime::currentDateTime());
}

Value DateFunction(const Value*, int) {
    return Value::Date(QDate::currentDate());
}

// Time(): the time of day alone, a serial of day 0. Under that name it also replaces SQLite's
// own time(), which gives a text.
Value TimeFunction(const Value*, int) {
    return Value::Date(JoinDayAndSeconds(0, QTime(0, 0).secsTo(QTime::currentTime())));
}

// TimeSerial(hour, minute, second): parts beyond their range carry over; a time before
// midnight is a negative serial.
Value TimeSerialFunction(const Value* arguments, int) {
    const std::int64_t seconds = static_cast<std::int64_t>(arguments[0].clng()) * 3600 +
                                 static_cast<std::int64_t>(arguments[1].clng()) * 60 +
                                 arguments[2].clng();
    return Value::Date(static_cast<double>(seconds) / kSecondsPerDay);
}

Value HourFunction(const Value* arguments, int) {
    return Value(static_cast<int>(Split(DateOperand(arguments[0])).seconds / 3600));
}

Value MinuteFunction(const Value* arguments, int) {
    return Value(static_cast<int>(Split(DateOperand(arguments[0])).seconds / 60 % 60));
}

Value SecondFunction(const Value* arguments, int) {
    return Value(static_cast<int>(Split(DateOperand(arguments[0])).seconds % 60));
}

Value YearFunction(const Value* arguments, int) {
    return Value(DateOf(Split(DateOperand(arguments[0])).day).year());
}

Value MonthFunction(const Value* arguments, int) {
    return Value(DateOf(Split(DateOperand(arguments[0])).day).month());
}

Value DayFunction(const Value* arguments, int) {
    return Value(DateOf(Split(DateOperand(arguments[0])).day).day());
}

Value WeekdayFunction(const Value* arguments, int count) {
    return Value(WeekdayOf(Split(DateOperand(arguments[0])).day, FirstDay(arguments, count, 1)));
}

// DateAdd(interval, number, date): months keep the day where the month has it, else take the
// month's last day; the time of day is kept.
Value DateAddFunction(const Value* arguments, int) {
    Interval interval = IntervalOf(arguments[0]);
    double number = std::trunc(arguments[1].cdbl());
    if (!(std::fabs(number) < 1e9)) {
        ThrowInvalidArgument();
    }
    auto n = static_cast<std::int64_t>(number);
    DayAndSeconds at = Split(DateOperand(arguments[2]));
    switch (interval) {
        case Interval::Year:
        case Interval::Quarter:
        case Interval::Month: {
            std::int64_t months = n * (interval == Interval::Year      ? 12
                                       : interval == Interval::Quarter ? 3
                                                                       : 1);
            QDate moved = DateOf(at.day).addMonths(months);
            if (!moved.isValid()) {
                ThrowInvalidArgument();
            }
            return Value::Date(JoinDayAndSeconds(QDate(1899, 12, 30).daysTo(moved), at.seconds));
        }
        case Interval::DayOfYear:
        case Interval::Day:
        case Interval::Weekday:
            return Value::Date(JoinDayAndSeconds(at.day + n, at.seconds));
        case Interval::Week:
            return Value::Date(JoinDayAndSeconds(at.day + 7 * n, at.seconds));
        case Interval::Hour:
        case Interval::Minute:
        case Interval::Second: {
            std::int64_t unit = interval == Interval::Hour     ? 3600
                                : interval == Interval::Minute ? 60
                                                               : 1;
            std::int64_t seconds = at.seconds + n * unit;
            std::int64_t days = FloorDivide(seconds, kSecondsPerDay);
            return Value::Date(JoinDayAndSeconds(at.day + days, seconds - days * kSecondsPerDay));
        }
    }
    ThrowInvalidArgument();
}

// DateDiff(interval, date1, date2[, firstDay[, firstWeek]]) counts the boundaries of the
// interval passed from date1 to date2: from 31 December to 1 January is one year.
Value DateDiffFunction(const Value* arguments, int count) {
    Interval interval = IntervalOf(arguments[0]);
    DayAndSeconds from = Split(DateOperand(arguments[1]));
    DayAndSeconds to = Split(DateOperand(arguments[2]));
    QDate fromDate = DateOf(from.day);
    QDate toDate = DateOf(to.day);
    std::int64_t fromSeconds = from.day * kSecondsPerDay + from.seconds;
    std::int64_t toSeconds = to.day * kSecondsPerDay + to.seconds;
    switch (interval) {
        case Interval::Year:
            return Value(toDate.year() - fromDate.year());
        case Interval::Quarter:
            return Value((toDate.year() * 4 + (toDate.month() - 1) / 3) -
                         (fromDate.year() * 4 + (fromDate.month() - 1) / 3));
        case Interval::Month:
            return Value((toDate.year() * 12 + toDate.month()) -
                         (fromDate.year() * 12 + fromDate.month()));
        case Interval::DayOfYear:
        case Interval::Day:
            return Value(to.day - from.day);
        case Interval::Weekday:
            return Value((to.day - from.day) / 7);
        case Interval::Week: {
            int firstDay = FirstDay(arguments, count, 3);
            return Value((WeekStart(to.day, firstDay) - WeekStart(from.day, firstDay)) / 7);
        }
        case Interval::Hour:
            return Value(FloorDivide(toSeconds, 3600) - FloorDivide(fromSeconds, 3600));
        case Interval::Minute:
            return Value(FloorDivide(toSeconds, 60) - FloorDivide(fromSeconds, 60));
        case Interval::Second:
            return Value(toSeconds - fromSeconds);
    }
    ThrowInvalidArgument();
}

Value DatePartFunction(const Value* arguments, int count) {
    Interval interval = IntervalOf(arguments[0]);
    DayAndSeconds at = Split(DateOperand(arguments[1]));
    QDate date = DateOf(at.day);
    int firstDay = FirstDay(arguments, count, 2);
    switch (interval) {
        case Interval::Year:
            return Value(date.year());
        case Interval::Quarter:
            return Value((date.month() - 1) / 3 + 1);
        case Interval::Month:
            return Value(date.month());
        case Interval::DayOfYear:
            return Value(date.dayOfYear());
        case Interval::Day:
            return Value(date.day());
        case Interval::Weekday:
            return Value(WeekdayOf(at.day, firstDay));
        case Interval::Week:
            return Value(WeekOfYear(at.day, firstDay, FirstWeek(arguments, count, 3)));
        case Interval::Hour:
            return Value(static_cast<int>(at.seconds / 3600));
        case Interval::Minute:
            return Value(static_cast<int>(at.seconds / 60 % 60));
        case Interval::Second:
            return Value(static_cast<int>(at.seconds % 60));
    }
    ThrowInvalidArgument();
}

Value DateValueFunction(const Value* arguments, int) {
    return Value::Date(static_cast<double>(Split(DateOperand(arguments[0])).day));
}

Value TimeValueFunction(const Value* arguments, int) {
    return Value::Date(JoinDayAndSeconds(0, Split(DateOperand(arguments[0])).seconds));
}

// DateSerial(year, month, day): months and days beyond their range carry over (month 13 is
// January of the next year, day 0 the last day of the month before); years 0-29 are 2000s
// and 30-99 the 1900s.
Value DateSerialFunction(const Value* arguments, int) {
    int year = arguments[0].clng();
    int month = arguments[1].clng();
    int day = arguments[2].clng();
    if (year >= 0 && year < 30) {
        year += 2000;
    } else if (year >= 30 && year < 100) {
        year += 1900;
    }
    QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (year < 100 || year > 9999 || !date.isValid()) {
        ThrowInvalidArgument();
    }
    return Value::Date(date);
}

const FunctionEntry kDateFunctions[] = {
    {"now", 0, 0, NowFunction, true, false},
    {"date", 0, 0, DateFunction, true, false},
    {"time", 0, 0, TimeFunction, true, false},
    {"timeserial", 3, 3, TimeSerialFunction},
    {"hour", 1, 1, HourFunction},
    {"minute", 1, 1, MinuteFunction},
    {"second", 1, 1, SecondFunction},
    {"year", 1, 1, YearFunction},
    {"month", 1, 1, MonthFunction},
    {"day", 1, 1, DayFunction},
    {"weekday", 1, 2, WeekdayFunction},
    {"dateadd", 3, 3, DateAddFunction},
    {"datediff", 3, 5, DateDiffFunction},
    {"datepart", 2, 4, DatePartFunction},
    {"datevalue", 1, 1, DateValueFunction},
    {"timevalue", 1, 1, TimeValueFunction},
    {"dateserial", 3, 3, DateSerialFunction},
};

}  // namespace

void RegisterDateFunctions(sqlite3* connection) {
    RegisterValueFunctions(connection, kDateFunctions);
}

}  // namespace jet::detail
