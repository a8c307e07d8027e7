#include "requirement_printouts/official_form_paper.h"

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/signatures.h"

void LayOfficialFormOnPaper(sheet::Worksheet ws, const OfficialFormPositions& at) {
    const int signatureTop = at.E - 1;
    // The products' names, codes and units, the key column gone.
    constexpr int kRowNamesRight = 7;
    paper::RepeatRowNamesAcross(ws, kRowNamesRight, signatureTop);
    paper::PrintStripsAtReadableScale(ws, at.L - 1);
    const int added = KeepOfficialHeadRightOfRowNames(ws, at.T);
    // The form's pages are set by its header copies; the signatures end the last one.
    paper::FitBrokenPagesToHeight(ws, at.L - 1);
    // The captions under the signature lines read at that scale too; their rows grow, so the
    // pages are fitted again.
    paper::RaiseTextBelowReadable(ws, at.L - 1);
    paper::FitBrokenPagesToHeight(ws, at.L - 1);
    KeepOfficialHeadOnFirstPage(ws, at.L - 1);
    // Last, as the head may have widened a column of the first strip: the signatures end the
    // document on the last strip.
    if (!ws.pageSetup().repeatColumns) {
        return;
    }
    const int top = signatureTop + added;
    // Stacked, the block may not fit under the last page's products at the scale the pages
    // were fitted at: it takes the last product, whose two rows end a row above it, onto a page
    // of its own rather than shrinking every page.
    if (const std::optional<int> rows = EndWithSignatures(ws, top, kRowNamesRight - 1, at.L - 1)) {
        paper::KeepRowsOnOnePage(ws, top - 2, top + *rows - 1);
    }
}
