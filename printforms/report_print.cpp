#include "printforms/report_print.h"

#include "common/message_box.h"
#include "common/printout_files.h"
#include "common/query_helpers.h"
#include "printforms/person_names.h"
#include "refprint/print_save.h"

namespace {

void WriteText(sheet::Worksheet ws, int row, int column, const QString& text) {
    ws.Cells(row, column).setCellValue(sheet::CellValue::Text(text));
}

void WriteSignatures(jet::Database& database, sheet::Worksheet ws, int row,
                     const std::vector<Signature>& signatures) {
    jet::Recordset inf =
        database.OpenRecordset(QStringLiteral("SELECT * FROM INF"), jet::RecordsetType::Snapshot);
    for (const Signature& signature : signatures) {
        const QString name =
            signature.person.isEmpty() || inf.EOF_() ? QString() : PersonShortName(inf, signature.person);
        WriteText(ws, row, 2,
                  signature.role + QStringLiteral(" ________ ") + name);
        row += 2;
    }
}

}  // namespace

bool PrintReportSheets(jet::Database& database, const ReportFrame& frame,
                       const ReportSheetsFill& fill) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(frame.templateName))) {
        ui::MsgBox(QStringLiteral("Шаблон \"") + frame.templateName +
                       QStringLiteral(".xltx\" не найден в папке \"Шаблоны\". Печать невозможна.\n") +
                       book.lastError(),
                   ui::Icon::Warning);
        return false;
    }
    const std::vector<SheetEnd> sheets = fill(book);
    if (sheets.empty()) {
        ui::MsgBox(QStringLiteral("Нет данных для печати."), ui::Icon::Information);
        return false;
    }
    jet::Recordset inf =
        database.OpenRecordset(QStringLiteral("SELECT naim FROM INF"), jet::RecordsetType::Snapshot);
    const QString institution = inf.EOF_() ? QString() : inf[QStringLiteral("naim")].toString();
    for (const SheetEnd& filled : sheets) {
        if (!frame.title.isEmpty()) {
            WriteText(filled.ws, 1, 1, frame.title);
        }
        WriteText(filled.ws, 2, 1, institution);
        WriteText(filled.ws, 3, 1, frame.parameters);
        WriteSignatures(database, filled.ws, filled.row + 1, frame.signatures);
    }
    sheets.front().ws.Cells(1, 1).Select();
    return SavePrintout(book, frame.fileName, QString());
}

bool PrintReport(jet::Database& database, const ReportFrame& frame, const ReportFill& fill) {
    return PrintReportSheets(database, frame, [&](sheet::Workbook& book) {
        sheet::Worksheet ws = book.ActiveSheet();
        const int end = fill(book, ws);
        return end == 0 ? std::vector<SheetEnd>{} : std::vector<SheetEnd>{{ws, end}};
    });
}

QString PeriodText(const QDate& start, const QDate& end) {
    return QStringLiteral("с ") + start.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(" по ") + end.toString(QStringLiteral("dd.MM.yyyy"));
}

QString StoreName(jet::Database& database, std::int32_t storeId) {
    return LookupValue(database, QStringLiteral("SELECT name FROM storages WHERE IDSS = ") +
                                     QString::number(storeId),
                       QStringLiteral("name"))
        .toString();
}

QString StoreText(jet::Database& database, std::int32_t storeId) {
    return storeId == 0 ? QStringLiteral("все склады")
                        : QStringLiteral("склад «") + StoreName(database, storeId) +
                              QStringLiteral("»");
}
