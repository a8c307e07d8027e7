#pragma once

#include <QDate>
#include <cstdint>
#include <functional>

#include "platform/jet/database.h"

// The reminder that an automatic order is due, run after the order settings are saved.

struct OrderReminderPorts {
    // Shows the write-off document just made in the store document editor, modally.
    std::function<void(std::int32_t writeOffId)> showWriteOff;
    // The order run.
    std::function<void()> runOrder;
};

// Whether an order is due on `today`: no approved order made by the run exists yet, or the
// latest one's date plus `dayCount` days (below 1 counts as 1) is today or earlier.
bool AutoOrderDue(jet::Database& database, int dayCount, const QDate& today);

// While store accounting is kept: caps the first settings row's day count at 5; when some type
// of eaters has a count above 0 and an order is due, tells the user (or warns that the plan
// menu is empty and stops), offers the write-off of expired lots while it is on and then starts
// the run. Errors are shown and stop the reminder.
void CheckAutoOrderDue(jet::Database& database, const OrderReminderPorts& ports,
                       const QDate& today);
