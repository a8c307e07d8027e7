#include "app/working_days.h"

QDate TenthWorkingDay(const QDate& start, int workWeek) {
    if (workWeek == 2) {
        return start.addDays(9);
    }
    const auto working = [workWeek](const QDate& day) {
        const int weekday = day.dayOfWeek();
        return workWeek == 1 ? weekday != Qt::Sunday : weekday < Qt::Saturday;
    };
    QDate day = start;
    for (int counted = 0; counted < 9; day = day.addDays(1)) {
        if (working(day)) {
            ++counted;
        }
    }
    while (!working(day)) {
        day = day.addDays(1);
    }
    return day;
}
