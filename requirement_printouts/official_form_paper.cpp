#include "requirement_printouts/official_form_paper.h"

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/signatures.h"

namespace {

// The signature block's last column, its groups side by side.
constexpr int kSignaturesRight = 26;

// The signatures' captions in rows `top` to `top` + `rows` - 1 show whole at the user's size.
void WidenSignatureCaptions(sheet::Worksheet ws, int top, int rows, int lastColumn) {
    for (int r = top; r < top + rows; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const sheet::Range area = ws.Cells(r, c).MergeArea();
            if (area.rect().top == r && area.rect().left == c && !area.text().isEmpty()) {
                paper::WidenToLongestWord(area);
            }
        }
    }
}

// Where the user asked for the table's heading on every page, its rows (the dish and category
// headings over the products) print atop each page down as the sheet's repeated rows, so a page
// that the paper's height begins among the products carries them too, and the pages are
// reckoned with them. The copies written among the products would print them twice: they are
// hidden, and each page they began begins with the products under them.
void RepeatHeadingOnEveryPage(sheet::Worksheet ws, const OfficialFormPositions& at) {
    if (!at.repeatHeader) {
        return;
    }
    // The header rows B + 1 to B + 7, the key rows under them gone.
    constexpr int kHeadingRows = 7;
    sheet::PageSetup page = ws.pageSetup();
    page.repeatRows = sheet::CellRect{at.B + 1, 1, at.B + kHeadingRows, sheet::kMaxColumns};
    page.rowBreaks.clear();
    for (const int pageEnd : at.pageEnds) {
        const int copy = OfficialFormPositions::headerCopyRow(pageEnd) - 2;
        ws.Rows(copy, copy + kHeadingRows - 1).setHidden(true);
        page.rowBreaks.push_back(copy + kHeadingRows);
    }
    ws.setPageSetup(page);
}

// The sheet whose head stacked over its narrow table: prints on one page across, the signatures'
// groups side by side where the table's text still reads so, else one under the other; the
// table's heading with the first product, each product's rows and the last product with the
// signatures on one page.
void LayNarrowOfficialForm(sheet::Worksheet ws, const OfficialFormPositions& at,
                           const StackedHead& head) {
    // The rows moved down by the head's and up by the two key rows removed.
    const auto row = [&](int written) { return written - 2 + head.addedRows; };
    const int signatureTop = at.E - 1 + head.addedRows;
    const int firstProduct = at.productRows.empty() ? 0 : row(at.productRows.front());
    int lastColumn = head.lastColumn;
    int signatureRows = kSignatureRows;
    if (kSignaturesRight <= lastColumn ||
        (firstProduct > 0 && paper::PrintsOnePageAcrossReadably(ws, kSignaturesRight, 0, 0.0,
                                                                firstProduct, signatureTop - 1))) {
        lastColumn = std::max(lastColumn, kSignaturesRight);
    } else {
        StackSignatureGroups(ws, signatureTop, 0);
        signatureRows = kStackedSignatureRows;
    }
    WidenSignatureCaptions(ws, signatureTop, signatureRows, lastColumn);
    paper::FitPagesAcrossReadably(ws, lastColumn);
    paper::PrintOnePageAcrossAtOwnScale(ws, lastColumn);
    // The form's own small captions read at the scale the user's sizes print at.
    paper::RaiseTextBelowReadable(ws, lastColumn);
    paper::RaiseHeaderFooterBelowReadable(ws, lastColumn);
    std::vector<int> starts{at.B + 1 + head.addedRows};
    for (std::size_t k = 1; k < at.productRows.size(); ++k) {
        starts.push_back(row(at.productRows[k]));
    }
    paper::KeepRowBlocksOnPages(ws, starts, signatureTop + signatureRows - 1);
}

}  // namespace

void LayOfficialFormOnPaper(sheet::Worksheet ws, const OfficialFormPositions& at) {
    RepeatHeadingOnEveryPage(ws, at);
    if (const std::optional<StackedHead> head =
            StackOfficialHeadOverNarrowTable(ws, at.T, at.L - 1)) {
        LayNarrowOfficialForm(ws, at, *head);
        return;
    }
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
    paper::RaiseHeaderFooterBelowReadable(ws, at.L - 1);
    // The head's figures raised with them (the code box's date) still show whole.
    paper::WidenColumnsToFigures(ws.Range(1, 1, at.B + added, at.L - 1));
    paper::FitBrokenPagesToHeight(ws, at.L - 1);
    if (!ws.pageSetup().repeatColumns) {
        KeepOfficialHeadOnFirstPage(
            ws, paper::CodesColumnOnFirstPage(ws, at.L - 1, kOfficialCodesColumn));
        return;
    }
    const int top = signatureTop + added;
    // The strips as laid out here, none parting a pair's figures, the code box within the first:
    // the signatures follow the last, and the headings over several columns read on each strip
    // they print on.
    const int codes = paper::LayStripsWithRoomForCodes(ws, kOfficialCodesColumn, [&] {
        paper::WriteStripsAtOwnScale(ws, at.L - 1, at.B + 5 + added);
    });
    KeepOfficialHeadOnFirstPage(ws, codes);
    // A column the strips could not make room for may have widened the first strip.
    paper::FitWrittenStripsToPage(ws, at.L - 1);
    constexpr int kHeadingRows = 4;
    paper::SplitCaptionsAtColumnBreaks(ws, at.B + 1 + added, at.B + kHeadingRows + added);
    // Stacked, the block may not fit under the last page's products at the scale the pages
    // were fitted at: it takes the last product, whose two rows end a row above it, onto the
    // next page rather than shrinking every page, and that page shares the page before it.
    if (const std::optional<int> rows = EndWithSignatures(ws, top, kRowNamesRight - 1, at.L - 1)) {
        // On the last strip, which the block may run past the table's last column on.
        const int lastColumn = std::max(at.L - 1, ws.LastCell().column());
        WidenSignatureCaptions(ws, top, *rows, lastColumn);
        paper::FitWrittenStripsToPage(ws, lastColumn);
        paper::KeepRowsOnOnePage(ws, top - 2, top + *rows - 1);
        std::vector<int> starts;
        for (const int first : at.productRows) {
            starts.push_back(first - 2 + added);
        }
        paper::ShareTheLastPage(ws, starts, top + *rows - 1);
    }
}
