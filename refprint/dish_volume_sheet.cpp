/*
 * Lays out the dish-volume sheet in one of two ways: a title and one type line above rows that
 * another function fills in, or a run of blocks read from the database. The title has to be
 * written before FillDishVolumeBlocks, because later blocks get theirs by copying rows 1-3. The
 * public functions work on the active sheet and share WriteTypeLine for the line that names the
 * type.
 */
#include "refprint/dish_volume_sheet.h"

#include "common/sheet_helpers.h"
#include "platform/sheet/workbook.h"

namespace {

void WriteTypeLine(sheet::Worksheet& ws, int row, const QString& eaterType) {
    sheet::Range caption = ws.Cells(row, 1);
    caption.setValue(QStringLiteral("Тип довольствующегося"));
    caption.font().setBold(true);
    ws.Range(row, 3, row, 4).Merge();
    sheet::Range name = ws.Cells(row, 3);
    name.setCellValue(sheet::CellValue::Text(eaterType));
    name.font().setBold(true);
}

// The volume as the list shows it: a range as "min - max", else the minimum alone.
void WriteVolume(sheet::Range cell, const jet::Value& minimum, const jet::Value& maximum,
                 bool range) {
    // A range whose maximum is null or 0 falls back to the minimum alone: 150 and 0 print 150, 150
    // and 200 print the text "150 - 200". In the fallback a null minimum leaves the cell
    // untouched.
    if (range && !maximum.isNull() && maximum.toDouble() != 0) {
        cell.setCellValue(sheet::CellValue::Text(minimum.toString() + QStringLiteral(" - ") +
                                                 maximum.toString()));
    } else if (!minimum.isNull()) {
        cell.setFigure(minimum.toDouble(), 0);
    }
}

}  // namespace

void WriteDishVolumeTitle(sheet::Workbook& book) {
    sheet::Worksheet ws = book.ActiveSheet();
    sheet::Range title = ws.Cells(1, 1);
    title.setValue(QStringLiteral("Суммарный объем блюд"));
    title.font().setBold(true);
    title.font().setSize(14);
    sheet::Range merged = ws.Range(1, 1, 1, 4);
    merged.Merge();
    merged.setVerticalAlignment(sheet::VAlign::Center);
    merged.setHorizontalAlignment(sheet::HAlign::Center);
}

void WriteDishVolumeTypeLine(sheet::Workbook& book, const QString& eaterType) {
    sheet::Worksheet ws = book.ActiveSheet();
    WriteTypeLine(ws, 2, eaterType);
}

void FillDishVolumeBlocks(jet::Database& database, sheet::Workbook& book,
                          const std::vector<EaterTypeEntry>& eaterTypes) {
    sheet::Worksheet ws = book.ActiveSheet();
    int r = 2;
    bool first = true;
    for (const EaterTypeEntry& type : eaterTypes) {
        if (!first) {
            // The copy carries the first block's type name along with the title. The step of r
            // passes the title row, and WriteTypeLine then overwrites the copied name.
            ws.Rows(1, 3).CopyTo(ws.Rows(r, r + 3));
            ++r;
        }
        first = false;
        WriteTypeLine(ws, r, type.name);
        jet::Recordset meals = database.OpenRecordset(
            QStringLiteral("select e.ename, s.objemMin, s.objemMax, s.status from sobblud as s, "
                           "eating as e where s.id_type_eating=? and e.id=s.id_eating order by "
                           "e.id"),
            {type.id}, jet::RecordsetType::Snapshot);
        int m = 0;
        for (; !meals.EOF_(); meals.MoveNext(), ++m) {
            ws.Cells(r + m + 2, 1).setCellValue(sheet::CellValue::Text(meals.value(0).toString()));
            WriteVolume(ws.Cells(r + m + 2, 2), meals.value(1), meals.value(2),
                        meals.value(3).toBool());
        }
        ws.Range(r + 2, 1, r + m + 1, 2).Select();
        SetExcelBorders(book, false);
        // With r = 2 and three meals the rows 4-6 are filled and r becomes 9. Rows 7 and 8 stay
        // empty, the copied title lands in row 9 and the next type line in row 10.
        r += m + 4;
    }
}
