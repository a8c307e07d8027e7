#include "store/document_printout_sheet.h"

#include <algorithm>
#include <utility>

#include "common/amount_in_words.h"
#include "common/figure_text.h"
#include "common/ref_mode.h"
#include "common/sheet_helpers.h"
#include "platform/jet/value.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr int kLastColumn = 49;      // AW
constexpr int kNameColumn = 2;       // B
constexpr int kUnitColumn = 19;      // S
constexpr int kTextColumn = 30;      // AD: a write-off's quantity, kept as the text format
constexpr int kQuantityColumn = 34;  // AH: the quantity, a write-off's reason, the totals
constexpr int kPriceColumn = 42;     // AP
constexpr int kSumColumn = 46;       // AT
// A row's height per line of its name; without a font to measure with, a name this long
// takes two lines.
constexpr double kOneLine = 12;
constexpr int kLongName = 13;

struct Span {
    int first;
    int last;
};
// The merged ranges of a printed row: B:M, N:O, P:R, S:V, W:Y, Z:AC, AD:AG, then AH:AK and
// AL:AO (a write-off: AH:AO for the reason), AP:AS and AT:AW.
constexpr Span kLeadSpans[] = {{2, 13}, {14, 15}, {16, 18}, {19, 22}, {23, 25}, {26, 29}, {30, 33}};
constexpr Span kQuantitySpans[] = {{34, 37}, {38, 41}};
constexpr Span kReasonSpan = {34, 41};
constexpr Span kMoneySpans[] = {{42, 45}, {46, kLastColumn}};

void SetText(sheet::Range cell, const QString& text) {
    cell.setCellValue(sheet::CellValue::Text(text));
}

void MergeRow(const sheet::Worksheet& ws, int r, bool writeOff) {
    for (const Span& span : kLeadSpans) {
        ws.Range(r, span.first, r, span.last).Merge();
    }
    if (writeOff) {
        ws.Range(r, kReasonSpan.first, r, kReasonSpan.last).Merge();
    } else {
        for (const Span& span : kQuantitySpans) {
            ws.Range(r, span.first, r, span.last).Merge();
        }
    }
    for (const Span& span : kMoneySpans) {
        ws.Range(r, span.first, r, span.last).Merge();
    }
}

// The name's lines in its merged cell at the cell's font, so that every one-line name gets
// the same height and a long one all its lines.
double NameRowHeight(const sheet::Worksheet& ws, int r, const QString& name) {
    const Span span = kLeadSpans[0];
    const sheet::CellStyle style = ws.Cells(r, kNameColumn).style();
    const int lines = std::max(1, paper::WrappedLines(ws.Range(r, span.first, r, span.last))
                                      .value_or(name.size() >= kLongName ? 2 : 1));
    return std::max(kOneLine * lines, sheet::RowHeightForLines(style, lines).value_or(0));
}

const QString kMoneyFormat = QStringLiteral("0.00");

// Inserts the next printed row under the ones already printed, pushing the template's rows
// below down, and gives it its merges, name and height.
void InsertRow(sheet::Workbook& book, int r, const DocumentPrintedRow& row, bool writeOff) {
    const sheet::Worksheet ws = book.ActiveSheet();
    ws.Cells(r, kNameColumn).Select();
    book.Selection().EntireRow().Insert();
    MergeRow(ws, r, writeOff);
    sheet::Range name = ws.Cells(r, kNameColumn);
    SetText(name, row.name);
    if (!writeOff) {
        name.setHorizontalAlignment(sheet::HAlign::Left);
        name.setVerticalAlignment(sheet::VAlign::Center);
    }
    ws.Rows(r).setRowHeight(NameRowHeight(ws, r, row.name));
    ws.Cells(r, kTextColumn).setNumberFormat(QStringLiteral("@"));
}

// The quantity, price and sum of a printed row, each with its number format.
void WriteFigures(const sheet::Worksheet& ws, int r, int quantityColumn,
                  const DocumentPrintedRow& row) {
    sheet::Range quantity = ws.Cells(r, quantityColumn);
    quantity.setValue(row.quantity);
    quantity.setNumberFormat(sheet::FixedFormat(row.quantityDecimals));
    for (const auto& [column, value] :
         {std::pair{kPriceColumn, row.price}, {kSumColumn, row.sum}}) {
        sheet::Range cell = ws.Cells(r, column);
        cell.setValue(value);
        cell.setNumberFormat(kMoneyFormat);
    }
}

void WriteHeaderCells(const sheet::Worksheet& ws, int kind, const PrintedHeader& header) {
    const bool order = kind == ref_mode::Orders;
    const int numberRow = order ? 13 : 18;
    if (header.institution) {
        SetText(ws.Cells(order ? 5 : 10, 2), *header.institution);
    }
    if (header.director && (kind == ref_mode::Receipts || kind == ref_mode::WriteOffs)) {
        SetText(ws.Cells(3, 30), *header.director);
    }
    if (header.date) {
        ws.Cells(numberRow, 31).setValue(*header.date);
    }
    if (header.number) {
        SetText(ws.Cells(numberRow, 21), *header.number);
    }
    if (header.supplier && kind == ref_mode::Receipts) {
        SetText(ws.Cells(20, 9), *header.supplier);
    } else if (header.supplier && order) {
        // The template's caption stays in front of the name.
        sheet::Range caption = ws.Cells(15, 2);
        SetText(caption, caption.text() + *header.supplier);
    }
}

// The template's last row of the signatures under the table, for a printed kind.
int SignaturesBottomRow(int kind) {
    switch (kind) {
        case ref_mode::Expenses:
        case ref_mode::Receipts:
            return 50;
        case ref_mode::WriteOffs:
            return 59;
        case ref_mode::Orders:
            return 42;
        default:
            return 0;
    }
}

// Whether the rows' quantities are all in one unit (its name as written, letter case and
// blanks round it aside).
bool OfOneUnit(const std::vector<DocumentPrintedRow>& rows) {
    return std::all_of(rows.begin(), rows.end(), [&](const DocumentPrintedRow& row) {
        return row.unit.trimmed().compare(rows.front().unit.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

int TableTopRow(int kind) {
    switch (kind) {
        case ref_mode::Expenses:
        case ref_mode::Receipts:
            return 34;
        case ref_mode::WriteOffs:
            return 41;
        case ref_mode::Orders:
            return 29;
        default:
            return 0;
    }
}

void FillDocumentSheet(sheet::Workbook& book, int kind, const PrintedHeader& header,
                       const std::vector<DocumentPrintedRow>& rows, const QString& currency) {
    const sheet::Worksheet ws = book.ActiveSheet();
    const bool writeOff = kind == ref_mode::WriteOffs;
    const int top = TableTopRow(kind);
    WriteHeaderCells(ws, kind, header);

    KopeckTotal totalSum;
    double totalQuantity = 0;
    int r = top;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const DocumentPrintedRow& row = rows[n];
        ++r;
        InsertRow(book, r, row, writeOff);
        SetText(ws.Cells(r, kUnitColumn), row.unit);
        if (writeOff) {
            WriteFigures(ws, r, kTextColumn, row);
            SetText(ws.Cells(r, kQuantityColumn), row.reason);
        } else {
            WriteFigures(ws, r, kQuantityColumn, row);
            // Every row but the last wraps its figures, as the form always printed them.
            const bool wrap = n + 1 < rows.size();
            sheet::Range cells[] = {ws.Cells(r, kQuantityColumn), ws.Cells(r, kUnitColumn),
                                    ws.Cells(r, kPriceColumn), ws.Cells(r, kSumColumn)};
            if (wrap) {
                for (sheet::Range& cell : cells) {
                    cell.setWrapText(true);
                }
            }
        }
        totalSum.Add(row.sum);
        totalQuantity += row.quantity;
    }

    if (!rows.empty()) {
        ws.Range(top + 1, kNameColumn, r, kLastColumn).Select();
        SetExcelBorders(book, false);
    }
    const int last = r;
    totalQuantity = jet::RoundHalfEven(totalQuantity, kMostQuantityDecimals);
    // Quantities add up only in one unit: kilograms and pieces make no total.
    const bool oneUnit = OfOneUnit(rows);
    for (int totalRow : {last + 1, last + 2}) {
        sheet::Range sum = ws.Cells(totalRow, kSumColumn);
        sum.setValue(totalSum.value());
        sum.setNumberFormat(kMoneyFormat);
        if (oneUnit) {
            ws.Cells(totalRow, kQuantityColumn).setFigure(totalQuantity, 0);
        }
    }
    const QString words = AmountInWords(totalSum.value(), true, currency);
    if (writeOff) {
        SetText(ws.Cells(last + 5, 18), MoneyText(totalSum.value()) + QLatin1Char(' ') + currency);
        SetText(ws.Cells(last + 5, 29), words);
    } else {
        SetText(ws.Cells(last + 9, 7), words);
    }
    // The totals and the signatures print on the page of the table's last row: a signature
    // on a page of its own signs nothing. A table of one row takes its heading along rather
    // than leave it alone at the foot of the page.
    const int headingRow = top - 2;
    paper::RowParts down;
    down.endFrom = {last == top + 1 ? headingRow : last};
    down.end = last + SignaturesBottomRow(kind) - top;
    paper::LayDown(ws, 0, down);
    ws.Cells(1, 1).Select();
}
