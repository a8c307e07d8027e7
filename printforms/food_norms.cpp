/*
 * Prints the food norms of one type of eaters into the workbook's active sheet. The norm groups
 * are read first, so an empty result is refused before a cell is touched. The type's name then
 * serves twice, in the heading and in the name of the file to save.
 */
#include "printforms/food_norms.h"

#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"
#include "printforms/norm_groups.h"

namespace {

constexpr int kNormsDataRow = 5;
constexpr int kNormsColumns = 4;

}  // namespace

FormFill FillFoodNorms(jet::Database& database, sheet::Workbook& book, std::int32_t eaterTypeId) {
    const std::vector<NormGroup> groups = ReadNormGroups(database, eaterTypeId);
    if (groups.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    jet::Recordset type =
        database.OpenRecordset(QStringLiteral("select ename from type_eating where id=?"),
                               std::vector<jet::Value>{eaterTypeId}, jet::RecordsetType::Snapshot);
    const QString typeName =
        type.EOF_() ? QString() : type.value(QStringLiteral("ename")).toString();
    const sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws, QString(), QStringLiteral("Тип довольствующихся: ") + typeName);
    // The rows must exist before the loop writes below row 5: 3 groups insert rows 6 and 7.
    ExtendDataRows(ws, kNormsDataRow, static_cast<int>(groups.size()));
    int row = kNormsDataRow;
    for (const NormGroup& group : groups) {
        QStringList products;
        for (const auto& [name, id] : group.products) {
            products.append(name);
        }
        ws.Cells(row, 1).setValue(row - kNormsDataRow + 1);
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(group.name));
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(products.join(QStringLiteral(", "))));
        SetRounded(ws.Cells(row, 4), group.norm, kGramDecimals);
        ++row;
    }
    // `row` now stands one past the last group, and the row above the data joins the frame: 3
    // groups frame rows 4 to 7.
    FrameTable(book, ws, kNormsDataRow - 1, 1, row - 1, kNormsColumns);
    return FormFill::Saved(kFoodNorms + QLatin1Char(' ') + typeName);
}
