#pragma once

#include <QDate>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/report_print.h"

// The store's accumulative statement of issues (expenses) or receipts (the lots of approved
// receipts): a sheet per month, a row per product and unit, a column per day with movement,
// and the month's total, price and sum; with `running` each day shows the total from the
// sheet's first day.
struct CumulativeRequest {
    QDate start;
    QDate end;
    std::int32_t storeId = 0;
    std::optional<std::int32_t> productId;
    bool expense = true;
    bool running = false;
};

std::vector<SheetEnd> FillCumulativeStatement(jet::Database& database, sheet::Workbook& book,
                                              const CumulativeRequest& request);
