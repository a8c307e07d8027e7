#include "requirement_printouts/new_template_paper.h"

#include <optional>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "requirement_printouts/new_template_head.h"
#include "requirement_printouts/print_settings.h"
#include "requirement_printouts/signatures.h"

double NewTemplateChosenPoints(const PrintFormOptions& options) {
    return ChosenTablePoints(
        FontSizePoints(options.fontSize),
        options.quantityFontSize ? FontSizePoints(*options.quantityFontSize) : 0.0,
        FontSizePoints(options.totalFontSize));
}

std::optional<int> LayNewTemplateOnPaper(sheet::Worksheet ws, const NewTemplatePositions& at,
                                         double chosenPoints, int shrinksTo) {
    const int signatureTop = at.lastProductRow() - 1;
    // Fitted to one page across, the page is fitted to the table rather than the head.
    if (paper::PrintsOnePageAcross(ws, at.L)) {
        KeepNewTemplateHeadWithinTable(ws, at);
    }
    // The products' numbers, names and units.
    constexpr int kRowNamesRight = 8;
    paper::RepeatRowNamesAcross(ws, kRowNamesRight, signatureTop);
    // A strip begins only with a dish or the totals, so that no dish's heading prints cut;
    // a group's heading over dishes of two strips is written on each.
    BreakNewTemplateStripsWithRoomForCodes(
        ws, at, NewTemplateStripStarts(ws, at, chosenPoints, shrinksTo), chosenPoints, shrinksTo);
    // As small as reads, the strips hold more of the products on a page.
    paper::PrintWrittenStripsAtReadableScale(ws, at.L, chosenPoints);
    const int laidFor = ws.pageSetup().scale;
    paper::SplitCaptionsAtColumnBreaks(ws, at.d + 12, at.d + 12);
    // The head's rows added right of them push the products down; it is placed on the first
    // page as the breaks end it.
    const int added = KeepNewTemplateHeadRightOfRowNames(ws, at, chosenPoints);
    // Where the user's large sizes shrink the sheet, the template's captions, smaller than
    // them, and the page numbers in the footer would print too small to read: they are raised,
    // the scale kept, before the rows are kept on pages by their heights.
    paper::RaiseTextBelowReadable(ws, at.L, chosenPoints);
    paper::RaiseHeaderFooterBelowReadable(ws, at.L);
    // A product's name stands over its two rows: they share a page. The working rows above
    // them are gone.
    constexpr int kRemovedRows = 3;
    for (int k = 0; k < at.productCount; ++k) {
        const int row = at.productRow(k) - kRemovedRows + added;
        paper::KeepRowsOnOnePage(ws, row, row + 1);
    }
    KeepNewTemplateCodesOnFirstPage(ws, at.L);
    // The head's figures (the title's date at a large font) show whole where they now stand,
    // the strips fitted again to a column that widened.
    if (const std::optional<sheet::CellRect> heading = ws.pageSetup().repeatRows) {
        paper::WidenColumnsToFigures(ws.Range(1, 1, heading->top - 1, at.L));
        LayNewTemplateStripsAgainWhereTheyRunOver(ws, at, added, chosenPoints, shrinksTo);
    }
    // The head and the table's heading before the first product.
    paper::BeginTableRowsUnderTheHead(ws, at.L, chosenPoints);
    // Last, as the code box may have widened a column of the first strip: the signatures end
    // the document, under the day's sum on the last strip, on the page of the last product,
    // whose two rows end two rows above them.
    const int top = signatureTop + added;
    constexpr int kLastRows = 3;
    constexpr bool kTextsShowWhole = true;
    const int rows = EndWithSignatures(ws, top, kRowNamesRight - 1, at.L, at.d + 12 + added,
                                       kLastRows, chosenPoints, kTextsShowWhole)
                         .value_or(kStackedSignatureRows);
    // Large sizes may make them taller than a page holds at the sheet's scale.
    paper::ScaleToKeepRowsOnOnePage(ws, top - kLastRows, top + rows - 1, at.L, chosenPoints);
    paper::KeepRowsOnOnePage(ws, top - kLastRows, top + rows - 1);
    const sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages && page.scale < laidFor) {
        return page.scale;
    }
    return std::nullopt;
}
