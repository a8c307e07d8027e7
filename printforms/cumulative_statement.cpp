#include "printforms/cumulative_statement.h"

#include <map>
#include <set>

#include "common/figure_text.h"
#include "printforms/month_sheets.h"
#include "printforms/report_rows.h"
#include "printforms/store_movement_reader.h"

namespace {

constexpr int kStatementHead = 5, kStatementData = 6, kFirstDay = 4;

struct StatementProduct {
    QString name, unit;
    std::map<QDate, double> days;
    double quantity = 0, sum = 0;
};

struct StatementMonth {
    std::set<QDate> days;
    std::map<MonthProductKey, StatementProduct> products;
};

SheetEnd FillMonth(sheet::Workbook& book, sheet::Worksheet ws, const StatementMonth& month,
                   bool running) {
    const int dayCount = static_cast<int>(month.days.size());
    if (dayCount > 1) {
        ws.Columns(kFirstDay + 1, kFirstDay + dayCount - 1).Insert();
        const double width = ws.Columns(kFirstDay).columnWidth();
        for (int c = kFirstDay + 1; c < kFirstDay + dayCount; ++c) {
            ws.Columns(c).setColumnWidth(width);
        }
    }
    int column = kFirstDay;
    for (const QDate& day : month.days) {
        ws.Cells(kStatementHead, column++)
            .setValue(QStringLiteral("'") + day.toString(QStringLiteral("dd.MM")));
    }
    const int lastColumn = kFirstDay + dayCount + 2;
    std::vector<ReportRow> rows;
    KopeckTotal total;
    for (const auto& [key, product] : month.products) {
        ReportRow row{double(rows.size() + 1), product.name, product.unit};
        double sofar = 0;
        for (const QDate& day : month.days) {
            const auto found = product.days.find(day);
            const double quantity = found == product.days.end() ? 0 : found->second;
            sofar += quantity;
            if (running) {
                row.push_back(PrintedQuantity(sofar));
            } else if (quantity != 0) {
                row.push_back(PrintedQuantity(quantity));
            } else {
                row.emplace_back();
            }
        }
        row.push_back(PrintedQuantity(product.quantity));
        row.push_back(PrintedMoney(product.quantity != 0 ? product.sum / product.quantity : 0));
        row.push_back(total.Add(product.sum));
        rows.push_back(std::move(row));
    }
    ReportRow totals(static_cast<std::size_t>(lastColumn));
    totals[1] = QStringLiteral("Итого");
    totals[static_cast<std::size_t>(lastColumn - 1)] = total.value();
    rows.push_back(std::move(totals));
    const int end = WriteReportRows(book, ws, kStatementHead, kStatementData, 1, lastColumn, rows);
    ws.Range(end - 1, 1, end - 1, lastColumn).font().setBold(true);
    return {ws, end};
}

}  // namespace

std::vector<SheetEnd> FillCumulativeStatement(jet::Database& database, sheet::Workbook& book,
                                              const CumulativeRequest& request) {
    std::map<QDate, StatementMonth> months;
    const MovementKind wanted = request.expense ? MovementKind::Expense : MovementKind::Receipt;
    for (const LotMovements& lot : ReadStoreMovements(
             database, {request.start, request.end, request.storeId, request.productId})) {
        for (const LotMovement& movement : lot.movements) {
            if (movement.kind != wanted) {
                continue;
            }
            StatementMonth& month = months[QDate(movement.date.year(), movement.date.month(), 1)];
            month.days.insert(movement.date);
            StatementProduct& product =
                month.products[{lot.productName.toLower(), lot.productId, lot.unitId}];
            product.name = lot.productName;
            product.unit = lot.unitName;
            product.days[movement.date] += movement.quantity;
            product.quantity += movement.quantity;
            product.sum += movement.quantity * lot.cost;
        }
    }
    if (months.empty()) {
        return {};
    }
    return FillMonthSheets(book, months,
                           [&](sheet::Worksheet ws, const QDate&, const StatementMonth& month) {
                               return FillMonth(book, ws, month, request.running);
                           });
}
