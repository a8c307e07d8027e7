#include "printforms/okud_header.h"

#include "printforms/person_names.h"

void FillOkudHead(jet::Database& database, sheet::Worksheet ws, int valueColumn, int codeColumn,
                  const QDate& date) {
    jet::Recordset inf =
        database.OpenRecordset(QStringLiteral("SELECT * FROM INF"), jet::RecordsetType::Snapshot);
    if (!inf.EOF_()) {
        ws.Cells(5, valueColumn).setCellValue(sheet::CellValue::Text(inf[QStringLiteral("naim")].toString()));
        ws.Cells(6, valueColumn).setCellValue(sheet::CellValue::Text(inf[QStringLiteral("struktur")].toString()));
        ws.Cells(7, valueColumn).setCellValue(sheet::CellValue::Text(PersonShortName(inf, QStringLiteral("Mat"))));
        ws.Cells(7, codeColumn).setCellValue(sheet::CellValue::Text(inf[QStringLiteral("okpo")].toString()));
    }
    ws.Cells(6, codeColumn).setValue(date);
}
