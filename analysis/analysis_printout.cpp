#include "analysis/analysis_printout.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "common/printout_files.h"
#include "common/sheet_helpers.h"
#include "platform/jet/value.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr std::int32_t kRed = 0xFF0000;
constexpr int kMainHeadingRow = 4;
constexpr int kDetailHeadingRow = 2;

void DrawBorders(const sheet::Range& table) {
    for (const auto index :
         {sheet::BorderIndex::EdgeLeft, sheet::BorderIndex::EdgeTop, sheet::BorderIndex::EdgeBottom,
          sheet::BorderIndex::EdgeRight, sheet::BorderIndex::InsideVertical,
          sheet::BorderIndex::InsideHorizontal}) {
        table.Borders(index).setWeight(sheet::BorderWeight::Thin);
    }
}

// A range of numbers such as "20-25" or "1,5 - 2": text that stands where numbers stand.
bool IsNumberRange(const QString& text) {
    static const QRegularExpression range(
        QStringLiteral("^\\s*\\d+([.,]\\d+)?\\s*[-–]\\s*\\d+([.,]\\d+)?\\s*$"));
    return range.match(text).hasMatch();
}

// The decimals a figure's text shows: the digits after its decimal separator.
int ShownDecimals(const QString& text) {
    static const QRegularExpression fraction(QStringLiteral("[.,](\\d+)\\s*$"));
    return int(fraction.match(text).captured(1).size());
}

// A merged, bold line across the table's columns.
void WriteLine(sheet::Worksheet& sheet, int row, int columns, const QString& text, double size) {
    sheet.Cells(row, 1).setValue(text);
    sheet::Range line = sheet.Range(row, 1, row, columns);
    line.Merge();
    line.setWrapText(true);
    line.font().setBold(true);
    line.font().setSize(size);
}

// Writes the captions and rows from `row` on; returns the row after the table.
int WriteTable(sheet::Worksheet& sheet, int row, const QStringList& captions,
               const AnalysisRows& rows) {
    const int columns = static_cast<int>(captions.size());
    const int first = row;
    for (int column = 1; column <= columns; ++column) {
        sheet.Cells(row, column).setValue(captions[column - 1]);
    }
    sheet::Range heading = sheet.Range(row, 1, row, columns);
    heading.font().setBold(true);
    heading.setHorizontalAlignment(sheet::HAlign::Center);
    heading.setWrapText(true);
    ++row;
    for (const AnalysisRow& source : rows) {
        for (int column = 1; column <= columns && column < static_cast<int>(source.cells.size());
             ++column) {
            const AnalysisCell& cell = source.cells[static_cast<std::size_t>(column)];
            sheet::Range target = sheet.Cells(row, column);
            double number = 0;
            if (column > 1 && !cell.text.trimmed().isEmpty() &&
                jet::ParseNumber(cell.text, &number)) {
                target.setFigure(number, ShownDecimals(cell.text));
            } else {
                target.setValue(cell.text.trimmed());
                if (column > 1 && IsNumberRange(cell.text)) {
                    target.setHorizontalAlignment(sheet::HAlign::Right);
                }
            }
            if (cell.bold) {
                target.font().setBold(true);
            }
            if (cell.colour == CellColour::Red) {
                target.font().setColor(kRed);
            }
        }
        ++row;
    }
    // Long names wrap within their column; their rows grow to them when the book is saved.
    sheet.Range(first + 1, 1, row - 1, columns).setWrapText(true);
    DrawBorders(sheet.Range(first, 1, row - 1, columns));
    return row;
}

void RepeatRow(sheet::Worksheet& sheet, int row) {
    sheet::PageSetup page = sheet.pageSetup();
    page.repeatRows = sheet::CellRect{row, 1, row, sheet::kMaxColumns};
    sheet.setPageSetup(page);
}

}  // namespace

QString WriteAnalysisPrintout(const AnalysisPrintout& printout, QString* error) {
    sheet::Workbook book;
    const QString templatePath = TemplatePath(printout.templateName);
    if (!QFileInfo::exists(templatePath) || !book.open(templatePath)) {
        *error = QStringLiteral("Шаблон документа не найден! Он должен находиться в файле \"") +
                 printout.templateName + QStringLiteral(".xltx\" в папке \"Шаблоны\".");
        return {};
    }
    sheet::Worksheet sheet = book.Worksheets(1);
    // The detail table has headings of its own: it goes on a sheet of its own, so each table's
    // headings print on every page of it.
    QString detailName = printout.detailHeading;
    sheet::Worksheet detail = book.CopySheet(sheet, MakeSheetName(detailName, QString()));
    if (!detail.isValid()) {
        // No heading, or one no sheet may be named.
        detail = book.CopySheet(sheet, QStringLiteral("Лист2"));
    }
    const int columns = static_cast<int>(printout.mainCaptions.size());
    WriteLine(sheet, 1, columns, printout.title, 12);
    sheet.Cells(1, 1).setHorizontalAlignment(sheet::HAlign::Center);
    sheet.Cells(2, 1).setValue(printout.period);
    sheet.Range(2, 1, 2, columns).Merge();
    WriteTable(sheet, kMainHeadingRow, printout.mainCaptions, printout.main);
    RepeatRow(sheet, kMainHeadingRow);
    WriteLine(detail, 1, static_cast<int>(printout.detailCaptions.size()), printout.detailHeading,
              10);
    WriteTable(detail, kDetailHeadingRow, printout.detailCaptions, printout.detail);
    RepeatRow(detail, kDetailHeadingRow);
    const QString path = FreeDocumentPath(printout.title);
    if (!book.SaveAs(path)) {
        *error = QStringLiteral("Печатная форма анализа выполнена, но не сохранена в файле.");
        return {};
    }
    TellCutCells(book);
    book.Show();
    return path;
}
