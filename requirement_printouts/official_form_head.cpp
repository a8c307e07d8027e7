#include "requirement_printouts/official_form_head.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"

namespace {

// As KeepOfficialHeadRightOfRowNames leaves the head, from the first column right of the row
// names (`first`): the approval, "УТВЕРЖДАЮ" over it in row 1 with the title after it; the head's
// signature line three columns on and the name seven columns on, in rows 2 and 3; the side from
// column 18 in rows 5 to 9, the date line its first; the category table 16 columns wide from row
// 7, its captions 5 columns wide, then its blocks: the cost of a day, the eaters, the planned
// and the actual cost, the staff.
constexpr int kApprovalSignatureOffset = 3;
constexpr int kApprovalNameOffset = 7;
constexpr int kApprovalNameColumns = 6;
constexpr int kSideLinesTop = 5;
constexpr int kSideLinesBottom = 9;
constexpr int kSideLinesLeft = 18;
constexpr int kSideLinesRight = 26;
constexpr int kCategoryTop = 7;
constexpr int kCategoryColumns = 16;
constexpr int kCategoryCaptionColumns = 5;
constexpr int kCategoryBlockOffsets[] = {0, 2, 5, 7, 9};

// The title, narrowed to the columns before its number, takes those of "УТВЕРЖДАЮ" over it that
// its word does not need, where its longest word would break in its own.
void WidenTitleOverApproval(sheet::Worksheet ws, int first) {
    const sheet::CellRect approval = ws.Cells(1, first).MergeArea().rect();
    const sheet::CellRect title = ws.Cells(1, approval.right + 1).MergeArea().rect();
    const sheet::Range titleCell = ws.Cells(1, title.left);
    const std::optional<double> word =
        sheet::LongestWordPixels(titleCell.text(), titleCell.style());
    const std::optional<double> approved =
        sheet::TextPixels(ws.Cells(1, first).text(), ws.Cells(1, first).style());
    const paper::PrintedColumns widths(ws, title.right);
    if (!word || !approved || widths.sum(title.left, title.right) >= sheet::CellPixelsFor(*word)) {
        return;
    }
    int titleLeft = first + 1;
    while (titleLeft < title.left &&
           widths.sum(first, titleLeft - 1) < sheet::CellPixelsFor(*approved)) {
        ++titleLeft;
    }
    if (titleLeft >= title.left) {
        return;
    }
    // Copied onto itself, the approval's part past its word is no longer merged with it.
    ws.Range(1, titleLeft, 1, approval.right).CopyTo(ws.Cells(1, titleLeft));
    ws.Range(1, first, 1, titleLeft - 1).Merge();
    titleCell.CopyTo(ws.Cells(1, titleLeft));
    paper::EmptyCells(ws, {1, title.left, 1, title.left});
    sheet::Range wider = ws.Range(1, titleLeft, 1, title.right);
    wider.Merge();
    paper::WrapHeadingWhole(wider);
}

// The head's name and its caption under its signature's line, in two rows inserted under it,
// where they run past the page's column `lastColumn` and fit there. Answers the rows inserted.
int PutNameUnderSignature(sheet::Worksheet ws, int first, int lastColumn) {
    const int signature = first + kApprovalSignatureOffset;
    const sheet::CellRect name{2, first + kApprovalNameOffset, 3,
                               first + kApprovalNameOffset + kApprovalNameColumns - 1};
    if (name.right <= lastColumn || !paper::BlockFitsOnColumns(ws, {name}, signature, lastColumn)) {
        return 0;
    }
    ws.Rows(4, 5).Insert();
    paper::EmptyCells(ws, {4, 1, 5, ws.LastCell().column()});
    paper::MoveBlock(ws, name, 4, signature);
    paper::LayBlockOnColumns(ws, {4, signature, 5, signature + kApprovalNameColumns - 1}, signature,
                             lastColumn);
    return 2;
}

// The columns the side's labels take: as few as show each on one line, the values the rest;
// where that leaves the values less than two columns before `lastColumn`, as few as hold the
// labels' longest words.
int LabelColumns(const sheet::Worksheet& ws, const std::vector<paper::LabelledLine>& lines,
                 int first, int lastColumn) {
    const paper::PrintedColumns columns(ws, lastColumn);
    const auto columnsFor = [&](const auto& pixelsOf) {
        int count = 1;
        for (const paper::LabelledLine& line : lines) {
            const sheet::Range label = ws.Cells(line.label.top, line.label.left);
            const std::optional<double> pixels = pixelsOf(label.text(), label.style());
            while (pixels && first + count < lastColumn &&
                   columns.sum(first, first + count - 1) < sheet::CellPixelsFor(*pixels)) {
                ++count;
            }
        }
        return count;
    };
    const int whole = columnsFor(sheet::TextPixels);
    return first + whole + 1 < lastColumn ? whole : columnsFor(sheet::LongestWordPixels);
}

// The date line and the institution's lines (the side, `inserted` rows down) one a row in rows
// inserted at `row`, over the category table, where one runs past column `lastColumn`. Answers
// the rows inserted; the rows the lines left and took go to `moved`.
int LineUpSideOverTable(sheet::Worksheet ws, int first, int lastColumn, int inserted, int row,
                        std::vector<int>& moved) {
    const std::vector<paper::LabelledLine> lines = paper::LabelledLinesOf(
        ws,
        {kSideLinesTop + inserted, kSideLinesLeft, kSideLinesBottom + inserted, kSideLinesRight});
    const bool runsOver = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return line.value.right > lastColumn;
    });
    const int labelColumns = LabelColumns(ws, lines, first, lastColumn);
    if (!runsOver || lastColumn <= first + labelColumns) {
        return 0;
    }
    const int count = static_cast<int>(lines.size());
    ws.Rows(row, row + count - 1).Insert();
    paper::EmptyCells(ws, {row, 1, row + count - 1, ws.LastCell().column()});
    paper::LineUpLabelledLines(ws, lines, row, first, labelColumns, lastColumn);
    for (const paper::LabelledLine& line : lines) {
        moved.push_back(line.row);
        moved.push_back(row++);
    }
    return count;
}

// The rows `moved` were as tall as the texts they held needed where those stood: they take the
// height their texts need now (kept as they were where no font measures them).
void FitMovedRows(sheet::Worksheet ws, const std::vector<int>& moved) {
    std::vector<double> heights;
    for (const int row : moved) {
        heights.push_back(ws.Rows(row).rowHeight());
        ws.Rows(row).setRowHeight(1);
    }
    if (!moved.empty() && !ws.FitRowsToText()) {
        for (std::size_t k = 0; k < moved.size(); ++k) {
            ws.Rows(moved[k]).setRowHeight(heights[k]);
        }
    }
}

// The category table in rows `top` to `bottom` (its total), the day's total under it: the blocks
// the page to column `lastColumn` does not hold beside the captions stand in tiers under them,
// and the day's total is laid onto the page's columns. Answers the rows inserted.
int StackCategoryBlocks(sheet::Worksheet ws, int first, int top, int bottom, int lastColumn) {
    const int right = first + kCategoryColumns - 1;
    if (right <= lastColumn) {
        return 0;
    }
    // "Всего" spans the captions and the cost of a day, which has no total: it keeps to the
    // captions, so that the tiers under them take it with the categories' names.
    const int blocks = first + kCategoryCaptionColumns;
    const sheet::CellRect total = ws.Cells(bottom, first).MergeArea().rect();
    const bool split = total.left == first && total.right >= blocks;
    if (split) {
        ws.Range(bottom, blocks, bottom, total.right).CopyTo(ws.Cells(bottom, blocks));
        ws.Range(bottom, first, bottom, blocks - 1).Merge();
        ws.Range(bottom, blocks, bottom, total.right).Merge();
    }
    std::vector<int> lefts;
    for (const int offset : kCategoryBlockOffsets) {
        lefts.push_back(blocks + offset);
    }
    // The tiers share the first page with the head; the day's total under them follows them
    // there, or begins the next page where the head leaves it no room.
    const int tiers = paper::StackBlocksUnderNames(ws, {top, first, bottom, right}, lefts,
                                                   kCategoryCaptionColumns, lastColumn, bottom);
    if (tiers == 0) {
        if (split) {
            ws.Range(total.top, total.left, total.bottom, total.right).Merge();
        }
        return 0;
    }
    const int day = bottom + 1 + tiers;
    paper::LayBlockOnColumns(ws, {day, first, day, right}, first, lastColumn);
    return tiers;
}

}  // namespace

int KeepOfficialHeadWithinFirstPage(sheet::Worksheet ws, int categoryBottom, int added,
                                    int lastColumn) {
    const auto labels = ws.pageSetup().repeatColumns;
    if (!labels) {
        return 0;
    }
    const int first = labels->right + 1;
    WidenTitleOverApproval(ws, first);
    std::vector<int> moved;
    int inserted = PutNameUnderSignature(ws, first, lastColumn);
    if (inserted > 0) {
        moved = {2, 3, 4, 5};
    }
    inserted += LineUpSideOverTable(ws, first, lastColumn, inserted,
                                    kCategoryTop + added + inserted, moved);
    FitMovedRows(ws, moved);
    return inserted + StackCategoryBlocks(ws, first, kCategoryTop + added + inserted,
                                          categoryBottom + added + inserted, lastColumn);
}
