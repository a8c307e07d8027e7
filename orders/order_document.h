#pragma once

#include <QDate>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The order an automatic order run writes from the shortfalls in VREM_TAB.

// A menu type that took part in the run and the first planned day chosen for it.
struct OrderedMenuType {
    std::int32_t menuTypeId = 0;
    std::int32_t firstDayId = 0;
};

// The price of one unit of a product on an order line: the cost of its lot with the latest
// date (an opening lot's own date, a received lot's receipt date), then the latest sale-by
// date, then the highest id; the planned price when that gives 0; 0 when neither is known.
double OrderLinePrice(jet::Database& database, std::int32_t productId);

// Writes one approved order dated `today` from the totals of VREM_TAB per product, unit and
// store (a shortfall without a store counting in the store with the lowest id): lines priced by
// OrderLinePrice, quantities rounded by the product's rule; one ZAKAZ row per menu type in the
// run's order; the sum. All in one transaction. Returns the order's id, or 0 when nothing is short
// (nothing is written). Errors go to the caller, and then nothing has been written.
std::int32_t WriteOrderDocument(jet::Database& database,
                                const std::vector<OrderedMenuType>& menuTypes, const QDate& today);
