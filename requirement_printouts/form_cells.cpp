#include "requirement_printouts/form_cells.h"

#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/sheet_helpers.h"
#include "requirement_printouts/print_frame.h"

sheet::CellValue CellOf(const jet::Value& value) {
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

void DrawTableBorders(sheet::Workbook& book, const sheet::Worksheet& ws, int row1, int column1,
                      int row2, int column2) {
    if (row2 < row1 || column2 < column1) {
        return;
    }
    ws.Range(row1, column1, row2, column2).Select();
    SetExcelBorders(book, false);
}

QString RowSumFormula(int row, const std::vector<int>& columns) {
    const QString rowPart = QLatin1Char('R') + QString::number(row) + QLatin1Char('C');
    QString formula = QStringLiteral("=");
    // Thousands of these per printout: one buffer, the parts appended in place.
    formula.reserve(1 + static_cast<qsizetype>(columns.size()) * (rowPart.size() + 7));
    for (int column : columns) {
        formula.append(rowPart).append(QString::number(column)).append(QLatin1String(" +"));
    }
    formula.chop(1);
    return formula;
}

QString LocalNumber(double value) {
    return FigureText(value);
}

QString MoneyFormat(int digits) {
    return QStringLiteral("#0.") + QString(qMax(digits, 0), QLatin1Char('0'));
}

void ShowPrintProgress(const QString& tail) {
    CurrentMainWindowPort().SetStatusText(RequirementPrintStage(tail));
}
