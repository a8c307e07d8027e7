#pragma once

#include <QDate>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/report_print.h"

// The accumulative statements of the state institutions' forms: the issues of food products
// (expenses) or their receipts (the lots of approved receipts), a sheet per month with a row
// per document and a column per product.
struct AccumulativeRequest {
    QDate start;
    QDate end;
    std::int32_t storeId = 0;
    std::optional<std::int32_t> productId;
    bool expense = true;
};

// Fills a copy of the template's sheet per month with documents, named "MM.yyyy"; the
// template's own sheet goes. Empty when there is nothing to print.
std::vector<SheetEnd> FillAccumulativeStatement(jet::Database& database, sheet::Workbook& book,
                                                const AccumulativeRequest& request);
