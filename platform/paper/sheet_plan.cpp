/*
 * Runs the paper steps in the order they need, choosing between them by the parts a printout
 * names. Nothing is kept here between the calls: the scale and the strips live in the worksheet's
 * page setup, which one step writes and the next reads back. LayAcross therefore has to come
 * before LayDown.
 */
#include "platform/paper/sheet_plan.h"

#include <algorithm>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"

namespace paper {

StripsLaid LayAcross(sheet::Worksheet ws, const ColumnParts& parts) {
    if (parts.rowNameColumns > 0) {
        // Written before the fitting, which reads the page setup anew: BreakStripsBetweenBlocks
        // returns without writing a break where no columns repeat.
        sheet::PageSetup page = ws.pageSetup();
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, parts.rowNameColumns};
        ws.setPageSetup(page);
    }
    FitPagesAcrossReadably(ws, parts.lastColumn);
    if (!parts.blockStarts.empty()) {
        BreakStripsBetweenBlocks(ws, parts.lastColumn, parts.blockStarts);
    } else if (parts.rowNameColumns > 0) {
        KeepStripsReadable(ws, parts.lastColumn);
    }
    // Asked last, since the steps above may still change the scale and the breaks.
    return {!PrintsOnePageAcross(ws, parts.lastColumn), LastColumnOnFirstPage(ws, parts.lastColumn),
            FirstColumnOfLastStrip(ws, parts.lastColumn)};
}

void LayDown(sheet::Worksheet ws, int lastColumn, const RowParts& rows) {
    // The strips are tried only where one page was not asked for or could not be had.
    if ((rows.onePageWhereReadable && FitOnOnePageReadably(ws, lastColumn)) ||
        (rows.eachStripOnOnePageDown && FitStripsOnOnePageDown(ws, lastColumn))) {
        return;
    }
    for (const auto& [first, last] : rows.keptTogether) {
        KeepRowsOnOnePage(ws, first, last);
    }
    const RowLabels& labels = rows.labels;
    if (labels.first > 0 && labels.keptLast >= labels.first) {
        KeepRowLabelsWhole(ws, labels.withFirst, labels.first, labels.keptLast, labels.left,
                           labels.right);
    }
    KeepRowBlocksOnPages(ws, rows.blockStarts, rows.blocksLast);
    if (rows.lastPageShared) {
        ShareTheLastPage(ws, rows.blockStarts, rows.blocksLast);
    }
    // Without names, no columns to look for them in.
    KeepRowsOnOnePageFromFirstFitting(ws, rows.endFrom, rows.end, std::max(labels.left, 1),
                                      labels.left > 0 ? labels.right : 0);
    if (labels.first > 0 && labels.namedLast >= labels.first) {
        SplitRowLabelsAtPageStarts(ws, labels.first, labels.namedLast, labels.left, labels.right);
    }
}

}  // namespace paper
