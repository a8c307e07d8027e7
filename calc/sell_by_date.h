#pragma once

#include <QDate>
#include <optional>

// The sale-by date of a product made on `made` with shelf life `amount` in `period` units, as
// products.time_period codes them (1 hours, 2 days, 3 weeks, 4 months, 5 years); none for
// another period. Hours count in whole days, rounded half to even.
std::optional<QDate> SellByDate(const QDate& made, double amount, int period);
