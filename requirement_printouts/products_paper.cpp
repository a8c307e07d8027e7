#include <QString>
#include <algorithm>

#include "common/sheet_helpers.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/paper_layout.h"
#include "requirement_printouts/products_layout.h"
#include "requirement_printouts/signatures.h"

namespace {

// The dish rows' names, columns 1 to 7 (up to the output) once the key column is gone: each
// strip of pages begins with them.
constexpr int kRowNamesRight = 7;
// The header: its rows, and those of its right side's parts.
constexpr int kHeadRows = 14;
constexpr int kDirectorRow = 1;
constexpr int kTitleRow = 4;  // the title, its number and the codes' caption
constexpr int kCodesBottom = 8;
constexpr int kDateRow = 8;  // "на" and, two columns on, the date
constexpr int kOnToDate = 2;
constexpr int kCostRow = 12;  // the planned cost's caption over three columns, then the INN
constexpr int kCostToFigures = 3;

// The column of the first cell of `row` that reads `text`; 0 when none does.
int ColumnOf(const sheet::Worksheet& ws, int row, const char* text) {
    const QString wanted = QString::fromUtf8(text);
    const int last = ws.LastCell().column();
    for (int c = 1; c <= last; ++c) {
        if (ws.Cells(row, c).text() == wanted) {
            return c;
        }
    }
    return 0;
}

// Moves the header's block {top, left, bottom, right} left as far as needed for its right
// column to be `limit` at most, and no further than `floor` for its left one.
void PullLeft(sheet::Worksheet ws, int top, int left, int bottom, int right, int limit, int floor) {
    const int shift = std::min(right - limit, left - floor);
    MoveBlockLeft(ws, {top, left, bottom, right}, shift);
}

// The header's right side, written for a page as wide as the whole table, comes within the
// first page across: the code box at its right edge, the director's name above it, the
// title's number and the date and costs left of it, none of them over the cost blocks.
void KeepHeaderOnFirstPage(sheet::Worksheet ws, int lastColumn) {
    const int codesColumn = ColumnOf(ws, kTitleRow, "Коды");
    if (codesColumn == 0) {
        return;
    }
    // The width the codes need: their column's is the table's, not theirs, since the header
    // moved right.
    double codesWidth = ws.Columns(codesColumn).columnWidth();
    for (int r = kTitleRow + 1; r <= kCodesBottom; ++r) {
        const sheet::Range cell = ws.Cells(r, codesColumn);
        codesWidth = std::max(codesWidth,
                              sheet::ColumnWidthForText(cell.text(), cell.style()).value_or(0.0));
    }
    // The codes' column: the last that fits the first page at the width the codes need.
    const int codes = LastColumnOnFirstPage(ws, lastColumn, codesColumn, codesWidth);
    if (codes >= codesColumn) {
        WidenToContent(ws.Range(kTitleRow + 1, codesColumn, kCodesBottom, codesColumn));
        return;
    }
    // The title's merged area ends with the last cost block.
    const int blocksEnd = ws.Cells(kTitleRow, kRowNamesRight + 1).MergeArea().rect().right;
    // The box's labels will stand in the two columns left of its codes; what stands in its rows
    // goes left of it first, as the box empties the columns it leaves. Right of the cost blocks,
    // "на" and the date need three columns and one apart from the box: a first page too narrow
    // for that keeps the header as written, whole, if on more pages.
    const int boxLeft = codes - 2;
    if (boxLeft - kOnToDate - 2 < blocksEnd) {
        return;
    }
    // The director's caption and name a row lower, leaving the institution's name its row;
    // the name runs on into the codes' column.
    if (const int director = ColumnOf(ws, kDirectorRow, "Руководитель учреждения")) {
        const int name = ws.Cells(kDirectorRow, director).MergeArea().rect().right + 1;
        MoveBlock(ws, {kDirectorRow, director, kDirectorRow, name}, kDirectorRow + 1,
                  std::max(codes - 1 - (name - director), blocksEnd + 1));
    }
    if (const int number = ColumnOf(ws, kTitleRow, "№")) {
        PullLeft(ws, kTitleRow, number, kTitleRow, number + 1, boxLeft - 2, blocksEnd + 1);
    }
    // "на" and the date left of the box; the costs' and the INN's rows pass under it.
    if (const int on = ColumnOf(ws, kDateRow, "на")) {
        PullLeft(ws, kDateRow, on, kDateRow, on + kOnToDate, boxLeft - 1, blocksEnd + 1);
    }
    if (const int cost = ColumnOf(ws, kCostRow, "Плановая стоимость, всего")) {
        PullLeft(ws, kCostRow, cost, kCostRow + 1, cost + kCostToFigures, codes, blocksEnd + 1);
    }
    ws.Columns(codes).setColumnWidth(std::max(ws.Columns(codes).columnWidth(), codesWidth));
    MoveBlockLeft(ws, {kTitleRow, codesColumn - 2, kCodesBottom, codesColumn}, codesColumn - codes);
}

}  // namespace

void LayProductsOnPaper(sheet::Worksheet ws, const ProductsTableRows& rows) {
    const int lastColumn = ws.LastCell().column();
    FitPagesAcrossReadably(ws, lastColumn);
    const sheet::PageSetup page = ws.pageSetup();
    const bool strips = page.fitToPages && page.fitWidth > 1;
    if (strips) {
        // The signature block and the header print once, right of the repeated names.
        RepeatRowNamesAcross(ws, kRowNamesRight, rows.signatureTop);
        StackSignatureGroups(ws, rows.signatureTop, kRowNamesRight - 1);
        for (int c = 2; c <= kRowNamesRight; ++c) {
            ws.Range(1, 2, kHeadRows, 2).Insert();
        }
        KeepHeaderOnFirstPage(ws, lastColumn);
        // The dates and the cost show whole in the columns they have moved to.
        WidenColumnsToFigures(ws.Range(1, kRowNamesRight + 1, kHeadRows, ws.LastCell().column()));
    }
    // The signatures on the page of the products' codes and totals.
    if (strips) {
        KeepRowsOnOnePage(ws, rows.codeRow, rows.signatureTop + kStackedSignatureRows - 1);
    } else {
        KeepRowsOnOnePage(ws, rows.codeRow, rows.signatureTop + kSignatureRows - 1);
    }
}
