#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The stock of one store on a date as the books hold it, for the inventory commission: the
// inventory list with the book side, the comparison statement with the products alone. The
// commission fills the actual side, the surplus and the shortage.
struct StockOnDateRequest {
    std::int32_t storeId = 0;
    QDate date;
};

// Each fills the sheet opened from its template and answers the row after its table, or 0
// when the store holds nothing on the date.
int FillInventoryList(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                      const StockOnDateRequest& request);
int FillComparisonStatement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                            const StockOnDateRequest& request);
