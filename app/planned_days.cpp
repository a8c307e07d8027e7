#include "app/planned_days.h"

#include <cstdint>
#include <limits>

std::optional<int> PlannedDayCount(const QString& answer) {
    bool ok = false;
    const int count = answer.trimmed().toInt(&ok);
    if (!ok || count == 0 || count < std::numeric_limits<std::int16_t>::min() ||
        count > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return count;
}
