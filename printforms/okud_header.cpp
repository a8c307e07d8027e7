#include "printforms/okud_header.h"

#include "printforms/form_sheet.h"

void FillOkudHead(jet::Database& database, sheet::Worksheet ws, int valueColumn, int codeColumn,
                  const QDate& date) {
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("SELECT struktur, okpo FROM INF"),
                                                jet::RecordsetType::Snapshot);
    const auto text = [](const QString& value) { return sheet::CellValue::Text(value); };
    ws.Cells(5, valueColumn).setCellValue(text(InstitutionName(database)));
    ws.Cells(7, valueColumn).setCellValue(text(SignatoryName(database, Signatory::Responsible)));
    if (!inf.EOF_()) {
        ws.Cells(6, valueColumn).setCellValue(text(inf[QStringLiteral("struktur")].toString()));
        ws.Cells(7, codeColumn).setCellValue(text(inf[QStringLiteral("okpo")].toString()));
    }
    ws.Cells(6, codeColumn).setValue(date);
}
