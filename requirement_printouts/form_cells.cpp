/*
 * Turns database values into cell values, applies stored font sizes, frames tables, lists the
 * cells of a row sum and builds short texts, keeping no state of its own between calls.
 */
#include "requirement_printouts/form_cells.h"

#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/sheet_helpers.h"
#include "requirement_printouts/print_frame.h"

sheet::CellValue CellOf(const jet::Value& value) {
    // Null is settled before the type tests, so a missing value becomes an empty cell and not a 0
    // or an empty text.
    if (value.isNull()) {
        return {};
    }
    if (value.isNumeric()) {
        return sheet::CellValue::Number(value.toDouble());
    }
    return sheet::CellValue::Text(value.toString());
}

void SetFontSize(const sheet::Range& range, const QString& size) {
    range.font().setSize(size);
}

void SetFontSize(const sheet::Range& range, const std::optional<QString>& size) {
    if (size) {
        range.font().setSize(*size);
    }
}

void DrawTableBorders(const sheet::Worksheet& ws, int row1, int column1, int row2, int column2) {
    // Equal corners pass, so a single cell or row is still framed; rows 16 to 15 return here,
    // before the selection moves.
    if (row2 < row1 || column2 < column1) {
        return;
    }
    // The lines are those SetExcelBorders draws on a selection, each cell restyled once.
    sheet::Range table = ws.Range(row1, column1, row2, column2);
    table.Select();
    table.setTableLines(sheet::BorderLine::Medium, sheet::BorderLine::Thin);
}

std::vector<sheet::CellRef> RowSumTerms(int row, const std::vector<int>& columns) {
    std::vector<sheet::CellRef> terms;
    terms.reserve(columns.size());
    for (int column : columns) {
        terms.push_back({row, column});
    }
    return terms;
}

QString LocalNumber(double value) {
    return FigureText(value);
}

QString MoneyFormat(int digits) {
    // A negative count is taken as 0: 2 gives "#0.00", while 0 and -1 both give "#0." with its
    // point.
    return QStringLiteral("#0.") + QString(qMax(digits, 0), QLatin1Char('0'));
}

void ShowPrintProgress(const QString& tail) {
    CurrentMainWindowPort().SetStatusText(RequirementPrintStage(tail));
}
