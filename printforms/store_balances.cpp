#include "printforms/store_balances.h"

#include "calc/lot_balance.h"
#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"
#include "printforms/goods_movement.h"

namespace {

constexpr int kBalancesDataRow = 5;
constexpr int kBalancesColumns = 4;

}  // namespace

FormFill FillStoreBalances(jet::Database& database, sheet::Workbook& book, std::int32_t storeId,
                           const QDate& date) {
    LotBalanceQueries queries;
    queries.suffix = QStringLiteral("Form");
    queries.date = date;
    queries.form = LotBalanceQueries::Form::StoreRestricted;
    queries.storeId = storeId;
    queries.Build(database);
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT p.pname, e.ename, round(sum(o.ostatok),3) AS ost FROM "
                       "((ostatokStorForm AS o INNER JOIN storage AS s ON o.id=s.id) INNER JOIN "
                       "ed_izmer AS e ON s.id_ed_izmer=e.id) INNER JOIN products AS p ON "
                       "p.id=s.id_product GROUP BY p.id, p.pname, e.id, e.ename ORDER BY p.pname, "
                       "e.ename, p.id"),
        jet::RecordsetType::Snapshot);
    struct Row {
        QString product;
        QString unit;
        double balance = 0;
    };
    std::vector<Row> lines;
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(QStringLiteral("pname")).toString(),
                         rows.value(QStringLiteral("ename")).toString(),
                         rows.value(QStringLiteral("ost")).toDouble()});
    }
    if (lines.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QString store = StoreName(database, storeId);
    const sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws,
                     QStringLiteral("Остатки продуктов на складе «") + store +
                         QStringLiteral("» на ") + FormDate(date),
                     QString());
    ExtendDataRows(ws, kBalancesDataRow, static_cast<int>(lines.size()));
    int row = kBalancesDataRow;
    for (const Row& line : lines) {
        ws.Cells(row, 1).setValue(row - kBalancesDataRow + 1);
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(line.product));
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(line.unit));
        SetRounded(ws.Cells(row, 4), line.balance, kKilogramDecimals);
        ++row;
    }
    FrameTable(book, ws, kBalancesDataRow - 1, 1, row - 1, kBalancesColumns);
    WriteSignatures(database, ws, row + 1, {{QStringLiteral("Кладовщик"), Signatory::Storekeeper}});
    return FormFill::Saved(QStringLiteral("Остатки продуктов ") + store + QStringLiteral(" на ") +
                           FormDate(date));
}
