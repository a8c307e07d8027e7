#include "calc/sell_by_date.h"

#include "platform/jet/value.h"

std::optional<QDate> SellByDate(const QDate& made, double amount, int period) {
    switch (period) {
        case 1:
            return made.addDays(static_cast<qint64>(jet::RoundHalfEven(amount / 24, 0)));
        case 2:
            return made.addDays(static_cast<qint64>(amount));
        case 3:
            return made.addDays(static_cast<qint64>(7 * amount));
        case 4:
            return made.addMonths(static_cast<int>(amount));
        case 5:
            return made.addYears(static_cast<int>(amount));
        default:
            return std::nullopt;
    }
}
