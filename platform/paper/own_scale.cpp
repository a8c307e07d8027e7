/*
 * Turns a sheet fitted to pages into one printed at a fixed percentage, writes column breaks that
 * hold at that percentage, and shrinks or lays again strips that have grown too wide. Each step
 * edits its own copy of the page setup, which takes effect only once it is set back on the sheet.
 * Breaks are written only with the fit off, so the switch to an own scale comes first and the
 * check for overrunning strips last.
 */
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
    const double pixels =
        PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn).sum(1, lastColumn);
    page.fitToPages = false;
    page.scale = PercentFittingStrip(page, pixels);
    ws.setPageSetup(page);
}

void PrintAtFittedScale(sheet::Worksheet ws, int lastColumn) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages) {
        return;
    }
    if (page.fitWidth == 1) {
        PrintOnePageAcrossAtOwnScale(ws, lastColumn);
        return;
    }
    // The scale is asked for while `page` still says fitted, so the flag is cleared after it.
    // Rounding down, 0.687 to 68, keeps the columns from printing larger than the fit had them.
    page.scale = static_cast<int>(std::floor(PrintScale(ws, page, lastColumn) * 100.0));
    page.fitToPages = false;
    ws.setPageSetup(page);
}

void WriteStripsAtOwnScale(sheet::Worksheet ws, int lastColumn, int groupRow) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || !page.columnBreaks.empty() || !page.repeatColumns || page.scale <= 0) {
        return;
    }
    // Laid at the stored widths, a strip may come out wider than the page in the office program,
    // which breaks it once more.
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    page.columnBreaks = LayStrips(MergedAreaBlocks(ws, widths, groupRow, lastColumn),
                                  StripRoom(page, page.scale / 100.0), widths.repeated(page))
                            .breaks;
    ws.setPageSetup(page);
}

void FitWrittenStripsToPage(sheet::Worksheet ws, int lastColumn, double chosenPoints,
                            int shrinksTo) {
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty() || page.scale <= 0) {
        return;
    }
    const double widest =
        WidestWrittenStrip(PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn), page);
    const int fits = PercentFittingStrip(page, widest);
    // All or nothing: at 80 per cent with strips that fit at 72, a least scale of 70 gives 72, but
    // one of 75 leaves 80 and the strips still running over.
    if (fits >= page.scale ||
        fits < PercentShrinkingReadably(page.scale / 100.0, SmallestTextPoints(ws, lastColumn),
                                        chosenPoints, shrinksTo)) {
        return;
    }
    page.scale = fits;
    ws.setPageSetup(page);
}

bool LayWrittenStripsAgainWhereTheyRunOver(sheet::Worksheet ws, int lastColumn, int blockRow,
                                           double chosenPoints, int shrinksTo) {
    // Shrinking is tried first and may change the scale, so the page setup is read only after it.
    FitWrittenStripsToPage(ws, lastColumn, chosenPoints, shrinksTo);
    sheet::PageSetup page = ws.pageSetup();
    if (page.fitToPages || page.columnBreaks.empty() || page.scale <= 0) {
        return false;
    }
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn);
    // The shrinking step reports nothing, so the strips are measured again: had it worked, the
    // fitting scale would now equal the page's.
    if (PercentFittingStrip(page, WidestWrittenStrip(widths, page)) >= page.scale) {
        return false;
    }
    page.columnBreaks = LayStrips(MergedAreaBlocks(ws, widths, blockRow, lastColumn),
                                  StripRoom(page, page.scale / 100.0), widths.repeated(page))
                            .breaks;
    ws.setPageSetup(page);
    return true;
}

void RaiseHeaderFooterBelowReadable(sheet::Worksheet ws, int lastColumn) {
    constexpr double kOwnPoints = 10.0;
    sheet::PageSetup page = ws.pageSetup();
    const double scale = PrintScale(ws, page, lastColumn);
    if (PrintsReadably(kOwnPoints, scale)) {
        return;
    }
    // A header's size code takes whole points.
    const QString size =
        QStringLiteral("&%1").arg(static_cast<int>(PointsPrintingReadably(scale, 1.0)));
    // One size code anywhere counts for the whole text, so its other sections stay unsized too.
    static const QRegularExpression sized(QStringLiteral("&\\d"));
    // A section whose text begins with a digit would run into the size's digits: it keeps its own.
    static const QRegularExpression section(QStringLiteral("&([LCR])(?!\\d)"));
    for (QString* text : {&page.header, &page.footer}) {
        if (text->isEmpty() || text->contains(sized)) {
            continue;
        }
        // With a size of 12, "&LTotal&R2024" becomes "&L&12Total&R2024": the right section begins
        // with a digit and is passed over. Text without section codes takes the size in front,
        // under the same rule.
        if (text->contains(QRegularExpression(QStringLiteral("&[LCR]")))) {
            text->replace(section, QStringLiteral("&\\1") + size);
        } else if (!text->front().isDigit()) {
            text->prepend(size);
        }
    }
    ws.setPageSetup(page);
}

}  // namespace paper
