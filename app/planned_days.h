#pragma once

#include <QString>
#include <optional>

// The number of planned days a user's answer asks for; nullopt when it is not a whole number
// that fits a 16-bit integer, or is 0.
std::optional<int> PlannedDayCount(const QString& answer);
