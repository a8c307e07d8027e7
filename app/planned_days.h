#pragma once

#include <QString>
#include <optional>

namespace jet {
class Database;
}

// The planned days of a new menu cycle (table days).

// The number of days a user's answer asks for; nullopt when it is not a whole number that
// fits a 16-bit integer, or is 0.
std::optional<int> PlannedDayCount(const QString& answer);

// Adds the days "День 1" to "День <count>", all of the first menu type (0 when there is
// none), in one transaction; nothing for a count below 1.
void CreatePlannedDays(jet::Database& database, int count);
