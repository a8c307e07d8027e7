#include "printforms/accumulative_statements.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <tuple>

#include "common/amount_in_words.h"
#include "common/figure_text.h"
#include "common/sheet_helpers.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/sheet_plan.h"
#include "printforms/month_sheets.h"
#include "printforms/okud_header.h"
#include "printforms/report_rows.h"
#include "printforms/store_movement_reader.h"

namespace {

constexpr int kAccumulativeHead = 10, kAccumulativeData = 14;

struct Product {
    QString name, code, unit;
    double quantity = 0, sum = 0;
};

struct DocumentKey {
    QDate date;
    std::int32_t documentId = 0;
    bool operator<(const DocumentKey& other) const {
        return std::tie(date, documentId) < std::tie(other.date, other.documentId);
    }
};

struct Document {
    QString number;
    QString supplier;
    std::map<MonthProductKey, double> quantities;
};

struct Month {
    std::map<MonthProductKey, Product> products;
    std::map<DocumentKey, Document> documents;
};

// The number of the approved menu-requirement whose expense the document is, else its own.
QString ExpenseNumber(jet::Database& database, std::int32_t documentId, const QString& own) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT nom_m FROM menutr WHERE id_ex = ? AND status = -1 ORDER BY IDM"),
        {jet::Value(documentId)}, jet::RecordsetType::Snapshot);
    const QString number = rs.EOF_() ? QString() : rs[QStringLiteral("nom_m")].toString();
    return number.isEmpty() ? own : number;
}

std::map<QDate, Month> ReadMonths(jet::Database& database, const AccumulativeRequest& request) {
    std::map<QDate, Month> months;
    std::map<std::int32_t, QString> numbers;
    const auto lots = ReadStoreMovements(database, {.start = request.start,
                                                    .end = request.end,
                                                    .storeId = request.storeId,
                                                    .productId = request.productId,
                                                    .balances = false});
    const MovementKind wanted = request.expense ? MovementKind::Expense : MovementKind::Receipt;
    for (const LotMovements& lot : lots) {
        const MonthProductKey key{lot.productName.toLower(), lot.productId, lot.unitId};
        for (const LotMovement& movement : lot.movements) {
            if (movement.kind != wanted) {
                continue;
            }
            Month& month = months[QDate(movement.date.year(), movement.date.month(), 1)];
            Product& product = month.products[key];
            product.name = lot.productName;
            product.code = lot.productCode;
            product.unit = lot.unitName;
            product.quantity += movement.quantity;
            product.sum += movement.quantity * lot.cost;
            Document& document = month.documents[{movement.date, movement.documentId}];
            if (request.expense) {
                auto number = numbers.find(movement.documentId);
                if (number == numbers.end()) {
                    number = numbers
                                 .emplace(movement.documentId,
                                          ExpenseNumber(database, movement.documentId,
                                                        movement.documentNumber))
                                 .first;
                }
                document.number = number->second;
            } else {
                document.number = movement.documentNumber;
                document.supplier = lot.supplierName;
            }
            document.quantities[key] += movement.quantity;
        }
    }
    return months;
}

QString MonthText(const QDate& month) {
    return QStringLiteral("за ") +
           QLocale(QLocale::Russian).standaloneMonthName(month.month()).toLower() +
           QLatin1Char(' ') + QString::number(month.year());
}

SheetEnd FillAccumulativeMonth(jet::Database& database, sheet::Workbook& book, sheet::Worksheet ws,
                               const QDate& month, const Month& data, bool expense,
                               const QDate& periodEnd) {
    const int firstProduct = expense ? 3 : 4;
    const int count = static_cast<int>(data.products.size());
    const int lastColumn = firstProduct + count - 1;
    for (int k = 1; k < count; ++k) {
        ws.Range(kAccumulativeHead, firstProduct, kAccumulativeData, firstProduct)
            .CopyTo(ws.Cells(kAccumulativeHead, firstProduct + k));
        ws.Columns(firstProduct + k).setColumnWidth(ws.Columns(firstProduct).columnWidth());
    }
    int column = firstProduct;
    std::vector<MonthProductKey> order;
    ReportRow totals(firstProduct - 1), prices(firstProduct - 1), sums(firstProduct - 1);
    totals[0] = QStringLiteral("Итого");
    prices[0] = QStringLiteral("Цена, руб.");
    sums[0] = QStringLiteral("Сумма, руб.");
    KopeckTotal amount;
    for (const auto& [key, product] : data.products) {
        ws.Cells(kAccumulativeHead, column).setCellValue(sheet::CellValue::Text(product.name));
        ws.Cells(kAccumulativeHead + 1, column).setCellValue(sheet::CellValue::Text(product.code));
        ws.Cells(kAccumulativeHead + 2, column).setCellValue(sheet::CellValue::Text(product.unit));
        totals.push_back(PrintedQuantity(product.quantity));
        prices.push_back(PrintedMoney(product.quantity != 0 ? product.sum / product.quantity : 0));
        sums.push_back(amount.Add(product.sum));
        order.push_back(key);
        ++column;
    }
    std::vector<ReportRow> rows;
    for (const auto& [key, document] : data.documents) {
        ReportRow row{key.date, document.number};
        if (!expense) {
            row.push_back(document.supplier);
        }
        for (const MonthProductKey& product : order) {
            const auto found = document.quantities.find(product);
            if (found == document.quantities.end()) {
                row.emplace_back();
            } else {
                row.emplace_back(PrintedQuantity(found->second));
            }
        }
        rows.push_back(std::move(row));
    }
    const int summary = kAccumulativeData + static_cast<int>(rows.size());
    rows.push_back(totals);
    rows.push_back(prices);
    rows.push_back(sums);
    ws.Cells(8, 1).setValue(MonthText(month));
    const QDate monthEnd = month.addMonths(1).addDays(-1);
    const int codeColumn = expense ? 9 : 10;
    FillOkudHead(database, ws, 2, codeColumn, std::min(monthEnd, periodEnd));
    int end = WriteReportRows(book, ws, kAccumulativeHead, kAccumulativeData, 1, lastColumn, rows);
    for (int r = summary; r < end; ++r) {
        ws.Range(r, 1, r, firstProduct - 1).Merge();
        ws.Cells(r, 1).setHorizontalAlignment(sheet::HAlign::Right);
        ws.Range(r, 1, r, lastColumn).font().setBold(true);
        ws.Range(r, firstProduct, r, lastColumn)
            .setNumberFormat(r == summary ? QStringLiteral("0.000") : QStringLiteral("0.00"));
    }
    // The codes box stands right of a short table and a long one runs past it: the page takes
    // both across at a size that still reads, or spreads a long table over strips, each
    // repeating the columns naming the rows. The head's place depends on the first strip's
    // width, so the strips are laid first.
    const int widest = std::max(lastColumn, ws.LastCell().column());
    paper::LayAcross(ws, {widest, firstProduct - 1, {}});
    // Over pages across, the head and the lines under the table stand right of the repeated
    // columns, to print once, whole, on the first page.
    const int left = KeepOkudHeadOnFirstPage(ws, codeColumn, widest);
    const int footer = end + 1;
    ws.Cells(footer, left).setValue(QStringLiteral("Всего на сумму"));
    ws.Cells(footer, left + 1).setValue(amount.value());
    ws.Cells(footer, left + 1).setNumberFormat(QStringLiteral("0.00"));
    sheet::Range words = ws.Cells(footer, left + 2);
    words.setCellValue(sheet::CellValue::Text(AmountInWords(amount.value(), true)));
    ws.Range(footer, left, footer, left + 1).font().setBold(true);
    ws.Cells(footer, left).setWrapText(true);  // its column is narrower than the label
    if (left > 1) {
        // The words wrap within the first page rather than run off it.
        const int pageEnd = paper::LastColumnOnFirstPage(ws, widest);
        if (pageEnd > left + 2) {
            ws.Range(footer, left + 2, footer, pageEnd).Merge();
        }
        words.setWrapText(true);
        words.setHorizontalAlignment(sheet::HAlign::Left);
    }
    // The signatures keep to the page of the sums' last row; over pages across they end the
    // document, under the last strip's part of the table.
    const int signaturesLeft =
        paper::PrintsOnePageAcross(ws, widest) ? left : paper::FirstColumnOfLastStrip(ws, widest);
    return {ws, end + 2, left, end - 1, signaturesLeft};
}

}  // namespace

std::vector<SheetEnd> FillAccumulativeStatement(jet::Database& database, sheet::Workbook& book,
                                                const AccumulativeRequest& request) {
    const std::map<QDate, Month> months = ReadMonths(database, request);
    if (months.empty()) {
        return {};
    }
    return FillMonthSheets(book, months,
                           [&](sheet::Worksheet ws, const QDate& month, const Month& data) {
                               return FillAccumulativeMonth(database, book, ws, month, data,
                                                            request.expense, request.end);
                           });
}
