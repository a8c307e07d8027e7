/*
 * Counts printed pages as strips across times pages down, taking the strips from written breaks
 * first, then from the fit, and otherwise from a trial layout that is not written to the sheet.
 */
#include <algorithm>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"

namespace paper {

int PrintedPages(sheet::Worksheet ws) {
    const sheet::PageSetup page = ws.pageSetup();
    const int first = page.printArea ? page.printArea->left : 1;
    const int last = page.printArea ? page.printArea->right : ws.LastCell().column();
    const double scale = PrintScale(ws, page, last);
    int strips = 1;
    if (!page.columnBreaks.empty()) {
        strips = static_cast<int>(page.columnBreaks.size()) + 1;
    } else if (page.fitToPages) {
        strips = std::max(1, page.fitWidth);
    } else {
        // At its own scale the office program lays the strips itself, column by column.
        const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, last);
        // Repeated columns are not laid out as strip content: with columns 1 to 2 repeated, the
        // layout begins at 3, or at the print area's first column if that is later.
        const int after =
            page.repeatColumns ? std::max(first, page.repeatColumns->right + 1) : first;
        // Breaks stand between strips, so two of them added to the initial 1 make three.
        strips += static_cast<int>(LayStrips(SingleColumns(widths, after, last),
                                             OfficeStripPixels(page, scale), widths.repeated(page))
                                       .breaks.size());
    }
    int down = PagesDownAt(ws, scale);
    // A `fitHeight` of 0 sets no limit on the pages down.
    if (page.fitToPages && page.fitHeight > 0) {
        down = std::min(down, page.fitHeight);
    }
    return strips * down;
}

}  // namespace paper
