#include "printforms/report_rows.h"

#include "printforms/form_sheet.h"

int WriteReportRows(sheet::Workbook& book, sheet::Worksheet ws, int headRow, int dataRow,
                    int firstColumn, int lastColumn, const std::vector<ReportRow>& rows) {
    const int count = static_cast<int>(rows.size());
    ExtendDataRows(ws, dataRow, count);
    for (int i = 0; i < count; ++i) {
        const ReportRow& row = rows[static_cast<std::size_t>(i)];
        for (std::size_t c = 0; c < row.size(); ++c) {
            sheet::Range cell = ws.Cells(dataRow + i, firstColumn + static_cast<int>(c));
            if (const auto* text = std::get_if<QString>(&row[c])) {
                cell.setCellValue(sheet::CellValue::Text(*text));
            } else if (const auto* number = std::get_if<double>(&row[c])) {
                cell.setFigure(*number, 0);
            } else if (const auto* date = std::get_if<QDate>(&row[c])) {
                cell.setValue(*date);
            }
        }
    }
    const int end = dataRow + count;
    FrameTable(book, ws, headRow, firstColumn, end - 1, lastColumn);
    return end;
}

ReportCell MoneyOrEmpty(std::optional<double> value) {
    ReportCell cell;
    if (value) {
        cell = PrintedMoney(*value);
    }
    return cell;
}

ReportCell DateOrEmpty(const QDate& date) {
    ReportCell cell;
    if (date.isValid()) {
        cell = date;
    }
    return cell;
}

double PrintedMoney(double value) {
    return RoundFigure(value, kMoneyDecimals);
}

double PrintedQuantity(double value) {
    return RoundFigure(value, kKilogramDecimals);
}
