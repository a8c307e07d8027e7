#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The store statements over a period: turnover by product, by product and price (the
// turnover statement of the state institutions), by supplier, and the balances at each
// month's end.

struct StatementRequest {
    QDate start;
    QDate end;
    std::optional<std::int32_t> storeId;    // all stores when empty
    std::optional<std::int32_t> productId;  // all products when empty
    bool quantities = true;
    bool sums = true;
};

// Each fills the sheet opened from its template below the rows 1–3 and answers the row after
// its table, or 0 when there is nothing to print.
int FillTurnoverStatement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                          const StatementRequest& request);
int FillSupplierTurnover(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                         const StatementRequest& request);
int FillOkudTurnover(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     const StatementRequest& request);
// The balances at the end of each month of the period and at its end.
int FillStockRecord(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                    const StatementRequest& request);
