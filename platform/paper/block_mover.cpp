#include "platform/paper/block_mover.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/paper/block_texts.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/workbook.h"

namespace paper {

void RepeatRowNamesAcross(sheet::Worksheet ws, int labelRight, int signatureTop) {
    constexpr int kSignatureLeft = 2;
    constexpr int kSignatureRows = 10;
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, labelRight};
    ws.setPageSetup(page);
    for (int c = kSignatureLeft; c <= labelRight; ++c) {
        ws.Range(signatureTop, kSignatureLeft, signatureTop + kSignatureRows - 1, kSignatureLeft)
            .Insert();
    }
}

void SplitCaptionsAtColumnBreaks(sheet::Worksheet ws, int top, int bottom) {
    const std::vector<int> breaks = ws.pageSetup().columnBreaks;
    const int lastColumn = ws.LastCell().column();
    for (int r = top; r <= bottom; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::CellRect area = ws.Cells(r, c).MergeArea().rect();
            if (area.top != r || area.left != c) {
                continue;
            }
            std::vector<int> lefts{area.left};
            for (const int column : breaks) {
                if (column > area.left && column <= area.right) {
                    lefts.push_back(column);
                }
            }
            std::sort(lefts.begin(), lefts.end());
            c = area.right;
            if (lefts.size() == 1) {
                continue;
            }
            // Copied onto itself, the part past the first break is no longer merged with the rest.
            ws.Range(area.top, lefts[1], area.bottom, area.right)
                .CopyTo(ws.Cells(area.top, lefts[1]));
            for (std::size_t k = 0; k < lefts.size(); ++k) {
                const int right = k + 1 < lefts.size() ? lefts[k + 1] - 1 : area.right;
                if (k > 0) {
                    ws.Cells(area.top, area.left).CopyTo(ws.Cells(area.top, lefts[k]));
                }
                ws.Range(area.top, lefts[k], area.bottom, right).Merge();
            }
        }
    }
}

namespace {

// Whether the merged `area` names rows: it shows a text, not a figure, which is never written
// twice.
bool ShowsALabel(const sheet::Worksheet& ws, const sheet::CellRect& area) {
    const sheet::Range label = ws.Cells(area.top, area.left);
    return !label.text().isEmpty() && !label.value().isNumber();
}

// The labels merged over several rows in columns `left` to `right`, rows `first` to `last`
// (ShowsALabel): each area once, column by column, top to bottom.
std::vector<sheet::CellRect> RowLabels(const sheet::Worksheet& ws, int first, int last, int left,
                                       int right) {
    std::vector<sheet::CellRect> labels;
    for (int c = left; c <= right; ++c) {
        for (int r = first; r <= last; ++r) {
            const sheet::CellRect area = ws.Cells(r, c).MergeArea().rect();
            if (area.top != r || area.left != c || area.bottom == area.top || area.bottom > last) {
                continue;
            }
            r = area.bottom;
            if (ShowsALabel(ws, area)) {
                labels.push_back(area);
            }
        }
    }
    return labels;
}

// The parts of the label `area` on the pages those `starts` begin, from the first row of each, and
// whether each holds the label's text whole: none where no page begins among its rows or no
// font measures the text.
struct LabelParts {
    std::vector<int> tops;
    std::vector<bool> holds;
    int bottom(std::size_t k, const sheet::CellRect& area) const {
        return k + 1 < tops.size() ? tops[k + 1] - 1 : area.bottom;
    }
    bool anyHolds() const { return std::find(holds.begin(), holds.end(), true) != holds.end(); }
};

LabelParts PartsOnPages(const sheet::Worksheet& ws, const PagesDown& down,
                        const std::vector<int>& starts, const sheet::CellRect& area) {
    LabelParts parts;
    for (const int s : starts) {
        if (s > area.top && s <= area.bottom) {
            parts.tops.push_back(s);
        }
    }
    const std::optional<double> need = parts.tops.empty() ? std::nullopt : ws.TextHeight(area);
    if (!need) {
        return {};
    }
    parts.tops.insert(parts.tops.begin(), area.top);
    for (std::size_t k = 0; k < parts.tops.size(); ++k) {
        parts.holds.push_back(down.height(parts.tops[k], parts.bottom(k, area)) / down.scale >=
                              *need - 0.01);
    }
    return parts;
}

// Where no part of the label `area` holds its text, grows the last row of the first part whose
// page has room for what it lacks, so that it holds the text there; the pages begin where they
// did, as the rows on that page still fit it. False where no page has the room.
bool GrowAPartToHoldItsLabel(sheet::Worksheet ws, const PagesDown& down,
                             const std::vector<int>& starts, const sheet::CellRect& area,
                             LabelParts& parts) {
    const std::optional<double> need = ws.TextHeight(area);
    if (!need) {
        return false;
    }
    for (std::size_t k = 0; k < parts.tops.size(); ++k) {
        const int top = parts.tops[k];
        const int bottom = parts.bottom(k, area);
        const auto onPage = std::upper_bound(starts.begin(), starts.end(), top);
        if (onPage == starts.begin()) {
            continue;  // above the rows printed
        }
        const int pageStart = *std::prev(onPage);
        const auto next = std::upper_bound(starts.begin(), starts.end(), bottom);
        const int pageEnd = next == starts.end() ? down.bottom() : *next - 1;
        const double used = down.underHeading(pageStart, pageEnd);
        // Row heights go by whole pixels, as the office program lays them.
        const double lacking = *need - down.height(top, bottom) / down.scale;
        const double height =
            std::ceil((ws.Rows(bottom).rowHeight() + lacking) / kPointsPerPixel) * kPointsPerPixel;
        if (used + (height - ws.Rows(bottom).rowHeight()) * down.scale <= down.pageHeight) {
            ws.Rows(bottom).setRowHeight(height);
            parts.holds[k] = true;
            return true;
        }
    }
    return false;
}

}  // namespace

void KeepRowLabelsWhole(sheet::Worksheet ws, int withFirst, int first, int last, int left,
                        int right) {
    // Down the pages, each label as the pages then begin: one kept on a page moves the pages
    // after it.
    std::vector<sheet::CellRect> labels = RowLabels(ws, first, last, left, right);
    std::sort(labels.begin(), labels.end(),
              [](const sheet::CellRect& a, const sheet::CellRect& b) { return a.top < b.top; });
    std::unique_ptr<PagesDown> down;
    std::vector<int> starts;
    for (const sheet::CellRect& area : labels) {
        if (!down) {
            down = std::make_unique<PagesDown>(ws);
            starts = down->pageStarts(last);
        }
        const LabelParts parts = PartsOnPages(ws, *down, starts, area);
        if (!parts.tops.empty() && !parts.anyHolds()) {
            KeepRowsOnOnePage(ws, area.top == first ? withFirst : area.top, area.bottom);
            down.reset();
        }
    }
}

void SplitRowLabelsAtPageStarts(sheet::Worksheet ws, int first, int last, int left, int right) {
    auto down = std::make_unique<PagesDown>(ws);
    // To the sheet's last row: a part's page may hold rows past the labels.
    const std::vector<int> starts = down->pageStarts(down->bottom());
    // The labels are found first and split after: splitting re-merges the cells being walked.
    std::vector<std::pair<sheet::CellRect, LabelParts>> cut;
    for (const sheet::CellRect& area : RowLabels(ws, first, last, left, right)) {
        LabelParts parts = PartsOnPages(ws, *down, starts, area);
        // A label no part holds whole grows a part only where its page has room, rather than
        // move the pages; else it stays as it was.
        if (!parts.tops.empty() && !parts.anyHolds() &&
            GrowAPartToHoldItsLabel(ws, *down, starts, area, parts)) {
            down = std::make_unique<PagesDown>(ws);
        }
        if (parts.anyHolds()) {
            cut.emplace_back(area, std::move(parts));
        }
    }
    for (const auto& [area, parts] : cut) {
        // Copied onto itself, the part past the first page start is no longer merged with the
        // rest; each part then takes the label's look and text, and keeps the text where it
        // reads whole.
        ws.Range(parts.tops[1], area.left, area.bottom, area.right)
            .CopyTo(ws.Cells(parts.tops[1], area.left));
        for (std::size_t k = 1; k < parts.tops.size(); ++k) {
            ws.Range(area.top, area.left, area.top, area.right)
                .CopyTo(ws.Cells(parts.tops[k], area.left));
        }
        for (std::size_t k = 0; k < parts.tops.size(); ++k) {
            ws.Range(parts.tops[k], area.left, parts.bottom(k, area), area.right).Merge();
            if (!parts.holds[k]) {
                ws.Cells(parts.tops[k], area.left).ClearContents();
            }
        }
    }
}

void KeepRowsOnOnePageFromFirstFitting(sheet::Worksheet ws, const std::vector<int>& starts,
                                       int last, int left, int right) {
    for (const int start : starts) {
        int top = start;
        for (int c = left; c <= right; ++c) {
            const sheet::CellRect area = ws.Cells(start, c).MergeArea().rect();
            if (area.top < top && ShowsALabel(ws, area)) {
                top = area.top;
            }
        }
        for (const int first : {top, start}) {
            if (RowsFitOnOnePage(ws, first, last)) {
                KeepRowsOnOnePage(ws, first, last);
                return;
            }
        }
    }
    if (!starts.empty()) {
        KeepRowsOnOnePage(ws, starts.back(), last);
    }
}

namespace {

// Whether a cell of `target` outside `block` shows a value or a formula: the first cell of a
// merged area shows the area's, its others none.
bool LandsOnSomething(const sheet::Worksheet& ws, const sheet::CellRect& block,
                      const sheet::CellRect& target) {
    for (int r = target.top; r <= target.bottom; ++r) {
        for (int c = target.left; c <= target.right; ++c) {
            const bool inBlock =
                r >= block.top && r <= block.bottom && c >= block.left && c <= block.right;
            if (inBlock) {
                continue;
            }
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            if (area.top == r && area.left == c && HoldsSomething(cell)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The columns past the sheet's last one are empty and plain.
void EmptyCells(sheet::Worksheet ws, const sheet::CellRect& area) {
    const int blank = std::max(ws.LastCell().column(), area.right) + 1;
    ws.Range(area.top, blank, area.bottom, blank + area.right - area.left)
        .CopyTo(ws.Cells(area.top, area.left));
}

bool MoveBlockLeft(sheet::Worksheet ws, const sheet::CellRect& block, int shift) {
    if (shift <= 0) {
        return shift == 0;
    }
    const int landing = block.left - shift;
    if (landing < 1 || LandsOnSomething(ws, block, block.translated(0, -shift))) {
        return false;
    }
    // The merged areas that cross into the landing place from its left, to be cut before it.
    std::vector<sheet::CellRect> crossing;
    for (int r = block.top; r <= block.bottom; ++r) {
        const sheet::CellRect area = ws.Cells(r, landing).MergeArea().rect();
        if (area.left < landing && area.top == r) {
            crossing.push_back(area);
        }
    }
    ws.Range(block.top, block.left, block.bottom, block.right).CopyTo(ws.Cells(block.top, landing));
    const int landingRight = block.right - shift;
    EmptyCells(ws, {block.top, std::max(block.left, landingRight + 1), block.bottom, block.right});
    for (const sheet::CellRect& area : crossing) {
        // What the area ran on past the block's new place, where a wide move leaves a gap; the
        // gap's other cells keep what they hold.
        if (area.right > landingRight) {
            EmptyCells(ws, {area.top, landingRight + 1, area.bottom,
                            std::min(area.right, block.left - 1)});
        }
        ws.Range(area.top, area.left, area.bottom, landing - 1).Merge();
    }
    return true;
}

bool MoveBlock(sheet::Worksheet ws, const sheet::CellRect& block, int row, int column) {
    const sheet::CellRect target = block.translated(row - block.top, column - block.left);
    if (target.top < 1 || target.left < 1) {
        return false;
    }
    ws.Range(block.top, block.left, block.bottom, block.right).CopyTo(ws.Cells(row, column));
    for (int r = block.top; r <= block.bottom; ++r) {
        if (r < target.top || r > target.bottom) {
            EmptyCells(ws, {r, block.left, r, block.right});
            continue;
        }
        if (block.left < target.left) {
            EmptyCells(ws, {r, block.left, r, std::min(block.right, target.left - 1)});
        }
        if (block.right > target.right) {
            EmptyCells(ws, {r, std::max(block.left, target.right + 1), r, block.right});
        }
    }
    return true;
}

int MoveHeadTableBelowItsSide(sheet::Worksheet ws, const sheet::CellRect& table, int headBottom,
                              int column) {
    // The last row with a text or a merged area (a line to sign on) right of the table.
    const int lastColumn = ws.LastCell().column();
    int sideBottom = table.top - 1;
    for (int r = table.top; r <= headBottom; ++r) {
        for (int c = table.right + 1; c <= lastColumn && sideBottom < r; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            if (!cell.text().isEmpty() || cell.MergeArea().rect() != sheet::CellRect::Cell(r, c)) {
                sideBottom = r;
            }
        }
    }
    const int added = sideBottom - table.top + 1;
    if (added > 0) {
        ws.Rows(table.top, sideBottom).Insert();
        MoveBlock(ws, {table.top + added, table.right + 1, sideBottom + added, lastColumn},
                  table.top, table.right + 1);
        for (int r = table.top; r <= sideBottom; ++r) {
            ws.Rows(r).setRowHeight(ws.Rows(r + added).rowHeight());
        }
    }
    for (int c = table.left; c < column; ++c) {
        ws.Range(table.top + added, table.left, table.bottom + added, table.left).Insert();
    }
    // Its columns there may be narrower: its wrapped headings still break between words.
    const int shift = column - table.left;
    for (int r = table.top + added; r <= table.bottom + added; ++r) {
        for (int c = table.left + shift; c <= table.right + shift; ++c) {
            const sheet::Range area = ws.Cells(r, c).MergeArea();
            if (area.rect().top == r && area.rect().left == c && area.style().wrapText &&
                !area.text().isEmpty()) {
                WrapHeadingWhole(area);
            }
        }
    }
    return added;
}

bool MoveBlockToLastStrip(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                          bool textsShowWhole) {
    if (PrintsOnePageAcross(ws, lastColumn)) {
        return true;
    }
    const sheet::PageSetup page = ws.pageSetup();
    const int start = FirstColumnOfLastStrip(ws, lastColumn);
    if (start <= block.left) {
        return true;
    }
    const int right = start + block.right - block.left;
    // A sheet fitted to pages would shrink for columns added past its own.
    if (page.fitToPages && right > lastColumn) {
        return false;
    }
    // The strip holds the block as the office program prints its columns.
    const PrintedColumns widths =
        PrintedColumns::AsTheOfficeProgramPrints(ws, std::max(lastColumn, right));
    const double room = StripRoom(page, PrintScale(ws, page, lastColumn)) - widths.repeated(page);
    if (widths.sum(start, std::max(right, lastColumn)) > room) {
        return false;
    }
    // Texts are measured in the stored widths, which spreadsheet programs draw narrowest: a text
    // that runs past its columns prints cut, or on a page of its own.
    if (LandsOnSomething(ws, block, block.translated(0, start - block.left)) ||
        (textsShowWhole && !TextsShowWhole(ws, block, start - block.left,
                                           PrintedColumns(ws, std::max(lastColumn, right)))
                                .value_or(false))) {
        return false;
    }
    return MoveBlock(ws, block, block.top, start);
}

void KeepCodesWidth(sheet::Worksheet ws, int column, double width) {
    sheet::Range codes = ws.Columns(column);
    codes.setColumnWidth(std::max(codes.columnWidth(), width));
}

int CodesColumnOnFirstPage(sheet::Worksheet ws, int lastColumn, int codes) {
    const double codesWidth = ws.Columns(codes).columnWidth();
    const int fits = LastColumnOnFirstPage(ws, lastColumn, codes, codesWidth);
    if (fits < codes) {
        KeepCodesWidth(ws, fits, codesWidth);
    }
    return fits;
}

namespace {

// The last of columns 1 to `codes` on the first strip of `page`'s written breaks.
int FirstStripEnd(const sheet::PageSetup& page, int codes) {
    const std::vector<int>& breaks = page.columnBreaks;
    return breaks.empty() ? codes
                          : std::min(codes, *std::min_element(breaks.begin(), breaks.end()) - 1);
}

}  // namespace

int LayStripsWithRoomForCodes(sheet::Worksheet ws, int codes,
                              const std::function<void()>& layStrips) {
    const sheet::PageSetup unlaid = ws.pageSetup();
    const double codesWidth = ws.Columns(codes).columnWidth();
    layStrips();
    int end = FirstStripEnd(ws.pageSetup(), codes);
    // The widened column may push itself onto the next strip: the one ending the first strip then
    // is widened instead, a few times at most; past them it keeps the width the strips are fitted
    // to the page with afterwards, as a column widened later would.
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        sheet::Range column = ws.Columns(end);
        const double own = column.columnWidth();
        if (own >= codesWidth) {
            return end;
        }
        column.setColumnWidth(codesWidth);
        if (tries == kTries) {
            return end;
        }
        ws.setPageSetup(unlaid);
        layStrips();
        const int laid = FirstStripEnd(ws.pageSetup(), codes);
        if (laid == end) {
            return end;
        }
        column.setColumnWidth(own);
        end = laid;
    }
}

}  // namespace paper
