#include "printforms/report_print.h"

#include "platform/paper/sheet_plan.h"
#include "printforms/form_frame.h"
#include "printforms/form_sheet.h"
#include "printforms/goods_movement.h"

namespace {

// Writes the signatures from `row` down in column `column`, a line apart, and keeps them on the
// page of the table's last row `tableEnd`: a signature alone on a page of its own reads as
// nobody's. Strips a little taller than a page print on one page down instead, where they read.
void WriteReportSignatures(jet::Database& database, sheet::Worksheet ws, int tableEnd, int row,
                           int column, const std::vector<ReportSignature>& signatures) {
    if (signatures.empty()) {
        return;
    }
    for (const ReportSignature& signature : signatures) {
        if (signature.who) {
            WriteSignatures(database, ws, row, {{signature.role, *signature.who}}, column);
        } else {
            WriteSignatureLine(ws, row, signature.role + QStringLiteral(" ________"), column);
        }
        row += 2;
    }
    paper::RowParts down;
    down.eachStripOnOnePageDown = true;
    down.endFrom = {tableEnd};
    down.end = row - 2;
    paper::LayDown(ws, ws.LastCell().column(), down);
}

}  // namespace

bool PrintReportSheets(jet::Database& database, const ReportFrame& frame,
                       const ReportSheetsFill& fill) {
    return PrintForm(frame.name, [&](sheet::Workbook& book) {
        const std::vector<SheetEnd> sheets = fill(book);
        if (sheets.empty()) {
            return FormFill::Refused(kNoDataToPrint);
        }
        for (const SheetEnd& filled : sheets) {
            WriteFormHeading(database, filled.ws, frame.title, frame.parameters, filled.left);
            WriteReportSignatures(
                database, filled.ws, filled.tableEnd > 0 ? filled.tableEnd : filled.row - 1,
                filled.row + 1, filled.signaturesLeft > 0 ? filled.signaturesLeft : filled.left,
                frame.signatures);
        }
        sheets.front().ws.Cells(1, 1).Select();
        return FormFill::Saved(frame.fileName);
    });
}

bool PrintReport(jet::Database& database, const ReportFrame& frame, const ReportFill& fill) {
    return PrintReportSheets(database, frame, [&](sheet::Workbook& book) {
        sheet::Worksheet ws = book.ActiveSheet();
        const int end = fill(book, ws);
        return end == 0 ? std::vector<SheetEnd>{} : std::vector<SheetEnd>{{ws, end}};
    });
}

QString StoreText(jet::Database& database, std::int32_t storeId) {
    return storeId == 0
               ? QStringLiteral("все склады")
               : QStringLiteral("склад «") + StoreName(database, storeId) + QStringLiteral("»");
}

QString PeriodText(const QDate& start, const QDate& end) {
    return QStringLiteral("с ") + FormDate(start) + QStringLiteral(" по ") + FormDate(end);
}
