#include "printforms/equipment_list.h"

#include <vector>

#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"

namespace {

constexpr int kEquipmentDataRow = 5;
constexpr int kEquipmentColumns = 5;

struct Placed {
    std::int32_t roomId = 0;
    QString room;
    QString equipment;
    QString brand;
    QString note;
};

}  // namespace

FormFill FillEquipmentList(jet::Database& database, sheet::Workbook& book) {
    std::vector<Placed> lines;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT r.idRoom, r.Name, o.Naim, o.Marka, j.Prim FROM (ROOM_JUR AS j "
                       "INNER JOIN ROOM AS r ON j.idRoom=r.idRoom) INNER JOIN OBORUDOV AS o ON "
                       "j.idObor=o.idObor ORDER BY r.Name, r.idRoom, o.Naim, j.IDRJ"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(QStringLiteral("idRoom")).toInt(),
                         rows.value(QStringLiteral("Name")).toString(),
                         rows.value(QStringLiteral("Naim")).toString(),
                         rows.value(QStringLiteral("Marka")).toString(),
                         rows.value(QStringLiteral("Prim")).toString()});
    }
    if (lines.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws, kEquipmentList, QString());
    ExtendDataRows(ws, kEquipmentDataRow, static_cast<int>(lines.size()));
    int row = kEquipmentDataRow;
    int roomTop = kEquipmentDataRow;
    int number = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Placed& line = lines[i];
        if (i == 0 || line.roomId != lines[i - 1].roomId) {
            roomTop = row;
            ws.Cells(row, 1).setValue(++number);
            ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(line.room));
        }
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(line.equipment));
        ws.Cells(row, 4).setCellValue(sheet::CellValue::Text(line.brand));
        ws.Cells(row, 5).setCellValue(sheet::CellValue::Text(line.note));
        const bool roomEnds = i + 1 == lines.size() || lines[i + 1].roomId != line.roomId;
        if (roomEnds && row > roomTop) {
            ws.Range(roomTop, 1, row, 1).Merge();
            ws.Range(roomTop, 2, row, 2).Merge();
        }
        ++row;
    }
    FrameTable(book, ws, kEquipmentDataRow - 1, 1, row - 1, kEquipmentColumns);
    return FormFill::Saved(kEquipmentList);
}
