#pragma once

#include <QDate>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "reference/detail_rows.h"

// The query of the lots of product `productId` kept in unit `unitId` that count in the stock of
// store `storeId` on `date`, each with its balance on that date (rounded to 3 decimals, 0 when
// it has none) and its delivery data. Rebuilds the saved queries prihodStor, rashodStor,
// spisanoStor and ostatokStorStor first; errors go to the caller.
QString StockLotsQuery(jet::Database& database, std::int32_t productId, std::int32_t unitId,
                       std::int32_t storeId, const QDate& date);

// The lot rows of that query in the columns of `layout`; no store gives no lots. A query that
// cannot be built or opened gives no rows (logged).
DetailFill StockLotRows(jet::Database& database, std::int32_t productId, std::int32_t unitId,
                        std::optional<std::int32_t> storeId, const QDate& date,
                        const ListColumnLayout& layout);
