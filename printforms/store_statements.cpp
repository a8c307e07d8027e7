#include "printforms/store_statements.h"

#include <algorithm>
#include <map>

#include "common/figure_text.h"
#include "printforms/okud_header.h"
#include "printforms/report_rows.h"
#include "printforms/stock_lines.h"

namespace {

QString OnDate(const QDate& day) {
    return QStringLiteral("Остаток на ") + day.toString(QStringLiteral("dd.MM.yyyy"));
}

bool Moves(const StockLine& line) {
    return line.openingQuantity != 0 || line.receiptQuantity != 0 || line.issueQuantity != 0 ||
           line.closingQuantity != 0;
}

// The total row: "Итого" in `labelColumn`, then the money totals in their columns, each the
// sum of the amounts printed above it.
ReportRow TotalRow(int width, int labelColumn, const std::map<int, KopeckTotal>& totals) {
    ReportRow row(static_cast<std::size_t>(width));
    row[static_cast<std::size_t>(labelColumn)] = QStringLiteral("Итого");
    for (const auto& [column, total] : totals) {
        row[static_cast<std::size_t>(column)] = total.value();
    }
    return row;
}

void BoldRow(sheet::Worksheet ws, int row, int lastColumn) {
    ws.Range(row, 1, row, lastColumn).font().setBold(true);
}

// The turnover columns from `first` to `last` come in pairs, a quantity and then its sum;
// those the request does not ask for are hidden.
void HideUnaskedFigures(sheet::Worksheet ws, int first, int last, const StatementRequest& request) {
    for (int column = first; column <= last; ++column) {
        const bool sum = (column - first) % 2 == 1;
        if (sum ? !request.sums : !request.quantities) {
            ws.Columns(column).setHidden(true);
        }
    }
}

}  // namespace

int FillTurnoverStatement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                          const StatementRequest& request) {
    constexpr int kHead = 5, kData = 7, kLast = 11;
    const auto lots = ReadStoreMovements(
        database, {request.start, request.end, request.storeId, request.productId, false});
    std::vector<ReportRow> rows;
    std::map<int, KopeckTotal> totals;
    for (const StockLine& line : SumStockLines(lots, false)) {
        if (!Moves(line)) {
            continue;
        }
        const double quantities[] = {line.openingQuantity, line.receiptQuantity, line.issueQuantity,
                                     line.closingQuantity};
        const double exact[] = {line.openingSum, line.receiptSum, line.issueSum, line.closingSum};
        ReportRow row{double(rows.size() + 1), line.name, line.unit};
        for (int i = 0; i < 4; ++i) {
            row.push_back(PrintedQuantity(quantities[i]));
            row.push_back(totals[4 + 2 * i].Add(exact[i]));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return 0;
    }
    rows.push_back(TotalRow(kLast, 1, totals));
    ws.Cells(kHead, 4).setValue(OnDate(request.start.addDays(-1)));
    ws.Cells(kHead, 10).setValue(OnDate(request.end));
    const int end = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    BoldRow(ws, end - 1, kLast);
    HideUnaskedFigures(ws, 4, kLast, request);
    return end;
}

int FillSupplierTurnover(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                         const StatementRequest& request) {
    constexpr int kHead = 5, kData = 6, kLast = 6;
    struct Supplier {
        QString name;
        double opening = 0, receipts = 0, issues = 0, closing = 0;
    };
    // By name; the opening lots, which came from no supplier, last.
    std::map<std::pair<bool, QString>, Supplier> suppliers;
    for (const LotMovements& lot :
         ReadStoreMovements(database, {request.start, request.end, request.storeId, {}, false})) {
        const QString name = lot.opening ? QStringLiteral("Ввод остатков") : lot.supplierName;
        Supplier& supplier = suppliers[{lot.opening, name.toLower() + QChar(0) + name}];
        supplier.name = name;
        supplier.opening += lot.openingBalance * lot.cost;
        supplier.receipts += lot.receipts * lot.cost;
        supplier.issues += lot.issues() * lot.cost;
        supplier.closing += lot.closingBalance() * lot.cost;
    }
    std::vector<ReportRow> rows;
    std::map<int, KopeckTotal> totals;
    for (const auto& [key, supplier] : suppliers) {
        const double sums[] = {PrintedMoney(supplier.opening), PrintedMoney(supplier.receipts),
                               PrintedMoney(supplier.issues), PrintedMoney(supplier.closing)};
        if (sums[0] == 0 && sums[1] == 0 && sums[2] == 0 && sums[3] == 0) {
            continue;
        }
        ReportRow row{double(rows.size() + 1), supplier.name};
        for (int i = 0; i < 4; ++i) {
            row.push_back(totals[2 + i].Add(sums[i]));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return 0;
    }
    rows.push_back(TotalRow(kLast, 1, totals));
    const int end = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    BoldRow(ws, end - 1, kLast);
    return end;
}

int FillOkudTurnover(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     const StatementRequest& request) {
    constexpr int kHead = 9, kData = 11, kLast = 12;
    const auto lots = ReadStoreMovements(
        database, {request.start, request.end, request.storeId, request.productId, false});
    std::vector<ReportRow> rows;
    std::map<int, KopeckTotal> totals;
    for (const StockLine& line : SumStockLines(lots, true)) {
        if (!Moves(line)) {
            continue;
        }
        const double quantities[] = {line.openingQuantity, line.receiptQuantity, line.issueQuantity,
                                     line.closingQuantity};
        const double exact[] = {line.openingSum, line.receiptSum, line.issueSum, line.closingSum};
        ReportRow row{line.name, line.code, line.unit, PrintedMoney(line.lotPrice)};
        for (int i = 0; i < 4; ++i) {
            row.push_back(PrintedQuantity(quantities[i]));
            row.push_back(totals[5 + 2 * i].Add(exact[i]));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return 0;
    }
    rows.push_back(TotalRow(kLast, 0, totals));
    FillOkudHead(database, ws, 2, kLast, request.end);
    const int end = WriteReportRows(book, ws, kHead, kData, 1, kLast, rows);
    BoldRow(ws, end - 1, kLast);
    HideUnaskedFigures(ws, 5, kLast, request);
    return end;
}

int FillStockRecord(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                    const StatementRequest& request) {
    constexpr int kHead = 9, kData = 11, kFirstDate = 6;
    std::vector<QDate> dates;
    for (QDate month(request.start.year(), request.start.month(), 1); month <= request.end;
         month = month.addMonths(1)) {
        const QDate last = month.addMonths(1).addDays(-1);
        if (last < request.end) {
            dates.push_back(last);
        }
    }
    dates.push_back(request.end);
    const int lastColumn = kFirstDate - 1 + 2 * static_cast<int>(dates.size());

    const auto lots = ReadStoreMovements(
        database, {request.start, request.end, request.storeId, request.productId});
    // Rows by product, unit and price, as the lots come; a row with nothing on any date is
    // left out.
    std::vector<ReportRow> rows;
    std::vector<KopeckTotal> totals(dates.size());
    for (std::size_t i = 0; i < lots.size();) {
        std::size_t next = i;
        std::vector<double> balances(dates.size());
        while (next < lots.size() && lots[next].productId == lots[i].productId &&
               lots[next].unitId == lots[i].unitId && lots[next].cost == lots[i].cost) {
            for (std::size_t d = 0; d < dates.size(); ++d) {
                balances[d] += LotBalanceOn(lots[next], dates[d]);
            }
            ++next;
        }
        const LotMovements& lot = lots[i];
        i = next;
        if (std::all_of(balances.begin(), balances.end(), [](double b) { return b == 0; })) {
            continue;
        }
        ReportRow row{double(rows.size() + 1), lot.productName, lot.productCode, lot.unitName,
                      PrintedMoney(lot.cost)};
        for (std::size_t d = 0; d < dates.size(); ++d) {
            row.push_back(PrintedQuantity(balances[d]));
            row.push_back(totals[d].Add(balances[d] * lot.cost));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return 0;
    }
    std::map<int, KopeckTotal> totalColumns;
    for (std::size_t d = 0; d < dates.size(); ++d) {
        totalColumns[kFirstDate + 2 * static_cast<int>(d)] = totals[d];
    }
    rows.push_back(TotalRow(lastColumn, 1, totalColumns));
    FillOkudHead(database, ws, 3, kFirstDate + 1, request.end);
    // A pair of columns per date, each a copy of the template's.
    for (std::size_t d = 1; d < dates.size(); ++d) {
        const int column = kFirstDate + 2 * static_cast<int>(d);
        ws.Range(kHead, kFirstDate, kData, kFirstDate + 1).CopyTo(ws.Cells(kHead, column));
        for (int c = 0; c < 2; ++c) {
            ws.Columns(column + c).setColumnWidth(ws.Columns(kFirstDate + c).columnWidth());
        }
    }
    for (std::size_t d = 0; d < dates.size(); ++d) {
        ws.Cells(kHead, kFirstDate + 2 * static_cast<int>(d)).setValue(OnDate(dates[d]));
    }
    const int end = WriteReportRows(book, ws, kHead, kData, 1, lastColumn, rows);
    BoldRow(ws, end - 1, lastColumn);
    return end;
}
