#include "common/sheet_helpers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr int kSheetNameLength = 31;

// Another program gives a row of no height of its own the height its font needs, some points
// less than the file's default: its pages may hold a few more rows.
constexpr double kShorterRows = 0.92;

// A sheet too wide for a page prints at no less than this share of its size...
constexpr double kReadableScale = 0.75;
// ...unless its smallest text still prints at this size or more: printed text reads down to it.
constexpr double kSmallestReadablePoints = 6.0;

// Spreadsheet programs draw a column a few per cent wider or narrower than each other.
constexpr double kColumnSlack = 0.95;
// A strip between written column breaks must hold its columns as the widest of them draws them
// (the digits of a 10 pt face some 6 per cent wider than the file's widths count): a column
// it cannot hold would print on a page of its own.
constexpr double kWrittenStripSlack = 0.93;

// Inches across a page of `paperSize` (A4 unless Letter), upright or turned.
double PaperInchesAcross(int paperSize, bool landscape) {
    constexpr int kLetter = 1;
    const bool letter = paperSize == kLetter;
    const double shortSide = letter ? 8.5 : 8.27;
    const double longSide = letter ? 11.0 : 11.69;
    return landscape ? longSide : shortSide;
}

// Pixels across a page between its side margins.
double PagePixelsAcross(const sheet::PageSetup& page) {
    constexpr double kPixelsPerInch = 96.0;
    return (PaperInchesAcross(page.paperSize, page.landscape) - page.marginLeft -
            page.marginRight) *
           kPixelsPerInch;
}

// Pixels of column `c` at its own size; a hidden one takes none.
double ShownColumnPixels(const sheet::Worksheet& ws, int c) {
    return ws.Columns(c).hidden() ? 0.0 : sheet::ColumnPixels(ws.Columns(c).columnWidth());
}

// Pixels at their own size of the columns repeated on every strip of `page`.
double RepeatedColumnPixels(const sheet::Worksheet& ws, const sheet::PageSetup& page) {
    double repeated = 0.0;
    if (page.repeatColumns) {
        for (int c = page.repeatColumns->left; c <= page.repeatColumns->right; ++c) {
            repeated += ShownColumnPixels(ws, c);
        }
    }
    return repeated;
}

// Pixels at their own size of columns `first` to `last` that a page holds when they are fitted
// to `page.fitWidth` pages across that each begin with the repeated columns: a spreadsheet
// program prints at the largest scale that leaves no more strips than asked for, whole columns
// to a strip, so the page is the narrowest that takes them in that many.
double StripPixelsAcross(const sheet::Worksheet& ws, const sheet::PageSetup& page, int first,
                         int last) {
    std::vector<double> widths;
    for (int c = first; c <= last; ++c) {
        widths.push_back(ws.Columns(c).hidden() ? 0.0
                                                : sheet::ColumnPixels(ws.Columns(c).columnWidth()));
    }
    double repeated = 0.0;
    for (int c = std::max(first, page.repeatColumns->left);
         c <= std::min(page.repeatColumns->right, last); ++c) {
        repeated += widths[std::size_t(c - first)];
    }
    const auto strips = [&](double across) {
        int count = 1;
        double used = 0.0;
        for (const double width : widths) {
            if (used > 0.0 && used + width > across) {
                ++count;
                used = repeated;
            }
            used += width;
        }
        return count;
    };
    double total = 0.0;
    for (const double width : widths) {
        total += width;
    }
    double low = total / page.fitWidth;
    double high = total + repeated * page.fitWidth;
    while (high - low > 1.0) {
        const double middle = (low + high) / 2.0;
        (strips(middle) <= page.fitWidth ? high : low) = middle;
    }
    return high;
}

// The share of their size the sheet's rows print at: the page's own scale, or what fits the
// columns of the print area (or up to `lastColumn`) onto the pages across, each after the
// first beginning with the repeated columns again.
double PrintScale(const sheet::Worksheet& ws, const sheet::PageSetup& page, int lastColumn) {
    if (!page.fitToPages) {
        return page.scale / 100.0;
    }
    if (page.fitWidth <= 0) {
        return 1.0;
    }
    const int first = page.printArea ? page.printArea->left : 1;
    const int last = page.printArea ? page.printArea->right : lastColumn;
    double pixels = 0.0;
    if (page.repeatColumns && page.fitWidth > 1) {
        pixels = StripPixelsAcross(ws, page, first, last);
    } else {
        for (int c = first; c <= last; ++c) {
            if (!ws.Columns(c).hidden()) {
                pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
            }
        }
        pixels /= page.fitWidth;
    }
    const double across = PagePixelsAcross(page);
    return pixels <= across ? 1.0 : across / pixels;
}

// Whether text printed at `scale` reads: at three quarters of its size or more, or with its
// smallest text (`smallest` points, 0 for none) at about 6 points or more.
bool ReadableAt(double scale, double smallest) {
    return scale >= kReadableScale ||
           (smallest > 0.0 && smallest * scale >= kSmallestReadablePoints);
}

// Points down a page between its top and bottom margins.
double PageHeightPoints(const sheet::PageSetup& page) {
    constexpr double kPointsPerInch = 72.0;
    return (PaperInchesAcross(page.paperSize, !page.landscape) - page.marginTop -
            page.marginBottom) *
           kPointsPerInch;
}

// Whether the cell shows anything: a value or a formula. Cheaper than its text, which
// reckons a formula's result.
bool HoldsSomething(const sheet::Range& cell) {
    return cell.hasFormula() || !cell.value().isEmpty();
}

// The size in points of the smallest text in columns 1 to `lastColumn`; 0 for a sheet with no
// text there.
double SmallestTextPoints(const sheet::Worksheet& ws, int lastColumn) {
    double smallest = 0.0;
    const int lastRow = ws.LastCell().row();
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            if (HoldsSomething(cell)) {
                const double size = cell.style().fontSize;
                smallest = smallest == 0.0 ? size : std::min(smallest, size);
            }
        }
    }
    return smallest;
}

// Points of the rows a sheet prints, at their own height.
double PrintedRowsPoints(const sheet::Worksheet& ws, const sheet::PageSetup& page) {
    const int top = page.printArea ? page.printArea->top : 1;
    const int bottom = page.printArea ? page.printArea->bottom : ws.LastCell().row();
    double rows = 0.0;
    for (int r = top; r <= bottom; ++r) {
        rows += ws.Rows(r).hidden() ? 0.0 : ws.Rows(r).rowHeight();
    }
    return rows;
}

// Widens the last of columns `left`..`right` a quarter character at a time, up to the
// spreadsheet programs' limit, until text of `pixels` fits across them.
void WidenLastColumnUntil(const sheet::Worksheet& ws, int left, int right, double pixels) {
    constexpr double kStep = 0.25;         // characters
    constexpr double kWidestColumn = 255;  // the spreadsheet programs' limit
    const auto room = [&] {
        double across = 0.0;
        for (int c = left; c <= right; ++c) {
            across += sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
        return sheet::TextRoom(across);
    };
    sheet::Range last = ws.Columns(right);
    while (pixels > room() && last.columnWidth() + kStep <= kWidestColumn) {
        last.setColumnWidth(last.columnWidth() + kStep);
    }
}

}  // namespace

void SetExcelBorders(sheet::Workbook& workbook, bool outlineOnly) {
    using sheet::BorderIndex;
    using sheet::BorderWeight;
    using sheet::LineStyle;
    const sheet::Range selection = workbook.Selection();
    // Each statement may fail on its own (no selection); the rest still runs.
    for (BorderIndex diagonal : {BorderIndex::DiagonalDown, BorderIndex::DiagonalUp}) {
        selection.Borders(diagonal).setLineStyle(LineStyle::None);
    }
    for (BorderIndex edge : {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom,
                             BorderIndex::EdgeRight}) {
        sheet::Border border = selection.Borders(edge);
        border.setLineStyle(LineStyle::Continuous);
        border.setWeight(BorderWeight::Thin);
        border.setColorIndex(sheet::kAutomaticColorIndex);
        border.setWeight(BorderWeight::Medium);
    }
    if (outlineOnly) {
        return;
    }
    for (BorderIndex inside : {BorderIndex::InsideVertical, BorderIndex::InsideHorizontal}) {
        sheet::Border border = selection.Borders(inside);
        border.setLineStyle(LineStyle::Continuous);
        border.setWeight(BorderWeight::Thin);
        border.setColorIndex(sheet::kAutomaticColorIndex);
    }
}

QString MakeSheetName(QString& sheetName, const QString& suffix) {
    for (QChar removed : {u'/', u'\\', u'?', u':', u'*'}) {
        sheetName.remove(removed);
    }
    const int room = kSheetNameLength - static_cast<int>(suffix.size());
    if (room >= 0 && sheetName.size() > room) {
        sheetName.truncate(room);
    }
    return sheetName + suffix;
}

QString CutSheetName(const QString& text) {
    return text.left(kSheetNameLength);
}

QString CleanFileName(QString& fileName) {
    for (QChar replaced : {u'*', u'|', u'\\', u':', u'"', u'<', u'>', u'?', u'/'}) {
        fileName.replace(replaced, QLatin1Char(' '));
    }
    return fileName;
}

void FitPagesAcrossReadably(sheet::Worksheet ws, int lastColumn) {
    constexpr double kPixelsPerInch = 96.0;
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth != 1) {
        return;
    }
    double pixels = 0.0;
    for (int c = 1; c <= lastColumn; ++c) {
        if (!ws.Columns(c).hidden()) {
            pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
    }
    const auto across = [&](bool landscape) {
        return (PaperInchesAcross(page.paperSize, landscape) - page.marginLeft - page.marginRight) *
               kPixelsPerInch;
    };
    if (pixels * kReadableScale <= across(page.landscape)) {
        return;
    }
    page.landscape = true;
    // The whole width stays on one page across while the sheet's smallest text reads there;
    // else as few strips as keep it at three quarters.
    const double smallest = SmallestTextPoints(ws, lastColumn);
    if (smallest == 0.0 || pixels * kSmallestReadablePoints / smallest > across(true)) {
        page.fitWidth = static_cast<int>(std::ceil(pixels * kReadableScale / across(true)));
    }
    ws.setPageSetup(page);
}

void KeepStripsReadable(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    int shown = 0;
    for (int c = 1; c <= lastColumn; ++c) {
        shown += ws.Columns(c).hidden() ? 0 : 1;
    }
    const double smallest = SmallestTextPoints(ws, lastColumn);
    const auto readable = [&] { return ReadableAt(PrintScale(ws, page, lastColumn), smallest); };
    while (!readable() && page.fitWidth < shown) {
        ++page.fitWidth;
    }
    ws.setPageSetup(page);
}

// The smallest scale, in per cent, at which columns 1 to `lastColumn` still read.
int SmallestReadableScale(const sheet::Worksheet& ws, int lastColumn) {
    const double smallest = SmallestTextPoints(ws, lastColumn);
    const double scale = smallest > 0.0
                             ? std::min(kReadableScale, kSmallestReadablePoints / smallest)
                             : kReadableScale;
    return static_cast<int>(std::ceil(scale * 100.0));
}

void PrintStripsAtReadableScale(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    if (ReadableAt(PrintScale(ws, page, lastColumn), SmallestTextPoints(ws, lastColumn))) {
        return;
    }
    page.fitToPages = false;
    page.scale = SmallestReadableScale(ws, lastColumn);
    ws.setPageSetup(page);
}

void BreakStripsBetweenBlocks(sheet::Worksheet ws, int lastColumn, const std::vector<int>& starts) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1 || !page.repeatColumns) {
        return;
    }
    const int labelRight = page.repeatColumns->right;
    const auto pixels = [&](int left, int right) {
        double across = 0.0;
        for (int c = left; c <= right; ++c) {
            across +=
                ws.Columns(c).hidden() ? 0.0 : sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
        return across;
    };
    // The blocks: the first with the repeated columns, then one from each start on.
    std::vector<int> lefts{1};
    for (const int start : starts) {
        if (start > std::max(labelRight, lefts.back()) && start <= lastColumn) {
            lefts.push_back(start);
        }
    }
    std::vector<double> blocks;
    for (std::size_t k = 0; k < lefts.size(); ++k) {
        blocks.push_back(pixels(lefts[k], k + 1 < lefts.size() ? lefts[k + 1] - 1 : lastColumn));
    }
    const double repeated = pixels(1, labelRight);
    // The strips blocks take on pages `across` pixels wide, each filled as far as it goes, and
    // the columns that begin the second and later; none when a block is wider than a page.
    const auto lay = [&](double across, std::vector<int>& breaks) {
        breaks.clear();
        double used = blocks.front();
        for (std::size_t k = 1; k < blocks.size(); ++k) {
            if (used + blocks[k] > across) {
                breaks.push_back(lefts[k]);
                used = repeated;
            }
            used += blocks[k];
            if (used > across) {
                return false;
            }
        }
        return blocks.front() <= across;
    };
    const double smallest = SmallestTextPoints(ws, lastColumn);
    double total = 0.0;
    for (const double block : blocks) {
        total += block;
    }
    std::vector<int> breaks;
    int scale = 100;
    for (int count = page.fitWidth;; ++count) {
        // The narrowest page that takes the blocks in `count` strips or fewer.
        double low = 0.0;
        double high = total + repeated * static_cast<double>(blocks.size());
        while (high - low > 1.0) {
            const double middle = (low + high) / 2.0;
            const bool fits = lay(middle, breaks) && static_cast<int>(breaks.size()) < count;
            (fits ? high : low) = middle;
        }
        lay(high, breaks);
        scale = std::min(100, static_cast<int>(std::floor(PagePixelsAcross(page) *
                                                          kWrittenStripSlack / high * 100.0)));
        if (ReadableAt(scale / 100.0, smallest) || count >= static_cast<int>(blocks.size())) {
            break;
        }
    }
    // Spreadsheet programs pass over written breaks on a sheet fitted to pages across: it prints
    // at the scale of its widest strip instead.
    page.fitToPages = false;
    page.scale = std::max(10, scale);
    page.columnBreaks = breaks;
    ws.setPageSetup(page);
}

void EndStripsBetweenHeadings(sheet::Worksheet ws, int lastColumn, int headingRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1 || !page.repeatColumns) {
        return;
    }
    const auto pixels = [&](int left, int right) {
        double sum = 0.0;
        for (int c = left; c <= right; ++c) {
            sum += ws.Columns(c).hidden() ? 0.0 : sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
        return sum;
    };
    // The columns a strip may end after: each merged heading's last, or the column itself.
    std::vector<std::pair<int, double>> groups;  // first column, pixels
    for (int c = 1; c <= lastColumn;) {
        const int right =
            std::min(lastColumn, std::max(c, ws.Cells(headingRow, c).MergeArea().rect().right));
        groups.emplace_back(c, pixels(c, right));
        c = right + 1;
    }
    const double repeated =
        pixels(page.repeatColumns->left, std::min(page.repeatColumns->right, lastColumn));
    // The columns that begin the second strip on at `percent`, groups whole.
    const auto breaksAt = [&](int percent) {
        const double across = PagePixelsAcross(page) * 100.0 / percent * kColumnSlack;
        std::vector<int> breaks;
        double used = 0.0;
        for (const auto& [first, width] : groups) {
            if (used > 0.0 && used + width > across) {
                breaks.push_back(first);
                used = repeated;
            }
            used += width;
        }
        return breaks;
    };
    const int fitted = static_cast<int>(std::floor(PrintScale(ws, page, lastColumn) * 100.0));
    const double smallest = SmallestTextPoints(ws, lastColumn);
    const double readable = smallest > 0.0
                                ? std::min(kReadableScale, kSmallestReadablePoints / smallest)
                                : kReadableScale;
    const int least = static_cast<int>(std::ceil(readable * 100.0));
    int percent = least;
    for (int p = fitted; p >= least; --p) {
        if (static_cast<int>(breaksAt(p).size()) < page.fitWidth) {
            percent = p;
            break;
        }
    }
    page.fitToPages = false;
    page.scale = percent;
    page.columnBreaks = breaksAt(percent);
    ws.setPageSetup(page);
}

bool ShortenRowsToText(sheet::Worksheet ws, int first, int last) {
    const int lastColumn = ws.LastCell().column();
    std::vector<std::pair<int, double>> heights;
    for (int r = first; r <= last; ++r) {
        double need = 0.0;
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            const sheet::CellStyle style = cell.style();
            // Wrapped, turned or taller texts make the row grow below, as saving does.
            if (area.top != r || area.bottom != r || area.left != c || style.wrapText ||
                style.rotation != 0 || !HoldsSomething(cell)) {
                continue;
            }
            const std::optional<double> height = sheet::RowHeightForLines(style, 1);
            if (!height) {
                return false;
            }
            need = std::max(need, *height);
        }
        if (need > 0.0 && need < ws.Rows(r).rowHeight()) {
            heights.emplace_back(r, need);
        }
    }
    for (const auto& [row, height] : heights) {
        ws.Rows(row).setRowHeight(height);
    }
    return ws.FitRowsToText();
}

void RaiseTextBelowReadable(sheet::Worksheet ws, int lastColumn) {
    // Text printed this small is raised; what prints near 6 points is left as the form has it.
    constexpr double kTooSmallPoints = 5.5;
    const double scale = PrintScale(ws, ws.pageSetup(), lastColumn);
    if (scale >= 1.0) {
        return;
    }
    // Whole or half points, as a spreadsheet program offers them.
    const double readable = std::ceil(kSmallestReadablePoints / scale * 2.0) / 2.0;
    const int lastRow = ws.LastCell().row();
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            if (area.top != r || area.left != c || !HoldsSomething(cell) ||
                cell.style().fontSize * scale >= kTooSmallPoints) {
                continue;
            }
            ws.Range(area.top, area.left, area.bottom, area.right).font().setSize(readable);
        }
    }
}

void FitWrittenStripsToPage(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty()) {
        return;
    }
    const auto width = [&](int c) { return ShownColumnPixels(ws, c); };
    const double repeated = RepeatedColumnPixels(ws, page);
    std::vector<int> starts = page.columnBreaks;
    std::sort(starts.begin(), starts.end());
    double widest = 0.0;
    double strip = 0.0;
    for (int c = 1; c <= lastColumn; ++c) {
        if (std::binary_search(starts.begin(), starts.end(), c)) {
            widest = std::max(widest, strip);
            strip = repeated;
        }
        strip += width(c);
    }
    widest = std::max(widest, strip);
    const int fits =
        static_cast<int>(std::floor(PagePixelsAcross(page) * kColumnSlack / widest * 100.0));
    page.scale = std::max(10, std::min(page.scale, fits));
    ws.setPageSetup(page);
}

void PrintWrittenStripsAtReadableScale(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty()) {
        return;
    }
    page.scale = std::min(page.scale, SmallestReadableScale(ws, lastColumn));
    ws.setPageSetup(page);
}

bool WidenToContent(sheet::Range area) {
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
            if (merged.left != merged.right || merged.top != r) {
                continue;
            }
            const QString text = cell.text();
            const sheet::CellStyle style = cell.style();
            if (text.isEmpty() || (style.wrapText && !cell.value().isNumber())) {
                continue;
            }
            const std::optional<double> width = sheet::ColumnWidthForText(text, style);
            if (!width) {
                return false;
            }
            widest = std::max(widest, *width);
        }
        widths.push_back(widest);
    }
    for (int c = rect.left; c <= right; ++c) {
        sheet::Range column = ws.Columns(c);
        const double width = widths[std::size_t(c - rect.left)];
        if (width > column.columnWidth()) {
            column.setColumnWidth(std::min(width, 255.0));
        }
    }
    return true;
}

void WrapHeadingWhole(sheet::Range area) {
    area.setWrapText(true);
    const sheet::CellRect rect = area.rect();
    const sheet::Worksheet ws = area.worksheet();
    const sheet::Range heading = ws.Cells(rect.top, rect.left);
    const std::optional<double> word = sheet::LongestWordPixels(heading.text(), heading.style());
    if (!word) {
        return;  // no font to measure with: the widths stay as laid out
    }
    WidenLastColumnUntil(ws, rect.left, rect.right, *word);
}

void FitBrokenPagesToHeight(sheet::Worksheet ws, int lastColumn) {
    // Heights as the saved file will have them; without a font they stay as they are.
    ws.FitRowsToText();
    sheet::PageSetup page = ws.pageSetup();
    if (page.rowBreaks.empty()) {
        return;
    }
    const int lastRow = ws.LastCell().row();
    const auto height = [&](int row) {
        return ws.Rows(row).hidden() ? 0.0 : ws.Rows(row).rowHeight();
    };
    double repeated = 0.0;
    if (page.repeatRows) {
        for (int r = page.repeatRows->top; r <= page.repeatRows->bottom; ++r) {
            repeated += height(r);
        }
    }
    std::vector<int> starts = page.rowBreaks;
    std::sort(starts.begin(), starts.end());
    starts.insert(starts.begin(), page.printArea ? page.printArea->top : 1);
    starts.push_back(lastRow + 1);
    double tallest = 0.0;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        double rows = i > 0 ? repeated : 0.0;
        for (int r = starts[i]; r < starts[i + 1]; ++r) {
            rows += height(r);
        }
        tallest = std::max(tallest, rows);
    }
    const double pageHeight = PageHeightPoints(page);
    const double scale = PrintScale(ws, page, lastColumn);
    if (tallest * scale <= pageHeight) {
        return;
    }
    page.fitToPages = false;
    page.scale = std::max(10, static_cast<int>(std::floor(pageHeight / tallest * 100.0)));
    ws.setPageSetup(page);
}

double FirstPagePixelsAcross(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    return PagePixelsAcross(page) / PrintScale(ws, page, lastColumn);
}

int LastColumnOnFirstPage(const sheet::Worksheet& ws, int lastColumn, int upTo, double width) {
    const double pixels = FirstPagePixelsAcross(ws, lastColumn) * kColumnSlack;
    const auto own = [&](int c) { return ShownColumnPixels(ws, c); };
    int last = upTo > 0 ? upTo : lastColumn;
    // A written column break ends the first page: the columns before it all print there, so a
    // column widened among them pushes none onto the next page but needs room on this one.
    double rest = 0.0;
    const std::vector<int>& breaks = ws.pageSetup().columnBreaks;
    if (!breaks.empty()) {
        const int firstBreak = *std::min_element(breaks.begin(), breaks.end());
        last = std::min(last, firstBreak - 1);
        for (int c = 1; c < firstBreak; ++c) {
            rest += own(c);
        }
    }
    double used = 0.0;
    int within = 1;
    for (int c = 1; c <= last; ++c) {
        rest = std::max(0.0, rest - own(c));
        if (used + std::max(own(c), sheet::ColumnPixels(width)) + rest <= pixels) {
            within = c;
        }
        used += own(c);
    }
    return within;
}

int FirstColumnOfLastStrip(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    // Written column breaks set the strips whatever the columns' drawn widths.
    int written = 1;
    for (const int start : page.columnBreaks) {
        if (start <= lastColumn) {
            written = std::max(written, start);
        }
    }
    if (!page.columnBreaks.empty()) {
        return written;
    }
    const auto width = [&](int c) { return ShownColumnPixels(ws, c); };
    const double repeated = RepeatedColumnPixels(ws, page);
    const double across = FirstPagePixelsAcross(ws, lastColumn);
    int latest = 1;
    for (const double slack : {0.95, 1.0}) {
        int start = 1;
        double used = 0.0;
        for (int c = 1; c <= lastColumn; ++c) {
            if (used > 0.0 && used + width(c) > across * slack) {
                start = c;
                used = repeated;
            }
            used += width(c);
        }
        latest = std::max(latest, start);
    }
    return latest;
}

void WidenColumnsToFigures(const sheet::Range& area) {
    const sheet::Worksheet ws = area.worksheet();
    const sheet::CellRect rect = area.rect();
    const sheet::Range lastCell = ws.LastCell();
    const int bottom = std::min(rect.bottom, lastCell.row());
    const int right = std::min(rect.right, lastCell.column());
    for (int r = rect.top; r <= bottom; ++r) {
        for (int c = rect.left; c <= right; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect merged = cell.MergeArea().rect();
            if (merged.top != r || merged.left != c || !cell.value().isNumber()) {
                continue;
            }
            const std::optional<double> need = sheet::TextPixels(cell.text(), cell.style());
            if (!need) {
                return;  // no font to measure with: the widths stay as laid out
            }
            WidenLastColumnUntil(ws, merged.left, merged.right, *need);
        }
    }
}

namespace {

// Prints the rows of a sheet fitted to one page across (`inStrips`: to several) that run over one
// page down on one page down, where the scale that takes them there in the rows another program
// makes still reads by `reads(that scale, the scale it prints at now)`; true when the sheet prints
// on one page down then (or did already).
template <typename Reads>
bool FitRowsOnOnePageDown(sheet::Worksheet ws, int lastColumn, bool inStrips, Reads reads) {
    // Heights as the saved file will have them; without a font they stay as they are.
    ws.FitRowsToText();
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || (page.fitWidth > 1) != inStrips || page.fitWidth < 1 ||
        !page.rowBreaks.empty()) {
        return false;
    }
    const double rows = PrintedRowsPoints(ws, page);
    const double scale = PrintScale(ws, page, lastColumn);
    const double pageHeight = PageHeightPoints(page);
    if (rows * scale <= pageHeight) {
        return true;
    }
    if (!reads(pageHeight / (rows * kShorterRows), scale)) {
        return false;
    }
    // The office program fits the page itself: its row heights differ a little from ours.
    page.fitHeight = 1;
    ws.setPageSetup(page);
    return true;
}

}  // namespace

bool FitOnOnePageReadably(sheet::Worksheet ws, int lastColumn) {
    constexpr double kReadableShare = 0.75;
    return FitRowsOnOnePageDown(ws, lastColumn, false, [](double down, double scale) {
        return down >= scale * kReadableShare;
    });
}

bool FitStripsOnOnePageDown(sheet::Worksheet ws, int lastColumn) {
    return FitRowsOnOnePageDown(ws, lastColumn, true, [&](double down, double scale) {
        return down >= scale || ReadableAt(down, SmallestTextPoints(ws, lastColumn));
    });
}

void KeepRowsOnOnePage(sheet::Worksheet ws, int first, int last, bool withTheRowsBefore) {
    // Heights as the saved file will have them; without a font they stay as they are.
    ws.FitRowsToText();
    sheet::PageSetup page = ws.pageSetup();
    const double scale = PrintScale(ws, page, ws.LastCell().column());
    const auto height = [&](int row) {
        return ws.Rows(row).hidden() ? 0.0 : ws.Rows(row).rowHeight() * scale;
    };
    const double pageHeight = PageHeightPoints(page);
    double repeated = 0.0;
    if (page.repeatRows) {
        for (int r = page.repeatRows->top; r <= page.repeatRows->bottom; ++r) {
            repeated += height(r);
        }
    }
    // Lays the rows out on pages as a spreadsheet program does, up to the block's last row, with
    // the rows `factor` times their height; the row that starts the page the block ends on.
    const int top = page.printArea ? page.printArea->top : 1;
    const auto lastPageStart = [&](double factor) {
        int pageStart = top;
        double used = 0.0;
        for (int r = top; r <= last; ++r) {
            const bool manual = r > top && std::find(page.rowBreaks.begin(), page.rowBreaks.end(),
                                                     r) != page.rowBreaks.end();
            if (manual || (used > 0.0 && used + height(r) * factor > pageHeight)) {
                pageStart = r;
                used = page.repeatRows && page.repeatRows->bottom < r ? repeated * factor : 0.0;
            }
            used += height(r) * factor;
        }
        return pageStart;
    };
    double block = repeated;
    for (int r = first; r <= last; ++r) {
        block += height(r);
    }
    const int pageStart = lastPageStart(1.0);
    const bool splitWhenShorter = lastPageStart(kShorterRows) > first;
    const bool split = pageStart > first || splitWhenShorter;
    // Split only where rows run shorter: the page the block shares at full height may start
    // with the break instead, so that no page holds the rows before the block alone.
    const int breakRow =
        withTheRowsBefore && splitWhenShorter && pageStart < first && pageStart > top ? pageStart
                                                                                      : first;
    // A block taller than a page is left to break where it must. A block whose first row starts
    // a page anyway gets the break written too, for the programs whose rows run shorter.
    const bool written =
        std::find(page.rowBreaks.begin(), page.rowBreaks.end(), breakRow) != page.rowBreaks.end();
    if ((split || pageStart == first) && first > top && !written && block <= pageHeight) {
        page.rowBreaks.push_back(breakRow);
        std::sort(page.rowBreaks.begin(), page.rowBreaks.end());
        ws.setPageSetup(page);
    }
}
