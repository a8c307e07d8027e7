#pragma once

#include <QDate>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The book of material values of the state institutions' forms: a section per product, unit
// and price, each on a page of its own, with the balance before the period, every receipt,
// expense and write-off with its running balance, and the period's totals. Answers the row
// after the last section, or 0 when the store holds nothing of it.
int FillGoodsBook(jet::Database& database, sheet::Workbook& book, sheet::Worksheet ws,
                  const QDate& start, const QDate& end, std::int32_t storeId,
                  std::optional<std::int32_t> productId);
