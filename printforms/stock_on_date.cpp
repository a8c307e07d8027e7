#include "printforms/stock_on_date.h"

#include <optional>

#include "common/figure_text.h"
#include "printforms/okud_header.h"
#include "printforms/report_rows.h"
#include "printforms/stock_lines.h"

namespace {

constexpr int kStockHead = 9, kStockData = 11;

// Rows "№", name, code, unit, price, then, with `bookColumn` (counted from 1), the book's
// quantity and sum there and the total of the book's sums last; a last row "Итого" either way.
std::vector<ReportRow> StockRows(jet::Database& database, const StockOnDateRequest& request,
                                 std::optional<int> bookColumn, int lastColumn) {
    const auto lots =
        ReadStoreMovements(database, {request.date, request.date, request.storeId, {}});
    std::vector<ReportRow> rows;
    KopeckTotal total;
    for (const StockLine& line : SumStockLines(lots, true)) {
        const double quantity = PrintedQuantity(line.closingQuantity);
        if (quantity == 0) {
            continue;
        }
        ReportRow row(static_cast<std::size_t>(lastColumn));
        row[0] = double(rows.size() + 1);
        row[1] = line.name;
        row[2] = line.code;
        row[3] = line.unit;
        row[4] = PrintedMoney(line.lotPrice);
        if (bookColumn) {
            row[static_cast<std::size_t>(*bookColumn - 1)] = quantity;
            row[static_cast<std::size_t>(*bookColumn)] = total.Add(line.closingSum);
        }
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        ReportRow row(static_cast<std::size_t>(lastColumn));
        row[1] = QStringLiteral("Итого");
        if (bookColumn) {
            row[static_cast<std::size_t>(*bookColumn)] = total.value();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int FillStock(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
              const StockOnDateRequest& request, std::optional<int> bookColumn, int lastColumn) {
    const std::vector<ReportRow> rows = StockRows(database, request, bookColumn, lastColumn);
    if (rows.empty()) {
        return 0;
    }
    FillOkudHead(database, ws, 3, lastColumn, request.date);
    const int end = WriteReportRows(book, ws, kStockHead, kStockData, 1, lastColumn, rows);
    ws.Range(end - 1, 1, end - 1, lastColumn).font().setBold(true);
    return end;
}

}  // namespace

int FillInventoryList(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                      const StockOnDateRequest& request) {
    return FillStock(database, ws, book, request, 8, 9);
}

int FillComparisonStatement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                            const StockOnDateRequest& request) {
    // The form has only the commission's surplus and shortage beside the products.
    return FillStock(database, ws, book, request, std::nullopt, 9);
}
