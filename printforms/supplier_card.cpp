#include "printforms/supplier_card.h"

#include <algorithm>
#include <tuple>

#include "common/figure_text.h"
#include "printforms/report_rows.h"
#include "printforms/store_movement_reader.h"

namespace {

constexpr int kSupplierHead = 12, kSupplierData = 13, kSupplierLast = 7;

}  // namespace

std::vector<ChoiceListItem> SupplierItems(jet::Database& database) {
    std::vector<ChoiceListItem> items;
    jet::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT id, sname FROM supplier ORDER BY sname, id"),
                               jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        items.push_back({rs[QStringLiteral("sname")].toString(), rs[QStringLiteral("id")].toInt()});
    }
    return items;
}

int FillSupplierCard(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     std::int32_t supplierId, const QDate& start, const QDate& end) {
    struct Received {
        QDate date;
        std::int32_t documentId;
        QString number, product, unit;
        double quantity, price;
    };
    std::vector<Received> received;
    for (const LotMovements& lot : ReadStoreMovements(database, {start, end, {}, {}})) {
        if (lot.opening || lot.supplierId != supplierId || lot.movements.empty() ||
            lot.movements.front().kind != MovementKind::Receipt) {
            continue;
        }
        const LotMovement& receipt = lot.movements.front();
        received.push_back({receipt.date, receipt.documentId, receipt.documentNumber,
                            lot.productName, lot.unitName, receipt.quantity, lot.cost});
    }
    if (received.empty()) {
        return 0;
    }
    std::stable_sort(received.begin(), received.end(), [](const Received& a, const Received& b) {
        return std::tuple(a.date, a.documentId) < std::tuple(b.date, b.documentId);
    });
    std::vector<ReportRow> rows;
    KopeckTotal total;
    for (const Received& lot : received) {
        const double sum = lot.quantity * lot.price;
        rows.push_back({lot.date, lot.number, lot.product, lot.unit, PrintedQuantity(lot.quantity),
                        PrintedMoney(lot.price), total.Add(sum)});
    }
    ReportRow totalRow(kSupplierLast);
    totalRow[0] = QStringLiteral("Итого");
    totalRow[6] = total.value();
    rows.push_back(std::move(totalRow));

    jet::Recordset supplier =
        database.OpenRecordset(QStringLiteral("SELECT * FROM supplier WHERE id = ?"),
                               {jet::Value(supplierId)}, jet::RecordsetType::Snapshot);
    if (!supplier.EOF_()) {
        const char* const fields[] = {"sname", "address", "phone", "contact", "director", "notes"};
        for (int i = 0; i < 6; ++i) {
            ws.Cells(5 + i, 3).setCellValue(
                sheet::CellValue::Text(supplier[QString::fromLatin1(fields[i])].toString()));
        }
    }
    const int after =
        WriteReportRows(book, ws, kSupplierHead, kSupplierData, 1, kSupplierLast, rows);
    ws.Range(after - 1, 1, after - 1, kSupplierLast).font().setBold(true);
    return after;
}
