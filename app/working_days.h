#pragma once

#include <QDate>

// The end of a period of two working weeks: the tenth working day counted from `start` (the
// start counted when it is a working day). `workWeek` is INF.5week: 0 five days (Saturday and
// Sunday off), 1 six days (Sunday off), 2 seven days (start + 9 days); any other value counts
// as 0. Holidays are not considered.
QDate TenthWorkingDay(const QDate& start, int workWeek);
