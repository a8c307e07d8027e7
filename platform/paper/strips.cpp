#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/text_width.h"

namespace paper {

namespace {

// Pixels of columns 1 to `lastColumn` as `widths` has them, column `column` at least `width`
// characters wide.
double PixelsWithColumnAtLeast(const PrintedColumns& widths, int lastColumn, int column,
                               double width) {
    PrintedColumns wider = widths;
    if (widths.of(width) > widths.at(column)) {
        wider.setWidth(column, width);
    }
    return wider.sum(1, lastColumn);
}

// The scale columns `printed` pixels across, as the office program prints them, take on one page
// across of `page` upright or turned (`landscape`): their own size where they fit.
double OnePageScale(sheet::PageSetup page, bool landscape, double printed) {
    page.landscape = landscape;
    return std::min(1.0, StripRoom(page, 1.0) / printed);
}

// Whether columns `printed` pixels across print on one page across of `page`, and turned or not:
// the page as it is where they print at three quarters of their size or more there, else turned
// where they read by ReadableAt (their smallest text `smallest` points); either way the text of
// the sizes the user chose (`chosen` points) reads. None where neither does.
std::optional<bool> OnePageAcrossTurned(const sheet::PageSetup& page, double printed,
                                        double smallest, double chosen) {
    if (ReadableAt(OnePageScale(page, page.landscape, printed), 0.0, chosen)) {
        return page.landscape;
    }
    if (ReadableAt(OnePageScale(page, true, printed), smallest, chosen)) {
        return true;
    }
    return std::nullopt;
}

}  // namespace

bool PrintsOnePageAcrossReadably(const sheet::Worksheet& ws, int lastColumn, int column,
                                 double width, int firstTableRow, int lastTableRow) {
    const sheet::PageSetup page = ws.pageSetup();
    const double printed = PixelsWithColumnAtLeast(
        PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn), lastColumn, column, width);
    const double smallest =
        SmallestTextPoints(ws, lastColumn, std::max(1, firstTableRow), lastTableRow);
    // As FitPagesAcrossReadably lays the page, and the smallest text held to the readable size
    // there as if the user had chosen it: nothing raises it after.
    const std::optional<bool> landscape = OnePageAcrossTurned(page, printed, smallest, 0.0);
    return landscape && ReadableAt(OnePageScale(page, *landscape, printed), smallest, smallest);
}

void FitPagesAcrossReadably(sheet::Worksheet ws, int lastColumn, double chosenPoints,
                            int firstTableRow, int lastTableRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth != 1) {
        return;
    }
    const double printed =
        PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn).sum(1, lastColumn);
    const double smallest =
        SmallestTextPoints(ws, lastColumn, std::max(1, firstTableRow), lastTableRow);
    const std::optional<bool> landscape =
        OnePageAcrossTurned(page, printed, smallest, chosenPoints);
    page.landscape = landscape.value_or(true);
    if (!landscape) {
        // As few strips as print the columns at three quarters of their size, and the chosen
        // size readably.
        const double least = SmallestReadablePercent(0.0, chosenPoints) / 100.0;
        page.fitWidth = std::max(2, static_cast<int>(std::ceil(printed / StripRoom(page, least))));
    }
    ws.setPageSetup(page);
}

void KeepStripsReadable(sheet::Worksheet ws, int lastColumn, int firstTableRow, int lastTableRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    int shown = 0;
    for (int c = 1; c <= lastColumn; ++c) {
        shown += ws.Columns(c).hidden() ? 0 : 1;
    }
    const double smallest = SmallestTextPoints(ws, lastColumn);
    const double table =
        firstTableRow > 0 ? SmallestTextPoints(ws, lastColumn, firstTableRow, lastTableRow) : 0.0;
    const auto readable = [&] {
        return ReadableAt(PrintScale(ws, page, lastColumn), smallest, table);
    };
    while (!readable() && page.fitWidth < shown) {
        ++page.fitWidth;
    }
    ws.setPageSetup(page);
}

void PrintStripsAtReadableScale(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    const double smallest = SmallestTextPoints(ws, lastColumn);
    if (ReadableAt(PrintScale(ws, page, lastColumn), smallest)) {
        return;
    }
    page.fitToPages = false;
    page.scale = SmallestReadablePercent(smallest);
    ws.setPageSetup(page);
}

void BreakStripsBetweenBlocks(sheet::Worksheet ws, int lastColumn, const std::vector<int>& starts,
                              double chosenPoints, int shrinksTo) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1 || !page.repeatColumns) {
        return;
    }
    const int labelRight = page.repeatColumns->right;
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    // The blocks: the first with the repeated columns, then one from each start on.
    std::vector<int> lefts{1};
    for (const int start : starts) {
        if (start > std::max(labelRight, lefts.back()) && start <= lastColumn) {
            lefts.push_back(start);
        }
    }
    std::vector<ColumnBlock> blocks;
    for (std::size_t k = 0; k < lefts.size(); ++k) {
        const int right = k + 1 < lefts.size() ? lefts[k + 1] - 1 : lastColumn;
        blocks.push_back({lefts[k], widths.sum(lefts[k], right)});
    }
    const double repeated = widths.sum(1, labelRight);
    const int least =
        PercentShrinkingReadably(PrintScale(ws, page, lastColumn),
                                 SmallestTextPoints(ws, lastColumn), chosenPoints, shrinksTo);
    const double total = widths.sum(1, lastColumn);
    StripLayout strips;
    int scale = 100;
    for (int count = page.fitWidth;; ++count) {
        // The narrowest page that takes the blocks in `count` strips or fewer.
        const double high = NarrowestStripAcross(
            blocks, repeated, count, 0.0, total + repeated * static_cast<double>(blocks.size()));
        strips = LayStrips(blocks, high, repeated);
        scale = PercentFittingStrip(page, high);
        if (scale >= least || count >= static_cast<int>(blocks.size())) {
            break;
        }
    }
    // Spreadsheet programs pass over written breaks on a sheet fitted to pages across: it prints
    // at the scale of its widest strip instead.
    page.fitToPages = false;
    page.scale = scale;
    page.columnBreaks = strips.breaks;
    ws.setPageSetup(page);
}

namespace {

// The written breaks that end strips between the merged areas of row `headingRow` at the scale
// `percent`, each strip filled: a strip may end after a merged heading's last column, or any
// column under no heading; the columns as the office program prints them, so that it breaks no
// strip once more. Empty columns past the last heading print nothing: they neither overflow nor
// need a strip.
class BreaksBetweenHeadings {
public:
    BreaksBetweenHeadings(const sheet::Worksheet& ws, const sheet::PageSetup& page, int lastColumn,
                          int headingRow)
        : page_(page) {
        int tableRight = lastColumn;
        while (tableRight > 1 && ws.Cells(headingRow, tableRight).MergeArea().text().isEmpty()) {
            --tableRight;
        }
        const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, tableRight);
        groups_ = MergedAreaBlocks(ws, widths, headingRow, tableRight);
        repeated_ = widths.repeated(page);
    }

    std::vector<int> at(int percent) const {
        // The strips print at the written scale `percent`: the exact room, not a fitted sheet's.
        sheet::PageSetup own = page_;
        own.fitToPages = false;
        return LayStrips(groups_, StripRoom(own, percent / 100.0), repeated_).breaks;
    }

private:
    sheet::PageSetup page_;
    std::vector<ColumnBlock> groups_;
    double repeated_ = 0.0;
};

}  // namespace

void EndStripsBetweenHeadings(sheet::Worksheet ws, int lastColumn, int headingRow,
                              int tableBottom) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1 || !page.repeatColumns) {
        return;
    }
    const BreaksBetweenHeadings breaks(ws, page, lastColumn, headingRow);
    const double scale = PrintScale(ws, page, lastColumn);
    const int fitted = static_cast<int>(std::floor(scale * 100.0));
    const double table = SmallestTextPoints(ws, lastColumn, headingRow, tableBottom);
    const int least = PercentShrinkingReadably(scale, SmallestTextPoints(ws, lastColumn), table);
    int percent = least;
    for (int p = fitted; p >= least; --p) {
        if (static_cast<int>(breaks.at(p).size()) < page.fitWidth) {
            percent = p;
            break;
        }
    }
    // A larger scale takes more rows' pages down: a smaller one is taken where the sheet then
    // prints on fewer pages in all, or on as many of rows that run past a page down, as its pages
    // hold more of them where a program gives them shorter heights than the file's.
    const auto pagesAt = [&](int p) {
        const int down = PagesDownAt(ws, p / 100.0);
        return std::pair{static_cast<int>(breaks.at(p).size() + 1) * down, down};
    };
    int fewest = pagesAt(percent).first;
    for (int p = percent - 1; p >= least; --p) {
        if (const auto [pages, down] = pagesAt(p);
            pages < fewest || (pages == fewest && down > 1)) {
            fewest = pages;
            percent = p;
        }
    }
    page.fitToPages = false;
    page.scale = percent;
    page.columnBreaks = breaks.at(percent);
    ws.setPageSetup(page);
}

bool LayStripsAgainAtScale(sheet::Worksheet ws, int lastColumn, int headingRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty() || !page.repeatColumns) {
        return false;
    }
    page.columnBreaks = BreaksBetweenHeadings(ws, page, lastColumn, headingRow).at(page.scale);
    ws.setPageSetup(page);
    return true;
}

bool ScaleToKeepRowsOnOnePage(sheet::Worksheet ws, int first, int last, int lastColumn,
                              double chosenPoints) {
    const PagesDown down(ws);
    sheet::PageSetup page = down.page;
    // Shrinking a sheet that a program would lay in strips itself may change them.
    if (page.fitToPages || (page.columnBreaks.empty() && !PrintsOnePageAcross(ws, lastColumn))) {
        return false;
    }
    if (down.fitOnePage(first, last)) {
        return true;
    }
    const int fits = down.percentHolding(down.underHeading(first, last), kRowsSlack);
    if (fits < PercentShrinkingReadably(page.scale / 100.0, SmallestTextPoints(ws, lastColumn),
                                        chosenPoints)) {
        if (chosenPoints <= 0.0 || fits < PercentPrintingReadably(chosenPoints)) {
            return false;
        }
        page.scale = fits;
        ws.setPageSetup(page);
        RaiseTextBelowReadable(ws, lastColumn, chosenPoints);
        RaiseHeaderFooterBelowReadable(ws, lastColumn);
        return true;
    }
    page.scale = fits;
    ws.setPageSetup(page);
    return true;
}

void RaiseTextBelowReadable(sheet::Worksheet ws, int lastColumn, double chosenPoints) {
    const double scale = PrintScale(ws, ws.pageSetup(), lastColumn);
    if (scale >= 1.0) {
        return;
    }
    // Whole or half points, as a spreadsheet program offers them.
    constexpr double kHalfPoints = 0.5;
    const double readable = PointsPrintingReadably(scale, kHalfPoints);
    // The areas are found first and raised after: raising restyles the cells being walked.
    std::vector<sheet::CellRect> small;
    ws.ForEachFilledCell(lastColumn, [&](int r, int c, const sheet::CellStyle& style) {
        if (PrintsReadably(style.fontSize, scale) || style.fontSize == chosenPoints) {
            return;
        }
        const sheet::CellRect area = ws.Cells(r, c).MergeArea().rect();
        if (area.top == r && area.left == c) {
            small.push_back(area);
        }
    });
    // A figure raised may no longer fit its column: the columns of the raised figures widen to
    // them, or the office program would print "###" or drop decimals.
    std::optional<sheet::CellRect> figures;
    for (const sheet::CellRect& area : small) {
        ws.Range(area.top, area.left, area.bottom, area.right).font().setSize(readable);
        if (!ws.Cells(area.top, area.left).value().isNumber()) {
            continue;
        }
        figures = figures ? sheet::CellRect{std::min(figures->top, area.top),
                                            std::min(figures->left, area.left),
                                            std::max(figures->bottom, area.bottom),
                                            std::max(figures->right, area.right)}
                          : area;
    }
    if (figures) {
        WidenColumnsToFigures(
            ws.Range(figures->top, figures->left, figures->bottom, figures->right));
    }
}

void PrintWrittenStripsAtReadableScale(sheet::Worksheet ws, int lastColumn, double chosenPoints) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty()) {
        return;
    }
    page.scale = std::min(
        page.scale, PercentShrinkingReadably(page.scale / 100.0, SmallestTextPoints(ws, lastColumn),
                                             chosenPoints));
    ws.setPageSetup(page);
}

bool PrintsOnePageAcross(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages) {
        return page.fitWidth == 1;
    }
    return page.columnBreaks.empty() &&
           PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn).sum(1, lastColumn) <=
               StripRoom(page, page.scale / 100.0);
}

double FirstPagePixelsAcross(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    return PagePixelsAcross(page) / PrintScale(ws, page, lastColumn);
}

int LastColumnOnFirstPage(const sheet::Worksheet& ws, int lastColumn, int upTo, double width) {
    if (PrintsOnePageAcross(ws, lastColumn)) {
        return upTo > 0 ? upTo : lastColumn;
    }
    const sheet::PageSetup page = ws.pageSetup();
    double room = StripRoom(page, PrintScale(ws, page, lastColumn));
    const PrintedColumns widths =
        PrintedColumns::AsTheOfficeProgramPrints(ws, std::max(lastColumn, upTo));
    int last = upTo > 0 ? upTo : lastColumn;
    // A written column break ends the first page: the columns before it all print there, so a
    // column widened among them pushes none onto the next page but needs room on this one.
    int pageEnd = 0;
    if (!page.columnBreaks.empty()) {
        pageEnd = *std::min_element(page.columnBreaks.begin(), page.columnBreaks.end()) - 1;
        last = std::min(last, pageEnd);
        // A written strip the scale could not fit into its room (its text would no longer read)
        // prints as it is: a column may take its width, not more.
        room = std::max(room, widths.sum(1, pageEnd));
    }
    int within = 1;
    for (int c = 1; c <= last; ++c) {
        if (PixelsWithColumnAtLeast(widths, std::max(c, pageEnd), c, width) <= room) {
            within = c;
        }
    }
    return within;
}

int FirstColumnOfLastStrip(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    if (PrintsOnePageAcross(ws, lastColumn)) {
        return 1;
    }
    // Written column breaks set the strips whatever the columns' drawn widths.
    if (!page.columnBreaks.empty()) {
        int written = 1;
        for (const int start : page.columnBreaks) {
            if (start <= lastColumn) {
                written = std::max(written, start);
            }
        }
        return written;
    }
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    const std::vector<ColumnBlock> columns = SingleColumns(widths, 1, lastColumn);
    const double room = StripRoom(page, PrintScale(ws, page, lastColumn));
    int latest = 1;
    for (const double across : {room, FirstPagePixelsAcross(ws, lastColumn)}) {
        const std::vector<int> breaks = LayStrips(columns, across, widths.repeated(page)).breaks;
        latest = std::max(latest, breaks.empty() ? 1 : breaks.back());
    }
    return latest;
}

}  // namespace paper
