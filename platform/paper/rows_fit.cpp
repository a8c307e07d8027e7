#include <algorithm>
#include <optional>
#include <vector>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/text_width.h"

namespace paper {

namespace {

// The first row a page setup prints.
int FirstPrintedRow(const sheet::PageSetup& page) {
    return page.printArea ? page.printArea->top : 1;
}

// The page being filled down a sheet, its rows at their printed height: a written break, or a
// row the page no longer holds, begins a page, under the repeated heading rows once they are
// past.
struct PageFill {
    explicit PageFill(const PagesDown& down) : down(down) {}
    // Whether `points` of rows at their printed height run past the page's foot.
    bool runsOver(double points) const { return used > 0.0 && used + points > down.pageHeight; }
    // Adds row `row`, the first of a page where `written` or where the page does not hold it:
    // true when it begins one.
    bool add(int row, bool written) {
        const double height = down.height(row);
        const bool begins = written || (used > 0.0 && used + height > down.pageHeight);
        if (begins) {
            const sheet::PageSetup& page = down.page;
            used = page.repeatRows && page.repeatRows->bottom < row ? down.repeated : 0.0;
        }
        used += height;
        return begins;
    }

    const PagesDown& down;
    double used = 0.0;
};

}  // namespace

PagesDown::PagesDown(sheet::Worksheet& ws, int lastColumn)
    : PagesDown(ws, std::nullopt, lastColumn) {}

PagesDown PagesDown::At(sheet::Worksheet& ws, double scale) {
    return PagesDown(ws, scale, 0);
}

PagesDown::PagesDown(sheet::Worksheet& ws, std::optional<double> atScale, int lastColumn)
    : ws_(ws),
      page((ws.FitRowsToText(), ws.pageSetup())),
      scale(atScale ? *atScale
                    : PrintScale(ws, page, lastColumn > 0 ? lastColumn : ws.LastCell().column())),
      pageHeight(PageHeightPoints(page, scale, StandardStyle(ws))),
      repeated(RepeatedRowsPoints(ws, page) * scale) {}

double PagesDown::height(int first, int last) const {
    return RowsPoints(ws_, first, last) * scale;
}

int PagesDown::top() const {
    return FirstPrintedRow(page);
}

int PagesDown::bottom() const {
    return page.printArea ? page.printArea->bottom : ws_.LastCell().row();
}

int PagesDown::percentHolding(double printed, double share) const {
    return LargestFittingPercent(pageHeight * share, printed / scale);
}

std::vector<int> PagesDown::pageStarts(int last) const {
    const int first = top();
    std::vector<int> starts{first};
    PageFill fill(*this);
    for (int r = first; r <= last; ++r) {
        const bool written = r > first && std::find(page.rowBreaks.begin(), page.rowBreaks.end(),
                                                    r) != page.rowBreaks.end();
        if (fill.add(r, written)) {
            starts.push_back(r);
        }
    }
    return starts;
}

namespace {

// Prints the rows of a sheet fitted to one page across (`inStrips`: to several) that run over one
// page down on one page down, where the scale that takes them there in the rows another program
// makes shrinks them no further than the scale they print at now, or still reads
// (PercentShrinkingReadably); true when the sheet prints on one page down then (or did already).
bool FitRowsOnOnePageDown(sheet::Worksheet ws, int lastColumn, bool inStrips) {
    const PagesDown down(ws, lastColumn);
    sheet::PageSetup page = down.page;
    if (!page.fitToPages || (page.fitWidth > 1) != inStrips || page.fitWidth < 1 ||
        !page.rowBreaks.empty()) {
        return false;
    }
    const double rows = down.height(down.top(), down.bottom());
    if (rows <= down.pageHeight) {
        return true;
    }
    const double onePage = down.pageHeight * down.scale / rows;
    if (onePage < down.scale &&
        onePage * 100.0 <
            PercentShrinkingReadably(down.scale, SmallestTextPoints(ws, lastColumn))) {
        return false;
    }
    // The office program fits the page itself: its row heights differ a little from ours.
    page.fitHeight = 1;
    ws.setPageSetup(page);
    return true;
}

// What an area of text asks of the rows from its top down to `bottom`: each at most `height`
// points, or (`keep`) left as tall as they are. The default asks nothing.
struct RowsAsk {
    int bottom = 0;
    bool keep = false;
    double height = 0.0;
};

// Shortens rows `first` to `last` to what the areas of text that begin in them ask by
// `ask(cell, area, style)` (nothing without a font to measure): a row no taller than the most
// any area asks of it, unless one keeps it; then each row grows to all its text. False, the
// heights as they were, without a font to measure.
template <typename Ask>
bool ShortenRowsAsTextAsks(sheet::Worksheet ws, int first, int last, Ask ask) {
    const int lastColumn = ws.LastCell().column();
    const std::size_t rows = std::size_t(std::max(0, last - first + 1));
    std::vector<bool> kept(rows, false);
    std::vector<double> heights(rows, 0.0);
    for (int r = first; r <= last; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            if (area.top != r || area.left != c || !HoldsSomething(cell)) {
                continue;
            }
            const std::optional<RowsAsk> asked = ask(cell, area, cell.style());
            if (!asked) {
                return false;
            }
            const RowsAsk& rowsAsk = *asked;
            for (int row = r; row <= std::min(rowsAsk.bottom, last); ++row) {
                const std::size_t i = std::size_t(row - first);
                kept[i] = kept[i] || rowsAsk.keep;
                heights[i] = std::max(heights[i], rowsAsk.height);
            }
        }
    }
    for (int r = first; r <= last; ++r) {
        const std::size_t i = std::size_t(r - first);
        if (!kept[i] && heights[i] > 0.0 && heights[i] < ws.Rows(r).rowHeight()) {
            ws.Rows(r).setRowHeight(heights[i]);
        }
    }
    return ws.FitRowsToText();
}

}  // namespace

bool ShortenRowsToText(sheet::Worksheet ws, int first, int last) {
    return ShortenRowsAsTextAsks(
        ws, first, last,
        [](const sheet::Range&, const sheet::CellRect& area,
           const sheet::CellStyle& style) -> std::optional<RowsAsk> {
            // Wrapped, turned or taller texts make the row grow below, as saving does.
            if (area.bottom != area.top || style.wrapText || style.rotation != 0) {
                return RowsAsk{};
            }
            const std::optional<double> height = sheet::RowHeightForLines(style, 1);
            if (!height) {
                return std::nullopt;
            }
            return RowsAsk{area.bottom, false, *height};
        });
}

bool ShortenMergedRowsToText(sheet::Worksheet ws, int first, int last) {
    return ShortenRowsAsTextAsks(
        ws, first, last,
        [last](const sheet::Range& cell, const sheet::CellRect& area,
               const sheet::CellStyle& style) -> std::optional<RowsAsk> {
            // A row's own text, or one past the rows, keeps the rows it stands in.
            if (area.bottom == area.top || area.bottom > last || style.rotation != 0) {
                return RowsAsk{area.bottom, true, 0.0};
            }
            const std::optional<int> lines =
                style.wrapText ? WrappedLines(cell.MergeArea()) : std::optional<int>(1);
            const std::optional<double> height =
                lines ? sheet::RowHeightForLines(style, *lines) : std::nullopt;
            if (!height) {
                return std::nullopt;
            }
            return RowsAsk{area.bottom, false, *height / (area.bottom - area.top + 1)};
        });
}

void FitBrokenPagesToHeight(sheet::Worksheet ws, int lastColumn) {
    // Raised text grows its rows, which may outgrow a page again: a few rounds at most.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        const PagesDown down(ws, lastColumn);
        sheet::PageSetup page = down.page;
        if (page.rowBreaks.empty()) {
            return;
        }
        std::vector<int> starts = page.rowBreaks;
        std::sort(starts.begin(), starts.end());
        starts.insert(starts.begin(), down.top());
        starts.push_back(ws.LastCell().row() + 1);
        double tallest = 0.0;
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            const int first = starts[i];
            const int last = starts[i + 1] - 1;
            tallest = std::max(tallest,
                               i > 0 ? down.underHeading(first, last) : down.height(first, last));
        }
        if (tallest <= down.pageHeight) {
            return;
        }
        page.fitToPages = false;
        page.scale = down.percentHolding(tallest);
        ws.setPageSetup(page);
        // What the scale puts below the readable size is raised to read at it.
        RaiseTextBelowReadable(ws, lastColumn);
        RaiseHeaderFooterBelowReadable(ws, lastColumn);
    }
}

bool FitOnOnePageReadably(sheet::Worksheet ws, int lastColumn) {
    return FitRowsOnOnePageDown(ws, lastColumn, false);
}

bool FitStripsOnOnePageDown(sheet::Worksheet ws, int lastColumn) {
    return FitRowsOnOnePageDown(ws, lastColumn, true);
}

int PagesDownAt(sheet::Worksheet ws, double scale) {
    const PagesDown down = PagesDown::At(ws, scale);
    return static_cast<int>(down.pageStarts(down.bottom()).size());
}

void KeepRowsOnOnePage(sheet::Worksheet ws, int first, int last) {
    const PagesDown down(ws);
    sheet::PageSetup page = down.page;
    const double pageHeight = down.pageHeight;
    const int top = down.top();
    const double block = down.underHeading(first, last);
    // The row that starts the page the block ends on.
    const int pageStart = down.pageStarts(last).back();
    // A block taller than a page is left to break where it must. A block whose first row starts
    // a page anyway gets the break written too, so the page starts there whatever moves above.
    const bool written =
        std::find(page.rowBreaks.begin(), page.rowBreaks.end(), first) != page.rowBreaks.end();
    if (pageStart >= first && first > top && !written && block <= pageHeight) {
        page.rowBreaks.push_back(first);
        std::sort(page.rowBreaks.begin(), page.rowBreaks.end());
        ws.setPageSetup(page);
    }
}

bool RowsFitOnOnePage(sheet::Worksheet ws, int first, int last) {
    const PagesDown down(ws);
    return down.fitOnePage(first, last);
}

namespace {

// Whether the first page holds its rows to the first written row break: a break written while
// the head still ran onto a second page may leave the first more rows than it holds once the
// sheet shrank for the head.
bool FirstPageHoldsItsRows(sheet::Worksheet ws) {
    const PagesDown down(ws);
    const std::vector<int>& breaks = down.page.rowBreaks;
    const int top = down.top();
    int first = 0;
    for (const int b : breaks) {
        if (b > top && (first == 0 || b < first)) {
            first = b;
        }
    }
    return first == 0 || down.height(top, first - 1) <= down.pageHeight;
}

// Whether a written break starts a page with the heading rows from `headingTop` and the head's
// rows above them fit the page they then have alone.
bool HeadEndsItsPage(sheet::Worksheet ws, int headingTop) {
    const PagesDown down(ws);
    const std::vector<int>& breaks = down.page.rowBreaks;
    if (std::find(breaks.begin(), breaks.end(), headingTop) == breaks.end()) {
        return false;
    }
    return down.height(1, headingTop - 1) <= down.pageHeight;
}

}  // namespace

void ShareTheLastPage(sheet::Worksheet ws, const std::vector<int>& starts, int last) {
    sheet::PageSetup page = ws.pageSetup();
    std::vector<int> breaks = page.rowBreaks;
    std::sort(breaks.begin(), breaks.end());
    const auto own = std::find(breaks.begin(), breaks.end(), starts.empty() ? 0 : starts.back());
    if (starts.size() < 2 || own == breaks.end() || own + 1 != breaks.end()) {
        return;
    }
    const int before = own == breaks.begin() ? FirstPrintedRow(page) : *(own - 1);
    std::vector<int> blocks;
    for (const int start : starts) {
        if (start > before && start < *own) {
            blocks.push_back(start);
        }
    }
    if (blocks.empty()) {
        return;
    }
    // From the middle of the page before, the first block whose rows to the end fit one page.
    const PagesDown down(ws);
    for (std::size_t b = blocks.size() / 2; b < blocks.size(); ++b) {
        if (down.fitOnePage(blocks[b], last)) {
            *own = blocks[b];
            page.rowBreaks = breaks;
            ws.setPageSetup(page);
            return;
        }
    }
}

void BeginTableRowsUnderTheHead(sheet::Worksheet ws, int lastColumn, double chosenPoints) {
    const std::optional<sheet::CellRect> heading = ws.pageSetup().repeatRows;
    if (!heading || ws.pageSetup().fitToPages || ws.pageSetup().columnBreaks.empty() ||
        HeadEndsItsPage(ws, heading->top) ||
        (ScaleToKeepRowsOnOnePage(ws, 1, heading->bottom, lastColumn, chosenPoints) &&
         FirstPageHoldsItsRows(ws))) {
        return;
    }
    sheet::PageSetup page = ws.pageSetup();
    if (std::find(page.rowBreaks.begin(), page.rowBreaks.end(), heading->top) ==
        page.rowBreaks.end()) {
        page.rowBreaks.push_back(heading->top);
        std::sort(page.rowBreaks.begin(), page.rowBreaks.end());
        ws.setPageSetup(page);
    }
}

void KeepRowBlocksOnPages(sheet::Worksheet ws, const std::vector<int>& starts, int last) {
    if (starts.empty()) {
        return;
    }
    const PagesDown down(ws);
    sheet::PageSetup page = down.page;
    PageFill fill(down);
    std::vector<int> breaks = page.rowBreaks;
    std::sort(breaks.begin(), breaks.end());
    const int top = down.top();
    std::size_t next = 0;
    bool added = false;
    for (int r = top; r <= last; ++r) {
        while (next < starts.size() && starts[next] < r) {
            ++next;
        }
        bool written = r > top && std::binary_search(breaks.begin(), breaks.end(), r);
        if (!written && next < starts.size() && starts[next] == r && r > top) {
            const int end = next + 1 < starts.size() ? starts[next + 1] - 1 : last;
            const double block = down.height(r, end);
            if (fill.runsOver(block) && down.fitOnePage(r, end)) {
                breaks.insert(std::upper_bound(breaks.begin(), breaks.end(), r), r);
                added = true;
                written = true;
            }
        }
        fill.add(r, written);
    }
    if (added) {
        page.rowBreaks = breaks;
        ws.setPageSetup(page);
    }
}

}  // namespace paper
