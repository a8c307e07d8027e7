#pragma once

#include <QDate>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/jet/database.h"

// The price per kg of each of `products` by its latest approved lot on or before `date`, of the
// store `storeId` or of every store for 0, as calc's last-receipt chain finds it; a product
// without such a priced lot has none. A failing read is thrown as jet::Error.
std::map<std::int32_t, double> LotPricesPerKg(jet::Database& database,
                                              const std::vector<std::int32_t>& products,
                                              std::int32_t storeId, const QDate& date);
