#pragma once

#include <QDateTime>
#include <cstdint>

#include "platform/jet/database.h"

// Recomputes the money total (`sum`) of a store document from its lines: kind 22 expense,
// 24 receipt, 25 write-off, 28 order; kind 11 (a day menu) is left alone. Lines of expenses and
// write-offs are priced by their lots. Rounded to StoredRoundingDigits; no lines give an empty sum.
// `flag` is passed by callers and has no effect. A failing statement is logged and passed
// over, as callers expect; the sum is then left as it was and the result is false.
bool UpdateDocumentSum(jet::Database& database, int kind, std::int32_t documentId, bool flag);
// The same for callers that must not go on without the total: errors are thrown.
void WriteDocumentSum(jet::Database& database, int kind, std::int32_t documentId);

// The sale-by date of a lot of `productId` received at `start`, from the product's shelf
// life (time_storage in units of time_period: 1 hours, 2 days, 3 weeks, 4 months, 5 years;
// months and years end on the last day of a shorter month). Unknown or empty values give
// `start`.
QDateTime BatchSaleByDate(jet::Database& database, std::int32_t productId, const QDateTime& start);
