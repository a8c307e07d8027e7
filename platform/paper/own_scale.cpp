#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"

namespace paper {

void PrintOnePageAcrossAtOwnScale(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth != 1) {
        return;
    }
    const double pixels = PrintedColumns(ws, lastColumn).sum(1, lastColumn);
    const int fits = static_cast<int>(
        std::floor(PagePixelsAcross(page) * kWrittenStripSlack / std::max(pixels, 1.0) * 100.0));
    page.fitToPages = false;
    page.scale = std::clamp(fits, 10, 100);
    ws.setPageSetup(page);
}

namespace {

// Columns 1 to `last` as the office program prints them, wider than the stored widths count (a
// hidden one takes none); [0] is unused. A cell nothing was written to has the workbook's
// standard style.
std::vector<double> OfficePixels(const sheet::Worksheet& ws, int last) {
    const sheet::CellStyle standard = ws.Cells(sheet::kMaxRows, sheet::kMaxColumns).style();
    std::vector<double> pixels(std::size_t(std::max(last, 0)) + 1, 0.0);
    for (int c = 1; c <= last; ++c) {
        const sheet::Range column = ws.Columns(c);
        pixels[std::size_t(c)] =
            column.hidden() ? 0.0 : OfficeColumnPixels(column.columnWidth(), standard);
    }
    return pixels;
}

double Sum(const std::vector<double>& pixels, int left, int right) {
    double total = 0.0;
    for (int c = std::max(left, 1); c <= std::min(right, int(pixels.size()) - 1); ++c) {
        total += pixels[std::size_t(c)];
    }
    return total;
}

}  // namespace

void WriteStripsAtOwnScale(sheet::Worksheet ws, int lastColumn, int groupRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || !page.columnBreaks.empty() || !page.repeatColumns || page.scale <= 0) {
        return;
    }
    // Laid at the stored widths, a strip may come out wider than the page in the office program,
    // which breaks it once more.
    const std::vector<double> pixels = OfficePixels(ws, lastColumn);
    std::vector<ColumnBlock> groups;
    for (int c = 1; c <= lastColumn;) {
        const int right =
            std::min(lastColumn, std::max(c, ws.Cells(groupRow, c).MergeArea().rect().right));
        groups.push_back({c, Sum(pixels, c, right)});
        c = right + 1;
    }
    const double across = PagePixelsAcross(page) * 100.0 / page.scale * kOfficeStripSlack;
    page.columnBreaks =
        LayStrips(groups, across, Sum(pixels, page.repeatColumns->left, page.repeatColumns->right))
            .breaks;
    ws.setPageSetup(page);
}

void FitWrittenStripsToOfficePage(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty() || page.scale <= 0) {
        return;
    }
    const std::vector<double> pixels = OfficePixels(ws, lastColumn);
    const double repeated =
        page.repeatColumns ? Sum(pixels, page.repeatColumns->left, page.repeatColumns->right) : 0.0;
    std::vector<int> starts = page.columnBreaks;
    std::sort(starts.begin(), starts.end());
    starts.push_back(lastColumn + 1);
    double widest = 0.0;
    int left = 1;
    for (const int start : starts) {
        widest = std::max(widest, (left > 1 ? repeated : 0.0) + Sum(pixels, left, start - 1));
        left = start;
    }
    const int fits = static_cast<int>(
        std::floor(PagePixelsAcross(page) * kOfficeStripSlack / std::max(widest, 1.0) * 100.0));
    // Text that printed at a readable size keeps to it; other text reads as ReadableAt has it.
    const double smallest = SmallestTextPoints(ws, lastColumn);
    const bool reads = PrintsReadably(smallest, page.scale / 100.0)
                           ? PrintsReadably(smallest, fits / 100.0)
                           : ReadableAt(fits / 100.0, smallest);
    if (fits >= page.scale || !reads) {
        return;
    }
    page.scale = fits;
    ws.setPageSetup(page);
}

void RaiseHeaderFooterBelowReadable(sheet::Worksheet ws, int lastColumn) {
    constexpr double kOwnPoints = 10.0;
    sheet::PageSetup page = ws.pageSetup();
    const double scale = PrintScale(ws, page, lastColumn);
    if (PrintsReadably(kOwnPoints, scale)) {
        return;
    }
    const QString size =
        QStringLiteral("&%1").arg(static_cast<int>(std::ceil(kReadablePoints / scale)));
    static const QRegularExpression sized(QStringLiteral("&\\d"));
    // A section whose text begins with a digit would run into the size's digits: it keeps its own.
    static const QRegularExpression section(QStringLiteral("&([LCR])(?!\\d)"));
    for (QString* text : {&page.header, &page.footer}) {
        if (text->isEmpty() || text->contains(sized)) {
            continue;
        }
        if (text->contains(QRegularExpression(QStringLiteral("&[LCR]")))) {
            text->replace(section, QStringLiteral("&\\1") + size);
        } else if (!text->front().isDigit()) {
            text->prepend(size);
        }
    }
    ws.setPageSetup(page);
}

}  // namespace paper
