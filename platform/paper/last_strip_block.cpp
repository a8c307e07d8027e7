#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/block_texts.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace paper {

namespace {

// Whether column `c` holds something outside the rows `top` to `bottom`: a column past the
// table may narrow only where nothing else stands in it.
bool ColumnHoldsSomethingElse(const sheet::Worksheet& ws, int c, int top, int bottom) {
    const int lastRow = ws.LastCell().row();
    for (int r = 1; r <= lastRow; ++r) {
        if ((r < top || r > bottom) && HoldsSomething(ws.Cells(r, c))) {
            return true;
        }
    }
    return false;
}

// The widest a column may be, in characters, to take no more than `pixels` across as `widths`
// reckons them.
double WidthWithin(const PrintedColumns& widths, double pixels, double widest) {
    return StepColumnWidth(widest, false,
                           [&](double characters) { return widths.of(characters) > pixels; });
}

// The fewest characters a column is wide to take `pixels` across as `widths` reckons them.
double WidthFor(const PrintedColumns& widths, double pixels) {
    return StepColumnWidth(0.0, true,
                           [&](double characters) { return widths.of(characters) < pixels; });
}

// The pixels each column from `firstFree` on needs, where `block` is moved `shift` columns right
// and `widths` has the columns, for its texts to show whole (as TextsShowWhole measures them): a
// text's need less its columns before `firstFree`, shared alike by its columns from there.
// Nothing without a font to measure.
std::optional<std::vector<double>> FreeColumnNeeds(const sheet::Worksheet& ws,
                                                   const sheet::CellRect& block, int shift,
                                                   const PrintedColumns& widths, int firstFree) {
    std::vector<double> needs(std::size_t(block.right + shift - firstFree + 1), 0.0);
    const bool measured = EachBlockText(ws, block, [&](int, int left, int right, double text) {
        const int first = left + shift;
        const int last = right + shift;
        if (last < firstFree) {
            return;
        }
        const double need = sheet::CellPixelsFor(text) - widths.sum(first, firstFree - 1);
        const int from = std::max(first, firstFree);
        const double share = need / double(last - from + 1);
        for (int c = from; c <= last; ++c) {
            double& column = needs[std::size_t(c - firstFree)];
            column = std::max(column, share);
        }
    });
    if (!measured) {
        return std::nullopt;
    }
    return needs;
}

// Moves `block` to start at column `start`, the first of the last strip: within the table's
// columns (to `lastColumn`) as the strip holds them; past them where the strip holds it in `room`
// pixels as the office program prints them, the columns it takes there (empty but for it)
// narrowed as far as its texts let them.
// True when it moved.
bool MoveBlockIntoStrip(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                        int start, double room, bool byNeeds) {
    const int shift = start - block.left;
    const sheet::CellRect target = block.translated(0, shift);
    for (int r = target.top; r <= target.bottom; ++r) {
        for (int c = target.left; c <= target.right; ++c) {
            const bool inBlock = c >= block.left && c <= block.right;
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            if (!inBlock && area.top == r && area.left == c && HoldsSomething(cell)) {
                return false;
            }
        }
    }
    const int firstFree = std::max(lastColumn + 1, target.left);
    if (firstFree > target.right) {
        // Within the table's columns: the strip holds them as laid.
        return MoveBlock(ws, block, block.top, start);
    }
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, target.right);
    // Texts show whole at the stored widths, which spreadsheet programs draw narrowest.
    PrintedColumns narrowest(ws, target.right);
    // Each free column's share of the room: alike, or what its texts need and the rest alike.
    // `least`: the free columns at the widths their texts need (none but by their needs).
    PrintedColumns least = widths;
    std::vector<double> leastWidths(std::size_t(target.right - firstFree + 1), 0.0);
    if (byNeeds) {
        const std::optional<std::vector<double>> needs =
            FreeColumnNeeds(ws, block, shift, narrowest, firstFree);
        if (!needs) {
            return false;
        }
        for (std::size_t k = 0; k < leastWidths.size(); ++k) {
            leastWidths[k] = WidthFor(narrowest, (*needs)[k]);
        }
    }
    for (int c = firstFree; c <= target.right; ++c) {
        least.setWidth(c, leastWidths[std::size_t(c - firstFree)]);
    }
    const double spare =
        (room - least.sum(start, target.right)) / double(target.right - firstFree + 1);
    if (spare <= 0.0) {
        return false;
    }
    PrintedColumns printed = widths;
    std::vector<std::pair<int, double>> narrowed;
    for (int c = firstFree; c <= target.right; ++c) {
        const double each = least.at(c) + spare;
        const double stored = ws.Columns(c).columnWidth();
        const double leastWidth = leastWidths[std::size_t(c - firstFree)];
        if (widths.at(c) <= each && stored >= leastWidth) {
            continue;
        }
        if (ColumnHoldsSomethingElse(ws, c, block.top, block.bottom)) {
            return false;
        }
        // Never under what its texts need (a narrow column widens to it): narrowing steps from
        // the stored width.
        const double width =
            std::max(widths.at(c) <= each ? stored : WidthWithin(widths, each, stored), leastWidth);
        narrowed.emplace_back(c, width);
        printed.setWidth(c, width);
        narrowest.setWidth(c, width);
    }
    if (printed.sum(start, target.right) > room ||
        !TextsShowWhole(ws, block, shift, narrowest).value_or(false)) {
        return false;
    }
    for (const auto& [column, width] : narrowed) {
        ws.Columns(column).setColumnWidth(width);
    }
    return start == block.left || MoveBlock(ws, block, block.top, start);
}

// Lays `block` onto the last strip's own columns, from its first `start` (LayBlockOnColumns):
// the last of them may widen as far as the strip then fits the page at the least scale the
// sheet may shrink to (its own small text raised where the user's sizes `chosenPoints` let it
// shrink further), and the sheet prints at the scale its widest strip fits at, no larger than
// it did.
bool LayBlockUnderLastStrip(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                            int start, double chosenPoints) {
    sheet::PageSetup page = ws.pageSetup();
    const double scale = PrintScale(ws, page, lastColumn);
    const int readable =
        PercentShrinkingReadably(scale, SmallestTextPoints(ws, lastColumn), chosenPoints);
    const int least =
        chosenPoints > 0.0 ? std::min(readable, PercentPrintingReadably(chosenPoints)) : readable;
    const PrintedColumns office = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    const double used = office.sum(start, lastColumn);
    const double spare = StripRoom(page, least / 100.0) - office.repeated(page) - used;
    // The texts are measured in the stored widths, a few per cent narrower than printed.
    const double stored = PrintedColumns(ws, lastColumn).sum(start, lastColumn);
    if (used <= 0.0 ||
        !LayBlockOnColumns(ws, block, start, lastColumn, std::max(0.0, spare) * stored / used)) {
        return false;
    }
    const int fits = PercentFittingStrip(
        page, WidestWrittenStrip(PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn), page));
    if (fits < page.scale) {
        page.scale = fits;
        ws.setPageSetup(page);
        if (fits < readable) {
            RaiseTextBelowReadable(ws, lastColumn, chosenPoints);
        }
        RaiseHeaderFooterBelowReadable(ws, lastColumn);
    }
    return true;
}

}  // namespace

bool WidenBlockToTexts(sheet::Worksheet ws, const sheet::CellRect& block) {
    // Each text's room is found before any widens: a widened column is read again by the next.
    std::vector<std::tuple<int, int, double>> needs;
    if (!EachBlockText(ws, block, [&](int, int left, int right, double need) {
            needs.emplace_back(left, right, need);
        })) {
        return false;
    }
    for (const auto& [left, right, need] : needs) {
        WidenLastColumnUntil(ws, left, right, need);
    }
    return true;
}

bool NarrowBlockPastTable(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                          double pixels) {
    if (PrintedColumns::AsTheOfficeProgramPrints(ws, block.right).sum(block.left, block.right) <=
        pixels) {
        return true;
    }
    return MoveBlockIntoStrip(ws, lastColumn, block, block.left, pixels, true);
}

bool EndWithBlockOnLastStrip(sheet::Worksheet ws, int lastColumn, int headingRow,
                             const sheet::CellRect& block, double chosenPoints) {
    if (PrintsOnePageAcross(ws, lastColumn)) {
        return true;
    }
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty()) {
        return MoveBlockToLastStrip(ws, lastColumn, block);
    }
    // The block's columns are chosen for it: the strip holds them as the office program prints
    // them.
    const double room = StripRoom(page, PrintScale(ws, page, lastColumn)) -
                        PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn).repeated(page);
    const int start = FirstColumnOfLastStrip(ws, lastColumn);
    if (start <= block.left) {
        return true;
    }
    if (MoveBlockIntoStrip(ws, lastColumn, block, start, room, false) ||
        MoveBlockIntoStrip(ws, lastColumn, block, start, room, true)) {
        return true;
    }
    // The last strip too full for the block: its last headings from a group on start a strip
    // of their own, as many as leave the block room beside them.
    const sheet::PageSetup before = page;
    for (int c = start + 1; c <= lastColumn; ++c) {
        const sheet::CellRect group = ws.Cells(headingRow, c).MergeArea().rect();
        if (group.left != c) {
            continue;
        }
        page.columnBreaks = before.columnBreaks;
        page.columnBreaks.push_back(c);
        std::sort(page.columnBreaks.begin(), page.columnBreaks.end());
        ws.setPageSetup(page);
        if (MoveBlockIntoStrip(ws, lastColumn, block, c, room, false) ||
            MoveBlockIntoStrip(ws, lastColumn, block, c, room, true)) {
            return true;
        }
    }
    ws.setPageSetup(before);
    // Columns a large font widened leave no room beside the table: the block goes under it,
    // onto the strip's own columns.
    return LayBlockUnderLastStrip(ws, lastColumn, block, start, chosenPoints);
}

}  // namespace paper
