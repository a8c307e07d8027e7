#include "requirement_printouts/official_form_paper.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/sheet_plan.h"
#include "requirement_printouts/official_form_head.h"
#include "requirement_printouts/official_form_sheet.h"
#include "requirement_printouts/signatures.h"

namespace {

// The signature block's first and last columns, its groups side by side.
constexpr int kSignaturesLeft = 2;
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

// Whether the signature groups side by side in rows from `top`, their captions widened to show
// whole at the user's size, leave the table's rows `first` to `last` reading on one page across:
// asked of the widths the groups print at, not the narrower ones before. The widths stay as they
// were where not.
bool SignaturesReadSideBySide(sheet::Worksheet ws, int top, int first, int last) {
    std::vector<double> widths;
    for (int c = 1; c <= kSignaturesRight; ++c) {
        widths.push_back(ws.Columns(c).columnWidth());
    }
    WidenSignatureCaptions(ws, top, kSignatureRows, kSignaturesRight);
    if (paper::PrintsOnePageAcrossReadably(ws, kSignaturesRight, 0, 0.0, first, last)) {
        return true;
    }
    for (int c = 1; c <= kSignaturesRight; ++c) {
        const double width = widths[std::size_t(c - 1)];
        if (ws.Columns(c).columnWidth() != width) {
            ws.Columns(c).setColumnWidth(width);
        }
    }
    return false;
}

// Where the user asked for the table's heading on every page, its rows (the dish and category
// headings over the products) print atop each page down as the sheet's repeated rows, so a page
// that the paper's height begins among the products carries them too, and the pages are
// reckoned with them. The copies written among the products, with the two empty rows over each,
// would print them twice: they are hidden, and each page they began begins with the products
// under them while the sheet's scale is fitted to the form's pages; the pages are laid again
// once it is final (BreakBetweenProducts).
void RepeatHeadingOnEveryPage(sheet::Worksheet ws, const OfficialFormPositions& at) {
    if (!at.repeatHeader) {
        return;
    }
    // The header rows B + 1 to B + 7, the key rows under them gone.
    constexpr int kHeadingRows = 7;
    constexpr int kEmptyRows = 2;
    sheet::PageSetup page = ws.pageSetup();
    page.repeatRows = sheet::CellRect{at.B + 1, 1, at.B + kHeadingRows, sheet::kMaxColumns};
    page.rowBreaks.clear();
    for (const int pageEnd : at.pageEnds) {
        const int copy = OfficialFormPositions::headerCopyRow(pageEnd) - 2;
        ws.Rows(copy - kEmptyRows, copy + kHeadingRows - 1).setHidden(true);
        page.rowBreaks.push_back(copy + kHeadingRows);
    }
    ws.setPageSetup(page);
}

// Drops the pages the form's hidden header copies began: each held a page of the form's own
// size, which at the scale the sheet ends up printing at may be half a sheet of paper.
void DropFormPageBreaks(sheet::Worksheet ws) {
    sheet::PageSetup page = ws.pageSetup();
    page.rowBreaks.clear();
    ws.setPageSetup(page);
}

// Once the sheet's scale and strips are final, its pages end where the paper does, between two
// products (rows from `starts`): each product's rows on one page, the last product with the rows
// under it to `last` (the signatures) on one page where they fit one, which shares the page
// before it rather than standing alone. With `headingRow`, the table's heading from there begins
// a page with the first product where the head leaves too little room for them under it.
void BreakBetweenProducts(sheet::Worksheet ws, const std::vector<int>& starts, int last,
                          int headingRow = 0) {
    DropFormPageBreaks(ws);
    paper::RowParts down;
    if (headingRow > 0 && !starts.empty()) {
        down.keptTogether = {{headingRow, starts.front() + 1}};
    }
    down.blockStarts = starts;
    down.blocksLast = last;
    down.lastPageShared = true;
    paper::LayDown(ws, 0, down);
}

// The sheet whose head stacked over its narrow table: prints on one page across, the signatures'
// groups side by side where the table's text still reads so, else one under the other; the
// table's heading with the first product, each product's rows and the last product with the
// signatures on one page. Whether it then prints so: on one page across, readable there (as
// FitPagesAcrossReadably keeps it), the last product and the signatures whole on one page down.
bool LayNarrowOfficialForm(sheet::Worksheet ws, const OfficialFormPositions& at,
                           const StackedHead& head) {
    // The rows moved down by the head's and up by the two key rows removed.
    const auto row = [&](int written) { return written - 2 + head.addedRows; };
    const int signatureTop = at.E - 1 + head.addedRows;
    const int firstProduct = at.productRows.empty() ? 0 : row(at.productRows.front());
    // The table's rows carry the sizes the user chose: their text sets what must read on one page
    // across, the form's own smaller captions are raised to read after.
    const int tableBottom = firstProduct > 0 ? signatureTop - 1 : 0;
    int lastColumn = head.lastColumn;
    int signatureRows = kSignatureRows;
    if (kSignaturesRight <= lastColumn ||
        (firstProduct > 0 &&
         SignaturesReadSideBySide(ws, signatureTop, firstProduct, tableBottom))) {
        lastColumn = std::max(lastColumn, kSignaturesRight);
    } else {
        StackSignatureGroups(ws, signatureTop, 0);
        signatureRows = kStackedSignatureRows;
    }
    WidenSignatureCaptions(ws, signatureTop, signatureRows, lastColumn);
    paper::FitPagesAcrossReadably(ws, lastColumn, 0.0, firstProduct, tableBottom);
    paper::PrintOnePageAcrossAtOwnScale(ws, lastColumn);
    // The form's own small captions read at the scale the user's sizes print at.
    paper::RaiseTextBelowReadable(ws, lastColumn);
    paper::RaiseHeaderFooterBelowReadable(ws, lastColumn);
    std::vector<int> starts{at.B + 1 + head.addedRows};
    for (std::size_t k = 1; k < at.productRows.size(); ++k) {
        starts.push_back(row(at.productRows[k]));
    }
    const int last = signatureTop + signatureRows - 1;
    DropFormPageBreaks(ws);
    paper::RowParts down;
    down.blockStarts = starts;
    down.blocksLast = last;
    paper::LayDown(ws, lastColumn, down);
    return paper::PrintsOnePageAcross(ws, lastColumn) &&
           paper::RowsFitOnOnePage(ws, starts.back(), last);
}

// The products' names, codes and units, the key column gone: they begin every strip.
constexpr int kRowNamesRight = 7;

// The sheet whose table is narrower than its head where the head stacked over the table does not
// print whole on one page across: the signatures side by side would print the table's text too
// small, stacked they do not fit one page with the table's last rows under its repeated heading.
// The row names begin every strip; the first holds the whole head right of them, stacked under
// the approval, and the table; the signature block stands on a strip of its own beside the
// table's last rows, which it ends the document with. Whether it then prints so: on two strips,
// readable, the last product and the signatures whole on one page down.
bool LayNarrowFormInStrips(sheet::Worksheet ws, const OfficialFormPositions& at) {
    paper::FitPagesAcrossReadably(ws, kOfficialCodesColumn);
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth < 2) {
        return false;
    }
    paper::RepeatRowNamesAcross(ws, kRowNamesRight, at.E - 1);
    const int added = KeepOfficialHeadRightOfRowNames(ws, at.T);
    const int lastColumn = std::max(at.L - 1, StackOfficialHeadRightOfRowNames(ws));
    const int signatureTop = at.E - 1 + added;
    const int firstProduct = at.productRows.empty() ? 0 : at.productRows.front() - 2 + added;
    const int tableBottom = firstProduct > 0 ? signatureTop - 1 : 0;
    // The head and the table on one page across, as a sheet of their columns alone would print.
    page = ws.pageSetup();
    page.fitWidth = 1;
    ws.setPageSetup(page);
    paper::FitPagesAcrossReadably(ws, lastColumn, 0.0, firstProduct, tableBottom);
    if (ws.pageSetup().fitWidth != 1) {
        return false;
    }
    paper::PrintOnePageAcrossAtOwnScale(ws, lastColumn);
    // The signatures' strip begins with the first column past the head's and the table's. The
    // block stands there side by side at the largest scale down to the least the table's text
    // reads at whose room holds it, its columns narrowed to its texts; stacked, under the repeated
    // heading and the last product's rows, it is taller than a page.
    const int strip = lastColumn + 1;
    page = ws.pageSetup();
    const int own = page.scale;
    // The table's own text, before the form's small captions are raised to read.
    const double smallest = paper::SmallestTextPoints(ws, lastColumn, firstProduct, tableBottom);
    const int least = paper::PercentShrinkingReadably(own / 100.0, smallest);
    page.columnBreaks = {strip};
    const int shift = kRowNamesRight - 1;
    const int headingRow = at.B + 1 + added;
    const sheet::CellRect sideBySide{signatureTop, kSignaturesLeft + shift,
                                     signatureTop + kSignatureRows - 1, kSignaturesRight + shift};
    std::optional<int> rows;
    for (int percent = own; !rows && percent >= least; --percent) {
        page.scale = percent;
        ws.setPageSetup(page);
        if (paper::EndWithBlockOnLastStrip(ws, strip, headingRow, sideBySide)) {
            rows = kSignatureRows;
        }
    }
    if (!rows) {
        rows = EndWithSignatures(ws, signatureTop, shift, strip, headingRow, 2);
    }
    if (!rows) {
        return false;
    }
    // The block's columns past the table took the widths its texts need at the user's size there:
    // no caption widens after, and the sheet prints at the largest scale its widest strip fits at.
    const int blockRight = std::max(strip, ws.LastCell().column());
    page = ws.pageSetup();
    page.scale = std::min(
        own, paper::PercentFittingStrip(
                 page, paper::WidestWrittenStrip(
                           paper::PrintedColumns::AsTheOfficeProgramPrints(ws, blockRight), page)));
    ws.setPageSetup(page);
    // The form's own small captions read at the scale the user's sizes print at.
    paper::RaiseTextBelowReadable(ws, blockRight);
    paper::RaiseHeaderFooterBelowReadable(ws, blockRight);
    std::vector<int> starts{headingRow};
    for (std::size_t k = 1; k < at.productRows.size(); ++k) {
        starts.push_back(at.productRows[k] - 2 + added);
    }
    const int last = signatureTop + *rows - 1;
    DropFormPageBreaks(ws);
    // The head prints alone where the table's heading with its first product does not fit under it.
    paper::RowParts down;
    if (firstProduct > 0) {
        down.keptTogether = {{headingRow, firstProduct + 1}};
    }
    down.blockStarts = starts;
    down.blocksLast = last;
    paper::LayDown(ws, blockRight, down);
    return paper::ReadableAt(page.scale / 100.0, smallest) &&
           paper::RowsFitOnOnePage(ws, starts.back(), last);
}

// Once the signatures' captions widened on the last strip: where that made a strip wider than
// its page, the sheet prints at the scale that fits it, as far as the table's text in rows
// `firstRow` to `lastRow` (the sizes the user chose) still reads, and the form's own captions are
// raised to read at it (their figures widening), a few times at most; an office program would
// otherwise break the strip once more, its last columns on a page of their own.
void FitStripsAfterCaptionsWidened(sheet::Worksheet ws, int lastColumn, int firstRow, int lastRow) {
    const double table = paper::SmallestTextPoints(ws, lastColumn, firstRow, lastRow);
    constexpr int kTries = 3;
    for (int tries = 0; tries < kTries; ++tries) {
        sheet::PageSetup page = ws.pageSetup();
        const int fits = paper::PercentFittingStrip(
            page, paper::WidestWrittenStrip(
                      paper::PrintedColumns::AsTheOfficeProgramPrints(ws, lastColumn), page));
        if (fits >= page.scale || !paper::PrintsReadably(table, fits / 100.0)) {
            return;
        }
        page.scale = fits;
        ws.setPageSetup(page);
        paper::RaiseTextBelowReadable(ws, lastColumn);
        paper::RaiseHeaderFooterBelowReadable(ws, lastColumn);
    }
}

// Ends the first strip of the written column breaks with column `column`.
void EndFirstStripAt(sheet::Worksheet ws, int column) {
    sheet::PageSetup page = ws.pageSetup();
    std::erase_if(page.columnBreaks, [column](int first) { return first <= column + 1; });
    page.columnBreaks.insert(page.columnBreaks.begin(), column + 1);
    std::sort(page.columnBreaks.begin(), page.columnBreaks.end());
    ws.setPageSetup(page);
}

// The table's heading repeated atop every page leaves room under it for a product's two rows from
// `firstProduct`: at the user's large sizes, where it does not, the sheet prints as small as holds
// them while its text reads, else the heading prints once rather than fill every page, the
// products printing on none.
void KeepRoomUnderRepeatedHeading(sheet::Worksheet ws, int lastColumn, int firstProduct) {
    sheet::PageSetup page = ws.pageSetup();
    if (!page.repeatRows || paper::RowsFitOnOnePage(ws, firstProduct, firstProduct + 1) ||
        paper::ScaleToKeepRowsOnOnePage(ws, firstProduct, firstProduct + 1, lastColumn)) {
        return;
    }
    page.repeatRows.reset();
    ws.setPageSetup(page);
}

// Whether `layout` prints the form whole: tried on a copy of `ws`, which goes again after, since
// the head and the signatures moved, their captions at the user's size, take widths known only
// once laid.
bool PrintsWholeLaidSo(sheet::Workbook& book, sheet::Worksheet ws,
                       const std::function<bool(sheet::Worksheet)>& layout) {
    sheet::Worksheet trial;
    for (int copy = 1; !trial.isValid(); ++copy) {
        trial = book.CopySheet(ws, QStringLiteral("Проба %1").arg(copy));
    }
    const bool whole = layout(trial);
    trial.Delete();
    return whole;
}

}  // namespace

std::optional<int> LayOfficialFormOnPaper(sheet::Workbook& book, const OfficialFormPositions& at,
                                          int shrinksTo) {
    sheet::Worksheet ws = book.ActiveSheet();
    RepeatHeadingOnEveryPage(ws, at);
    const auto stacked = [&](sheet::Worksheet sheet) {
        const std::optional<StackedHead> head =
            StackOfficialHeadOverNarrowTable(sheet, at.T, at.L - 1);
        return head && LayNarrowOfficialForm(sheet, at, *head);
    };
    const auto inStrips = [&](sheet::Worksheet sheet) { return LayNarrowFormInStrips(sheet, at); };
    if (PrintsWholeLaidSo(book, ws, stacked)) {
        stacked(ws);
        return std::nullopt;
    }
    if (at.L - 1 < kOfficialCodesColumn && PrintsWholeLaidSo(book, ws, inStrips)) {
        inStrips(ws);
        return std::nullopt;
    }
    // A table narrower than the head is fitted to pages across with the head's columns to its
    // codes, and every step after reckons by them too: the code box's captions are raised and its
    // figures widened with the table's.
    const int right = std::max(at.L - 1, kOfficialCodesColumn);
    paper::FitPagesAcrossReadably(ws, right);
    const int signatureTop = at.E - 1;
    paper::RepeatRowNamesAcross(ws, kRowNamesRight, signatureTop);
    paper::PrintStripsAtReadableScale(ws, right);
    int added = KeepOfficialHeadRightOfRowNames(ws, at.T);
    // The sheet's scale fits the form's pages, set by its header copies; the pages are laid
    // again between the products last. Where it has none (the heading not repeated) or they fit,
    // it prints at the scale its fit to pages across takes, which the strips written below keep.
    paper::FitBrokenPagesToHeight(ws, right);
    paper::PrintAtFittedScale(ws, right);
    // Laid out again for the scale the signatures were found to shrink it to.
    if (sheet::PageSetup page = ws.pageSetup(); !page.fitToPages && page.scale > shrinksTo) {
        page.scale = shrinksTo;
        ws.setPageSetup(page);
    }
    // The captions under the signature lines read at that scale too; their rows grow, so the
    // pages are fitted again.
    paper::RaiseTextBelowReadable(ws, right);
    paper::RaiseHeaderFooterBelowReadable(ws, right);
    // The head's figures raised with them (the code box's date) still show whole.
    paper::WidenColumnsToFigures(ws.Range(1, 1, at.B + added, right));
    paper::FitBrokenPagesToHeight(ws, right);
    int top = signatureTop + added;
    std::vector<int> starts;
    for (const int first : at.productRows) {
        starts.push_back(first - 2 + added);
    }
    if (!ws.pageSetup().repeatColumns) {
        KeepOfficialHeadOnFirstPage(ws,
                                    paper::CodesColumnOnFirstPage(ws, right, kOfficialCodesColumn));
        BreakBetweenProducts(ws, starts, top + kSignatureRows - 1);
        return std::nullopt;
    }
    // The strips as laid out here, none parting a pair's figures, the code box within the first:
    // the signatures follow the last, and the headings over several columns read on each strip
    // they print on.
    const int codes = paper::LayStripsWithRoomForCodes(ws, kOfficialCodesColumn, [&] {
        paper::WriteStripsAtOwnScale(ws, right, at.B + 5 + added);
    });
    // Where the head's texts kept the box short of the first strip's end, that strip takes the
    // columns to the box's codes, which keep their width there, and is fitted to the page below.
    const double codesWidth = ws.Columns(kOfficialCodesColumn).columnWidth();
    const int codesEnd = KeepOfficialHeadOnFirstPage(ws, codes);
    if (codesEnd > codes) {
        paper::KeepCodesWidth(ws, codesEnd, codesWidth);
        EndFirstStripAt(ws, codesEnd);
    }
    // A column the strips could not make room for may have widened the first strip.
    paper::FitWrittenStripsToPage(ws, right);
    // At the user's large sizes the first strip may hold only some of the head's columns: the
    // head then stacks within them.
    const int within =
        KeepOfficialHeadWithinFirstPage(ws, at.T, added, paper::LastColumnOnFirstPage(ws, right));
    added += within;
    top += within;
    for (int& start : starts) {
        start += within;
    }
    constexpr int kHeadingRows = 4;
    paper::SplitCaptionsAtColumnBreaks(ws, at.B + 1 + added, at.B + kHeadingRows + added);
    // A caption split at a strip's edge may wrap onto more lines in its narrower part.
    paper::FitBrokenPagesToHeight(ws, right);
    // Stacked, the block may not fit under the last page's products at the scale the pages
    // were fitted at: it takes the last product onto the next page rather than shrinking every
    // page, and that page shares the page before it.
    const int laidFor = ws.pageSetup().scale;
    const std::optional<int> rows = EndWithSignatures(ws, top, kRowNamesRight - 1, at.L - 1);
    if (rows) {
        // On the last strip, which the block may run past the table's last column on.
        const int lastColumn = std::max(right, ws.LastCell().column());
        // There the names and the small captions under the lines show whole too, not running
        // past the strip's edge.
        paper::WidenBlockToTexts(ws, {top, 1, top + *rows - 1, lastColumn});
        FitStripsAfterCaptionsWidened(ws, lastColumn, starts.empty() ? 1 : starts.front(), top - 1);
    }
    if (!at.productRows.empty()) {
        KeepRoomUnderRepeatedHeading(ws, right, at.productRows.front() + added);
    }
    // A head stacked on the first page leaves little room under it.
    BreakBetweenProducts(ws, starts, rows ? top + *rows - 1 : top - 1,
                         within > 0 ? at.B + 1 + added : 0);
    if (const int scale = ws.pageSetup().scale; scale < laidFor) {
        return scale;
    }
    return std::nullopt;
}
