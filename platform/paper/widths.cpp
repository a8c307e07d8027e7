/*
 * Measures the text of cells and sets column widths to suit it. Texts are measured in pixels and
 * columns set in characters, with PrintedColumns converting between the two. Where a text spans
 * several columns, only the last of them grows, by the steps of StepColumnWidth. A text that
 * cannot be measured gives an empty optional, on which the widening functions stop or pass on
 * rather than guess a width.
 */
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"

namespace paper {

// Returns the first width at which `more` no longer holds, or the last one within the limits: from
// 8 characters with 8.6 needed, it tries 8.25 and 8.5 and returns 8.75. The last width `more` is
// called with is the one returned.
double StepColumnWidth(double width, bool wider, const std::function<bool(double)>& more) {
    constexpr double kStep = 0.25;
    while (more(width)) {
        const double next = wider ? width + kStep : width - kStep;
        if (next > kWidestColumn || next <= 0.0) {
            break;
        }
        width = next;
    }
    return width;
}

// One width in characters for each column from the area's left, 0 where nothing in it counts. The
// list ends at the sheet's last filled column, so it may be shorter than the area is wide.
std::optional<std::vector<double>> ContentWidths(const sheet::Range& area) {
    const sheet::Worksheet ws = area.worksheet();
    const sheet::CellRect rect = area.rect();
    const sheet::Range last = ws.LastCell();
    const int bottom = std::min(rect.bottom, last.row());
    const int right = std::min(rect.right, last.column());
    std::vector<double> widths;
    for (int c = rect.left; c <= right; ++c) {
        double widest = 0.0;
        for (int r = rect.top; r <= bottom; ++r) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect merged = cell.MergeArea().rect();
            // A text merged across columns sets no single column's width; one merged down rows
            // counts once, at its top row.
            if (merged.left != merged.right || merged.top != r) {
                continue;
            }
            const QString text = cell.text();
            const sheet::CellStyle style = cell.style();
            // Wrapped text can take more lines instead of more width, but a number cannot, so
            // numbers count even in wrapping cells.
            if (text.isEmpty() || (style.wrapText && !cell.value().isNumber())) {
                continue;
            }
            const std::optional<double> width = sheet::ColumnWidthForText(text, style);
            if (!width) {
                return std::nullopt;
            }
            widest = std::max(widest, *width);
        }
        widths.push_back(widest);
    }
    return widths;
}

void WidenLastColumnUntil(const sheet::Worksheet& ws, int left, int right, double pixels) {
    const PrintedColumns widths(ws, right);
    const double others = widths.sum(left, right - 1);
    sheet::Range last = ws.Columns(right);
    const bool shown = !last.hidden();
    // The other columns keep their pixels, so the last one alone makes up what is lacking.
    const double width = StepColumnWidth(last.columnWidth(), true, [&](double characters) {
        return pixels > sheet::TextRoom(others + (shown ? widths.of(characters) : 0.0));
    });
    if (width != last.columnWidth()) {
        last.setColumnWidth(width);
    }
}

// Only widens, up to kWidestColumn. All texts are measured before the first column is set, so a
// false answer leaves the sheet unchanged.
bool WidenToContent(sheet::Range area) {
    const std::optional<std::vector<double>> widths = ContentWidths(area);
    if (!widths) {
        return false;
    }
    const sheet::Worksheet ws = area.worksheet();
    const int left = area.rect().left;
    for (std::size_t i = 0; i < widths->size(); ++i) {
        sheet::Range column = ws.Columns(left + static_cast<int>(i));
        if ((*widths)[i] > column.columnWidth()) {
            column.setColumnWidth(std::min((*widths)[i], kWidestColumn));
        }
    }
    return true;
}

void NarrowForSmallerText(const sheet::Range& columns, double chosenPoints, double drawnForPoints) {
    // No size chosen (0), the text keeps the size it had. No narrower than for text at the
    // readable size: a sheet's own captions, which print at that size at least, share the
    // columns.
    if (chosenPoints <= 0.0) {
        return;
    }
    chosenPoints = std::max(chosenPoints, kReadablePoints);
    if (chosenPoints >= drawnForPoints) {
        return;
    }
    const sheet::Worksheet ws = columns.worksheet();
    const sheet::CellRect rect = columns.rect();
    for (int c = rect.left; c <= rect.right; ++c) {
        sheet::Range column = ws.Columns(c);
        // Scales in proportion: a column 16 wide drawn for 12 points becomes 12 wide at 9, if 9 is
        // not below the readable size. A second call would narrow the columns again.
        column.setColumnWidth(column.columnWidth() * chosenPoints / drawnForPoints);
    }
}

// Once wrapped, a heading can break between words, so its columns need room only for the longest
// one.
void WrapHeadingWhole(sheet::Range area) {
    area.setWrapText(true);
    WidenToLongestWord(area);
}

void WidenToLongestWord(const sheet::Range& area) {
    const sheet::CellRect rect = area.rect();
    const sheet::Worksheet ws = area.worksheet();
    const sheet::Range heading = ws.Cells(rect.top, rect.left);
    const std::optional<double> word = sheet::LongestWordPixels(heading.text(), heading.style());
    if (!word) {
        return;  // no font to measure with: the widths stay as laid out
    }
    WidenLastColumnUntil(ws, rect.left, rect.right, *word);
}

// An upright text runs along the row's height, so a long one can need more than the tallest row
// allows. Wrapping sets its lines side by side, which takes width instead.
void FitUprightTextsToTallestRow(const sheet::Worksheet& ws, int row, int left, int right) {
    for (int c = left; c <= right; ++c) {
        const sheet::Range cell = ws.Cells(row, c);
        const sheet::CellRect area = cell.MergeArea().rect();
        const sheet::CellStyle& style = cell.style();
        if (area.top != row || area.bottom != row || area.left != c ||
            std::abs(style.rotation) != 90 || cell.text().isEmpty()) {
            continue;
        }
        // A height that cannot be measured counts as fitting, so such a cell is left alone.
        const auto tooLong = [&] {
            const std::optional<double> need = ws.TextHeight(area);
            return need && *need > sheet::kMaxRowHeight;
        };
        if (!tooLong()) {
            continue;
        }
        if (!style.wrapText) {
            ws.Cells(row, c).setWrapText(true);
        }
        sheet::Range last = ws.Columns(area.right);
        // TextHeight measures the sheet as it stands, so each width has to be written to the
        // column before it is tried.
        const double width = StepColumnWidth(last.columnWidth(), true, [&](double characters) {
            last.setColumnWidth(characters);
            return tooLong();
        });
        last.setColumnWidth(width);
    }
}

// Counts the lines of the top left cell's text over the joint width of the area's columns, as if
// they were merged.
std::optional<int> WrappedLines(const sheet::Range& area) {
    const sheet::CellRect rect = area.rect();
    const sheet::Worksheet ws = area.worksheet();
    const sheet::Range cell = ws.Cells(rect.top, rect.left);
    return sheet::WrappedLineCount(cell.text(), cell.style(),
                                   PrintedColumns(ws, rect.right).sum(rect.left, rect.right));
}

void WidenColumnsToFigures(const sheet::Range& area) {
    const sheet::Worksheet ws = area.worksheet();
    const sheet::CellRect rect = area.rect();
    const sheet::Range lastCell = ws.LastCell();
    const int bottom = std::min(rect.bottom, lastCell.row());
    const int right = std::min(rect.right, lastCell.column());
    // Read once, and again only after a column widens.
    PrintedColumns widths(ws, lastCell.column());
    for (int r = rect.top; r <= bottom; ++r) {
        for (int c = rect.left; c <= right; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect merged = cell.MergeArea().rect();
            // A merged figure is measured once, at its top left cell, against all its columns
            // together.
            if (merged.top != r || merged.left != c || !cell.value().isNumber()) {
                continue;
            }
            const std::optional<double> need = sheet::TextPixels(cell.text(), cell.style());
            if (!need) {
                return;  // no font to measure with: the widths stay as laid out
            }
            if (*need > sheet::TextRoom(widths.sum(merged.left, merged.right))) {
                WidenLastColumnUntil(ws, merged.left, merged.right, *need);
                // Later figures are held against the new widths, so a column grows again only for
                // a figure that still lacks room.
                widths = PrintedColumns(ws, lastCell.column());
            }
        }
    }
}

}  // namespace paper
