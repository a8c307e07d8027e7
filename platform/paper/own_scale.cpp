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

}  // namespace paper
