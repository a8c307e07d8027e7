/*
 * Gathers label and value pairs from the rows of an area and sets them one under another in shared
 * columns. The finder records where each pair stands without changing the sheet; the mover takes
 * that list, puts each pair on the next row down and merges both parts to common widths. A value
 * too wide for the common right edge is cut back on the way.
 */
#include <algorithm>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"

namespace paper {

void EndAreaBefore(sheet::Worksheet ws, int row, int left, int right, int column) {
    // Cells past the last used column serve as blanks: with `column` 6, `right` 8 and `blank` 11,
    // columns 11 to 13 go over 6 to 8.
    const int blank = ws.LastCell().column() + 1;
    ws.Range(row, blank, row, blank + right - column).CopyTo(ws.Cells(row, column));
    ws.Range(row, left, row, column - 1).Merge();
}

std::vector<LabelledLine> LabelledLinesOf(const sheet::Worksheet& ws, const sheet::CellRect& side) {
    std::vector<LabelledLine> lines;
    const int sheetRight = ws.LastCell().column();
    for (int r = side.top; r <= side.bottom; ++r) {
        int c = side.left;
        while (c <= side.right && ws.Cells(r, c).text().isEmpty()) {
            ++c;
        }
        if (c > side.right) {
            continue;
        }
        const sheet::CellRect label = ws.Cells(r, c).MergeArea().rect();
        // A label reaching the sheet's last column has no cell after it to be its value.
        if (label.right >= sheetRight) {
            continue;
        }
        // The value may be empty or lie beyond `side`.
        lines.push_back({r, label, ws.Cells(r, label.right + 1).MergeArea().rect()});
    }
    return lines;
}

void LineUpLabelledLines(sheet::Worksheet ws, const std::vector<LabelledLine>& lines, int row,
                         int first, int labelColumns, int rightmost) {
    int right = 0;
    for (const LabelledLine& line : lines) {
        right = std::max(right, line.value.right);
    }
    // Taken from where the values stand before any moves, then capped at `rightmost`.
    right = std::min(right, rightmost);
    const int valueLeft = first + labelColumns;
    for (const LabelledLine& line : lines) {
        const double height = ws.Rows(line.row).rowHeight();
        // A value written to be filled in by hand keeps its line to write on.
        const bool underlined =
            ws.Cells(line.value.top, line.value.left).style().border(sheet::CellEdge::Bottom) !=
            sheet::BorderLine::None;
        MoveBlock(ws, line.label, row, first);
        MoveBlock(ws, line.value, row, valueLeft);
        // A value in columns 5 to 9 moved to 3 ends at 7.
        const int movedRight = valueLeft + line.value.right - line.value.left;
        if (movedRight > right) {
            EndAreaBefore(ws, row, valueLeft, movedRight, right + 1);
        }
        sheet::Range label = ws.Range(row, first, row, valueLeft - 1);
        label.Merge();
        WrapHeadingWhole(label);
        sheet::Range value = ws.Range(row, valueLeft, row, right);
        value.Merge();
        if (underlined) {
            sheet::Border underline = value.Borders(sheet::BorderIndex::EdgeBottom);
            underline.setLineStyle(sheet::LineStyle::Continuous);
            underline.setWeight(sheet::BorderWeight::Thin);
        }
        ws.Rows(row).setRowHeight(height);
        ++row;
    }
}

}  // namespace paper
