#include <algorithm>
#include <optional>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace paper {

namespace {

// Whether the captions' areas of `table` that its blocks, pulled from `firstBlock` `shift`
// columns left, would end before still show their longest words in the columns left them.
bool CaptionsKeepTheirWords(const sheet::Worksheet& ws, const sheet::CellRect& table,
                            int firstBlock, int shift) {
    const int landing = firstBlock - shift;
    const PrintedColumns widths(ws, firstBlock);
    for (int r = table.top; r <= table.bottom; ++r) {
        const sheet::CellRect area = ws.Cells(r, landing).MergeArea().rect();
        if (area.left >= landing || area.top != r) {
            continue;
        }
        const sheet::Range caption = ws.Cells(area.top, area.left);
        if (caption.text().isEmpty()) {
            continue;
        }
        const std::optional<double> word =
            sheet::LongestWordPixels(caption.text(), caption.style());
        if (!word || widths.sum(area.left, landing - 1) < sheet::CellPixelsFor(*word)) {
            return false;
        }
    }
    return true;
}

// Whether row `row` holds no value or formula in columns `left` to `right`.
bool RowHoldsNothing(const sheet::Worksheet& ws, int row, int left, int right) {
    for (int c = left; c <= right; ++c) {
        if (HoldsSomething(ws.Cells(row, c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PullBlocksOverCaptions(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                            int shift) {
    const sheet::CellRect blocks{table.top, firstBlock, table.bottom, table.right};
    if (shift < 1 || firstBlock - shift <= table.left || !MoveBlockLeft(ws, blocks, shift)) {
        return false;
    }
    ws.FollowMovedCells({{blocks, 0, -shift}});
    return true;
}

int WrapBlocksIntoTiers(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                        int blockWidth, int lastColumn, int keepWith, double chosenPoints) {
    if (table.right <= lastColumn || blockWidth < 1) {
        return 0;
    }
    const int perTier = (lastColumn - firstBlock + 1) / blockWidth;
    const int blocks = (table.right - firstBlock + 1) / blockWidth;
    if (perTier < 1) {
        return 0;
    }
    const int tiers = (blocks + perTier - 1) / perTier;
    const int rows = table.bottom - table.top + 1;
    const int added = (tiers - 1) * rows;
    // The head with its tiers and the rows to `keepWith` must still share the first page.
    const PagesDown down(ws);
    const double height = down.height(1, keepWith) +
                          (tiers - 1) * down.height(table.top, std::min(table.bottom, keepWith));
    // A sheet at its own scale may print as much smaller as holds them, while the text of the
    // size the user chose still reads.
    int shrinkTo = 0;
    if (height > down.pageHeight) {
        const int holding = down.percentHolding(height, kRowsSlack);
        if (chosenPoints <= 0.0 || down.page.fitToPages || holding >= down.page.scale ||
            holding < PercentPrintingReadably(chosenPoints)) {
            return 0;
        }
        shrinkTo = holding;
    }
    ws.Rows(table.bottom + 1, table.bottom + added).Insert();
    // The rows inserted take the look of the row above: the tiers start from empty, plain cells.
    EmptyCells(ws, {table.bottom + 1, table.left, table.bottom + added, table.right});
    std::vector<sheet::CellMove> moved;
    for (int tier = 1; tier < tiers; ++tier) {
        const int top = table.top + tier * rows;
        for (int r = 0; r < rows; ++r) {
            ws.Rows(top + r).setRowHeight(ws.Rows(table.top + r).rowHeight());
        }
        ws.Range(table.top, table.left, table.bottom, firstBlock - 1)
            .CopyTo(ws.Cells(top, table.left));
        for (int k = tier * perTier; k < std::min(blocks, (tier + 1) * perTier); ++k) {
            const int left = firstBlock + k * blockWidth;
            const sheet::CellRect block{table.top, left, table.bottom, left + blockWidth - 1};
            const int column = firstBlock + (k - tier * perTier) * blockWidth;
            MoveBlock(ws, block, top, column);
            moved.push_back({block, top - table.top, column - left});
        }
    }
    ws.FollowMovedCells(moved);
    if (shrinkTo > 0) {
        sheet::PageSetup page = ws.pageSetup();
        page.scale = shrinkTo;
        ws.setPageSetup(page);
        // The sheet's smaller text, its header and its footer still read at the new scale.
        const int printedTo = ws.LastCell().column();
        RaiseTextBelowReadable(ws, printedTo, chosenPoints);
        RaiseHeaderFooterBelowReadable(ws, printedTo);
    }
    return added;
}

int StackBlocksUnderNames(sheet::Worksheet ws, const sheet::CellRect& table,
                          const std::vector<int>& blockLefts, int nameColumns, int lastColumn,
                          int keepWith) {
    // The tiers take the table's rows to its last that holds something, not the empty ones ruled
    // under it.
    int bottom = table.bottom;
    while (bottom > table.top && RowHoldsNothing(ws, bottom, table.left, table.right)) {
        --bottom;
    }
    const int rows = bottom - table.top + 1;
    const int blocks = static_cast<int>(blockLefts.size());
    const int namesRight = table.left + nameColumns - 1;
    if (blocks < 1 || nameColumns < 1 || namesRight >= blockLefts.front() ||
        !std::is_sorted(blockLefts.begin(), blockLefts.end()) || blockLefts.back() > table.right) {
        return 0;
    }
    const sheet::CellRect names{table.top, table.left, bottom, namesRight};
    // Blocks `k` to `k` + `count` - 1, each ending where the next begins, the last with the table.
    const auto blocksFrom = [&](int k, int count) {
        const int end = k + count;
        const int right = end < blocks ? blockLefts[std::size_t(end)] - 1 : table.right;
        return sheet::CellRect{table.top, blockLefts[std::size_t(k)], bottom, right};
    };
    // The captions keep as many blocks beside them as the page's columns hold.
    int beside = -1;
    for (int m = blocks - 1; m >= 0 && beside < 0; --m) {
        if (BlockFitsOnColumns(ws,
                               {{table.top, table.left, bottom, blockLefts[std::size_t(m)] - 1}},
                               table.left, lastColumn)) {
            beside = m;
        }
    }
    if (beside < 0) {
        return 0;
    }
    // The others as many to a tier as every tier's columns hold beside the names.
    const int rest = blocks - beside;
    const auto tiersFit = [&](int per) {
        for (int k = beside; k < blocks; k += per) {
            if (!BlockFitsOnColumns(ws, {names, blocksFrom(k, std::min(per, blocks - k))},
                                    table.left, lastColumn)) {
                return false;
            }
        }
        return true;
    };
    int perTier = rest;
    while (perTier > 0 && !tiersFit(perTier)) {
        --perTier;
    }
    if (perTier == 0) {
        return 0;
    }
    const int tiers = (rest + perTier - 1) / perTier;
    const int added = tiers * rows;
    // The head with its tiers and the rows to `keepWith` must still share the first page.
    const PagesDown down(ws);
    if (down.height(1, keepWith) + tiers * down.height(table.top, bottom) > down.pageHeight) {
        return 0;
    }
    ws.Rows(bottom + 1, bottom + added).Insert();
    // The rows inserted take the look of the row above: the tiers start from empty, plain cells.
    EmptyCells(ws, {bottom + 1, table.left, bottom + added, table.right});
    std::vector<sheet::CellMove> moved;
    std::vector<sheet::CellRect> laid{
        {table.top, table.left, bottom, blockLefts[std::size_t(beside)] - 1}};
    for (int tier = 1; tier <= tiers; ++tier) {
        const int top = table.top + tier * rows;
        for (int r = 0; r < rows; ++r) {
            ws.Rows(top + r).setRowHeight(ws.Rows(table.top + r).rowHeight());
        }
        ws.Range(names.top, names.left, names.bottom, names.right)
            .CopyTo(ws.Cells(top, names.left));
        const int k = beside + (tier - 1) * perTier;
        const sheet::CellRect block = blocksFrom(k, std::min(perTier, blocks - k));
        MoveBlock(ws, block, top, namesRight + 1);
        moved.push_back({block, top - table.top, namesRight + 1 - block.left});
        laid.push_back({top, table.left, top + rows - 1, namesRight + block.columnCount()});
    }
    ws.FollowMovedCells(moved);
    // Each tier onto the page's columns, as tried above.
    for (const sheet::CellRect& tier : laid) {
        LayBlockOnColumns(ws, tier, table.left, lastColumn);
    }
    return added;
}

int StackBlocksUnderNames(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                          int blockWidth, int nameColumns, int lastColumn, int keepWith) {
    std::vector<int> lefts;
    for (int left = firstBlock; blockWidth > 0 && left + blockWidth - 1 <= table.right;
         left += blockWidth) {
        lefts.push_back(left);
    }
    return StackBlocksUnderNames(ws, table, lefts, nameColumns, lastColumn, keepWith);
}

int WrapBlocksIntoTiersOverCaptions(sheet::Worksheet ws, const sheet::CellRect& table,
                                    int firstBlock, int blockWidth, int lastColumn, int keepWith,
                                    int nameColumns) {
    sheet::CellRect blocks = table;
    int added = WrapBlocksIntoTiers(ws, blocks, firstBlock, blockWidth, lastColumn, keepWith);
    while (added == 0 && blocks.right > lastColumn && blockWidth > 0) {
        // The column the blocks would start from for one more of them to end by `lastColumn`.
        const int perTier = std::max(0, (lastColumn - firstBlock + 1) / blockWidth);
        const int shift = firstBlock - (lastColumn + 1 - (perTier + 1) * blockWidth);
        if (!CaptionsKeepTheirWords(ws, blocks, firstBlock, shift) ||
            !PullBlocksOverCaptions(ws, blocks, firstBlock, shift)) {
            break;
        }
        firstBlock -= shift;
        blocks.right -= shift;
        added = WrapBlocksIntoTiers(ws, blocks, firstBlock, blockWidth, lastColumn, keepWith);
    }
    if (added == 0 && blocks.right > lastColumn) {
        added = StackBlocksUnderNames(ws, blocks, firstBlock, blockWidth, nameColumns, lastColumn,
                                      keepWith);
    }
    return added;
}

}  // namespace paper
