#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/products_layout.h"
#include "requirement_printouts/signatures.h"

namespace {

// The dish rows' names, columns 1 to 7 (up to the output) once the key column is gone: each
// strip of pages begins with them.
constexpr int kRowNamesRight = 7;
// The header: its rows, and those of its right side's parts.
constexpr int kHeadRows = 14;
constexpr int kDirectorRow = 1;
constexpr int kTitleRow = 4;  // the title, its number and the codes' caption
constexpr int kCodesBottom = 8;
constexpr int kDateRow = 8;  // "на" and, two columns on, the date
constexpr int kOnToDate = 2;
constexpr int kCostRow = 12;  // the planned cost's caption over three columns, then the INN
constexpr int kCostToFigures = 3;
// Top and bottom margins of a sheet printed in strips, in inches: still clear of the page's
// header and footer, they leave each page down room for a few more rows.
constexpr double kStripMargin = 0.6;

// The table's heading rows under the header, and the column whose names stand over their rows
// of the table: the dishes' where the table groups by dishes, else the eater types'.
constexpr int kHeadingRows = 3;
constexpr int kDishColumn = 4;
// The table's last rows the codes, the totals and the signatures keep on their page, whose names
// tell the page's rows.
constexpr int kLastRowsWithTotals = 2;

// The table's parts down, under its heading from row `headingTop`: each dish's rows down to the
// codes' row on one page, its name standing over them beside its figures, and so the rows of a
// meal or an eater type whose name a part of them would not show whole; the meals', the eater
// types', the dishes' and the totals' names, to the totals' last row `totalRow`, whole on every
// page their rows print on. Where the table groups by eater types, whose rows take many pages,
// only those names' rows are kept (no dishes' blocks).
paper::RowParts TableRowParts(const sheet::Worksheet& ws, int headingTop, int codeRow,
                              int totalRow) {
    const int captionRow = headingTop + kHeadingRows - 1;
    paper::RowParts down;
    down.labels = {1, kRowNamesRight, headingTop, captionRow + 1, codeRow - 1, totalRow};
    if (ws.Cells(captionRow, kDishColumn).text() != QString::fromUtf8(kDishNamesHeading)) {
        return down;
    }
    // The first dish stays with the heading over it.
    down.blockStarts = {headingTop};
    for (int r = captionRow + 2; r < codeRow; ++r) {
        if (ws.Cells(r, kDishColumn).MergeArea().rect().top == r) {
            down.blockStarts.push_back(r);
        }
    }
    down.blocksLast = codeRow - 1;
    return down;
}

// Gives the sheet the top and bottom margins of a sheet in strips where its own are wider.
void NarrowToStripMargins(sheet::Worksheet ws) {
    sheet::PageSetup page = ws.pageSetup();
    page.marginTop = std::min(page.marginTop, kStripMargin);
    page.marginBottom = std::min(page.marginBottom, kStripMargin);
    ws.setPageSetup(page);
}

// The column of the first cell of `row` that reads `text`; 0 when none does.
int ColumnOf(const sheet::Worksheet& ws, int row, const char* text) {
    const QString wanted = QString::fromUtf8(text);
    const int last = ws.LastCell().column();
    for (int c = 1; c <= last; ++c) {
        if (ws.Cells(row, c).text() == wanted) {
            return c;
        }
    }
    return 0;
}

// Whether the table's heading row reaches column `lastColumn`, the sheet's last: the header is
// no wider than the table.
bool TableSetsWidth(const sheet::Worksheet& ws, int lastColumn) {
    return !ws.Cells(kHeadRows + 1, lastColumn).MergeArea().text().isEmpty();
}

// Moves the header's block {top, left, bottom, right} left as far as needed for its right
// column to be `limit` at most, and no further than `floor` for its left one.
void PullLeft(sheet::Worksheet ws, int top, int left, int bottom, int right, int limit, int floor) {
    const int shift = std::min(right - limit, left - floor);
    paper::MoveBlockLeft(ws, {top, left, bottom, right}, shift);
}

// A first page too narrow for the header's right side beside the cost blocks: that side goes
// above the title, in rows inserted for it, the code box at the page's right edge with its codes
// in column `codes` (widened to `codesWidth`) and, from the title's column `sideLeft` on, the
// title's number, the date, the costs and the INN under each other; the costs and the INN under
// the box where they do not fit left of it, and on a page narrower still the number and the date
// too. The director's name runs on into the codes' column a row below the institution. Answers
// the rows inserted: none where even that does not fit, the header as written.
int StackHeaderSideOverTitle(sheet::Worksheet ws, int codesColumn, int codes, double codesWidth,
                             int sideLeft) {
    constexpr int kBoxRows = kCodesBottom - kTitleRow + 1;
    const int number = ColumnOf(ws, kTitleRow, "№");
    const int on = ColumnOf(ws, kDateRow, "на");
    const int cost = ColumnOf(ws, kCostRow, "Плановая стоимость, всего");
    const int boxLeft = codes - 2;
    // The costs are the widest part left of the box, and a column apart from its labels; on a
    // narrower page they pass under the box, "на" and the date still left of it, and where those
    // do not fit there either, all of them pass under it, one row each.
    const bool costsUnder = boxLeft - 1 < sideLeft + kCostToFigures;
    const bool allUnder = costsUnder && boxLeft - 1 < sideLeft + kOnToDate;
    if (codes < sideLeft + kCostToFigures) {
        return 0;
    }
    const int underRows = allUnder ? 4 : costsUnder ? 2 : 0;
    const int sideRows = kBoxRows + underRows;
    paper::KeepCodesWidth(ws, codes, codesWidth);
    ws.Rows(kTitleRow, kTitleRow + sideRows - 1).Insert();
    const int below = sideRows;  // what stood in the head's rows from the title on
    paper::MoveBlock(ws, {kTitleRow + below, codesColumn - 2, kCodesBottom + below, codesColumn},
                     kTitleRow, boxLeft);
    const int underBox = kTitleRow + kBoxRows;
    if (number != 0) {
        paper::MoveBlock(ws, {kTitleRow + below, number, kTitleRow + below, number + 1},
                         allUnder ? underBox : kTitleRow, sideLeft);
    }
    if (on != 0) {
        paper::MoveBlock(ws, {kDateRow + below, on, kDateRow + below, on + kOnToDate},
                         allUnder ? underBox + 1 : kTitleRow + 1, sideLeft);
    }
    if (cost != 0) {
        const int costRow = allUnder ? underBox + 2 : costsUnder ? underBox : kTitleRow + 2;
        paper::MoveBlock(ws, {kCostRow + below, cost, kCostRow + 1 + below, cost + kCostToFigures},
                         costRow, sideLeft);
        // Right-aligned, a caption wider than the columns it moved to would run past the page's
        // left edge: it wraps within them.
        paper::WrapHeadingWhole(ws.Cells(costRow, sideLeft).MergeArea());
    }
    // The director's caption and name a row lower, ending in the codes' column, clear of the
    // institution's caption; on a narrower page, in the empty row over the title from its column.
    if (const int director = ColumnOf(ws, kDirectorRow, "Руководитель учреждения")) {
        const int name = ws.Cells(kDirectorRow, director).MergeArea().rect().right + 1;
        const sheet::CellRect block{kDirectorRow, director, kDirectorRow, name};
        if (costsUnder) {
            paper::MoveBlock(ws, block, kTitleRow - 1, sideLeft);
        } else {
            paper::MoveBlock(ws, block, kDirectorRow + 1,
                             std::max(codes - 1 - (name - director), sideLeft + kCostToFigures));
        }
    }
    return sideRows;
}

// Widens the columns the date and the planned cost take once StackHeaderSideOverTitle moves them
// (from the title's column `sideLeft` on) to the width those figures need. True where one widened.
bool WidenForFiguresAboveTitle(sheet::Worksheet ws, int sideLeft) {
    bool widened = false;
    const auto widen = [&](int row, const char* caption, int toFigure) {
        const int column = ColumnOf(ws, row, caption);
        if (column == 0) {
            return;
        }
        const sheet::Range figure = ws.Cells(row, column + toFigure);
        const std::optional<double> need = sheet::ColumnWidthForText(figure.text(), figure.style());
        sheet::Range target = ws.Columns(sideLeft + toFigure);
        if (need && *need > target.columnWidth()) {
            target.setColumnWidth(*need);
            widened = true;
        }
    };
    widen(kDateRow, "на", kOnToDate);
    widen(kCostRow, "Плановая стоимость, всего", kCostToFigures);
    return widened;
}

// The width the codes of the code box in column `codesColumn` need: their column's is the
// table's, not theirs, once the header moves.
double CodesWidth(const sheet::Worksheet& ws, int codesColumn) {
    const double width = ws.Columns(codesColumn).columnWidth();
    const std::optional<std::vector<double>> need =
        paper::ContentWidths(ws.Range(kTitleRow + 1, codesColumn, kCodesBottom, codesColumn));
    return need && !need->empty() ? std::max(width, need->front()) : width;
}

// The fewest columns right of the cost blocks the header's right side takes side by side: the
// box's labels and codes, "на" and the date a column apart from them.
constexpr int kSideColumns = 3 + kOnToDate + 1 + 1;

// Pulls the header's right side left for the code box's codes to stand in column `codes`
// (codes - kSideColumns not left of `blocksEnd`, the cost blocks' last column): the director's
// caption and name a row lower, ending there, the title's number and "на" with the date left of
// the box, the costs and the INN passing under it.
void PullHeaderSideLeft(sheet::Worksheet ws, int codesColumn, int codes, int blocksEnd) {
    const double codesWidth = CodesWidth(ws, codesColumn);
    const int boxLeft = codes - 2;
    // The director's caption and name a row lower, leaving the institution's name its row;
    // the name runs on into the codes' column.
    if (const int director = ColumnOf(ws, kDirectorRow, "Руководитель учреждения")) {
        const int name = ws.Cells(kDirectorRow, director).MergeArea().rect().right + 1;
        paper::MoveBlock(ws, {kDirectorRow, director, kDirectorRow, name}, kDirectorRow + 1,
                         std::max(codes - 1 - (name - director), blocksEnd + 1));
    }
    if (const int number = ColumnOf(ws, kTitleRow, "№")) {
        PullLeft(ws, kTitleRow, number, kTitleRow, number + 1, boxLeft - 2, blocksEnd + 1);
    }
    // "на" and the date left of the box; the costs' and the INN's rows pass under it.
    if (const int on = ColumnOf(ws, kDateRow, "на")) {
        PullLeft(ws, kDateRow, on, kDateRow, on + kOnToDate, boxLeft - 1, blocksEnd + 1);
    }
    if (const int cost = ColumnOf(ws, kCostRow, "Плановая стоимость, всего")) {
        PullLeft(ws, kCostRow, cost, kCostRow + 1, cost + kCostToFigures, codes, blocksEnd + 1);
    }
    paper::KeepCodesWidth(ws, codes, codesWidth);
    paper::MoveBlockLeft(ws, {kTitleRow, codesColumn - 2, kCodesBottom, codesColumn},
                         codesColumn - codes);
}

// A first page across too narrow for the header's right side even above the title (the row
// names and the head's figures at the largest sizes): the sheet is fitted to fewer pages across,
// each printing smaller, until the first holds the codes' column `needed`, while the text of
// `chosenPoints` still reads; its smaller captions are then raised to read at that scale, so that
// the strips laid later keep it. Answers the codes' column the first page then holds (`codes`,
// the sheet as it was, where no scale that reads holds `needed`).
int FitMorePagesAcrossForHeaderSide(sheet::Worksheet ws, int lastColumn, int codes, int needed,
                                    double chosenPoints,
                                    const std::function<int()>& codesOnFirstPage) {
    const sheet::PageSetup before = ws.pageSetup();
    if (!before.fitToPages || chosenPoints <= 0.0) {
        return codes;
    }
    const int least = paper::PercentPrintingReadably(chosenPoints);
    sheet::PageSetup page = before;
    int holds = codes;
    while (holds < needed && page.fitWidth > 1) {
        --page.fitWidth;
        ws.setPageSetup(page);
        if (paper::PrintScale(ws, page, lastColumn) * 100.0 < least) {
            break;
        }
        holds = codesOnFirstPage();
    }
    if (holds < needed) {
        ws.setPageSetup(before);
        return codes;
    }
    paper::RaiseTextBelowReadable(ws, lastColumn, chosenPoints);
    // The rows take the heights their raised text needs before the side moves into rows inserted
    // over the title, which take the look of the row above them.
    ws.FitRowsToText();
    return codesOnFirstPage();
}

// The header's right side, written for a page as wide as the whole table, comes within the
// first page across: the code box at its right edge, the director's name above it, the
// title's number and the date and costs left of it, none of them over the cost blocks; on a
// page too narrow for that, above the title. Answers the rows inserted above the title.
int KeepHeaderOnFirstPage(sheet::Worksheet ws, int lastColumn, bool tableSetsWidth,
                          double chosenPoints) {
    const int codesColumn = ColumnOf(ws, kTitleRow, "Коды");
    if (codesColumn == 0) {
        return 0;
    }
    const double codesWidth = CodesWidth(ws, codesColumn);
    // The codes' column: the last that fits the first page at the width the codes need and
    // ends a product's pair of columns, as the first strip will.
    const auto codesOnFirstPage = [&] {
        const int last = paper::LastColumnOnFirstPage(ws, lastColumn, codesColumn, codesWidth);
        const sheet::CellRect product = ws.Cells(kHeadRows + 1, last).MergeArea().rect();
        return product.right > last && product.left > kRowNamesRight + 1 ? product.left - 1 : last;
    };
    int codes = codesOnFirstPage();
    if (codes >= codesColumn) {
        paper::WidenToContent(ws.Range(kTitleRow + 1, codesColumn, kCodesBottom, codesColumn));
        return 0;
    }
    // The title's merged area ends with the last cost block.
    const int blocksEnd = ws.Cells(kTitleRow, kRowNamesRight + 1).MergeArea().rect().right;
    // The box's labels will stand in the two columns left of its codes; what stands in its rows
    // goes left of it first, as the box empties the columns it leaves. A first page too narrow
    // for the side beside the cost blocks takes it above the title where the table sets the
    // sheet's width, so that emptying the header's columns leaves the pages as reckoned; else
    // the header stays as written, whole, if on more pages.
    if (codes - kSideColumns < blocksEnd) {
        if (!tableSetsWidth) {
            return 0;
        }
        // The date and the cost widen the columns they take above the title: they do first, so
        // that the codes are reckoned beside them and still print on the first page.
        if (WidenForFiguresAboveTitle(ws, kRowNamesRight + 1)) {
            codes = codesOnFirstPage();
        }
        if (const int needed = kRowNamesRight + 1 + kCostToFigures; codes < needed) {
            codes = FitMorePagesAcrossForHeaderSide(ws, lastColumn, codes, needed, chosenPoints,
                                                    codesOnFirstPage);
        }
        return StackHeaderSideOverTitle(ws, codesColumn, codes, codesWidth, kRowNamesRight + 1);
    }
    PullHeaderSideLeft(ws, codesColumn, codes, blocksEnd);
    return 0;
}

// The last column of the table's heading row that holds a heading (a product's, or the row
// names' own).
int TableRight(const sheet::Worksheet& ws, int lastColumn) {
    int right = lastColumn;
    while (right > 1 && ws.Cells(kHeadRows + 1, right).MergeArea().text().isEmpty()) {
        --right;
    }
    return right;
}

// Where a header wider than its table has gone: the columns the sheet then takes (0 for the sheet
// as written) and the rows inserted above the title.
struct NarrowTableHeader {
    int lastColumn = 0;
    int added = 0;
};

// A table narrower than the header written over it (a day of few products): where the sheet then
// prints one page across at a readable size, the header's right side comes beside its cost
// blocks, or else above its title, and the signature groups stand one under the other, so that
// the sheet need not print in strips.
NarrowTableHeader FitHeaderToNarrowTable(sheet::Worksheet ws, const ProductsTableRows& rows,
                                         int lastColumn) {
    const int codesColumn = ColumnOf(ws, kTitleRow, "Коды");
    const int title = ColumnOf(ws, kTitleRow, "МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ");
    const int tableRight = TableRight(ws, lastColumn);
    if (codesColumn == 0 || title == 0 || tableRight >= codesColumn) {
        return {};
    }
    const int blocksEnd = ws.Cells(kTitleRow, title).MergeArea().rect().right;
    const double codesWidth = CodesWidth(ws, codesColumn);
    const int signaturesRight = kStackedSignatureColumns + 1;
    // Every text reads there, or else the table's, in the sizes the user chose, whose captions
    // are raised to read.
    const auto fits = [&](int codes, bool tableOnly) {
        return codes < codesColumn &&
               paper::PrintsOnePageAcrossReadably(ws, std::max(codes, signaturesRight), codes,
                                                  codesWidth, tableOnly ? kHeadRows + 1 : 0,
                                                  tableOnly ? rows.signatureTop - 1 : 0);
    };
    const int beside = std::max(tableRight, blocksEnd + kSideColumns);
    const int above = std::max({tableRight, blocksEnd, title + kCostToFigures + 3});
    NarrowTableHeader header;
    for (const bool tableOnly : {false, true}) {
        if (fits(beside, tableOnly)) {
            PullHeaderSideLeft(ws, codesColumn, beside, blocksEnd);
            header.lastColumn = std::max(beside, signaturesRight);
            break;
        }
        if (fits(above, tableOnly)) {
            header.added = StackHeaderSideOverTitle(ws, codesColumn, above, codesWidth, title);
            header.lastColumn = std::max(above, signaturesRight);
            break;
        }
    }
    if (header.lastColumn == 0) {
        return {};
    }
    StackSignatureGroups(ws, rows.signatureTop + header.added, 0);
    return header;
}

// The cost blocks, one per type of eaters and one for all, beside their captions: rows 6 to 14,
// the blocks two columns each, a column apart from the captions.
constexpr int kBlocksTop = 6;
constexpr int kBlocksBottom = 14;
constexpr int kBlockColumns = 2;
constexpr int kCaptionsToBlocks = 2;

// The last column of the cost blocks that start at `firstBlock` in row `top`.
int BlocksRight(const sheet::Worksheet& ws, int top, int firstBlock) {
    int right = firstBlock - 1;
    while (!ws.Cells(top, right + 1).MergeArea().text().isEmpty()) {
        right = ws.Cells(top, right + 1).MergeArea().rect().right;
    }
    return right;
}

// Cost blocks wider than the first page across (a day of many types of eaters): those past it
// go in tiers under the others, so that the whole head prints on page 1 (with the sheet's rows to
// `firstRows`, the table's heading and first rows), and the title over them ends with them; the
// sheet smaller where the head's tiers alone are taller than a page, while the text of
// `chosenPoints` reads. Answers the rows inserted under the blocks.
int WrapCostBlocksOnFirstPage(sheet::Worksheet ws, int lastColumn, int added, int firstRows,
                              double chosenPoints) {
    const int top = kBlocksTop + added;
    const int captions = ColumnOf(ws, top, "Тип довольствующихся");
    if (captions == 0) {
        return 0;
    }
    // Only where the rest of the head reads there: its code box ends the first page.
    const int pageEnd = paper::LastColumnOnFirstPage(ws, lastColumn);
    const int codes = ColumnOf(ws, kTitleRow, "Коды");
    if (codes == 0 || ws.Cells(kTitleRow, codes).MergeArea().rect().right > pageEnd) {
        return 0;
    }
    int firstBlock = ws.Cells(top, captions).MergeArea().rect().right + kCaptionsToBlocks;
    const int bottom = kBlocksBottom + added;
    int tiers =
        paper::WrapBlocksIntoTiers(ws, {top, captions, bottom, BlocksRight(ws, top, firstBlock)},
                                   firstBlock, kBlockColumns, pageEnd, firstRows);
    // At a large size the first page across is narrow: the captions wrap within a block's width
    // less, so each tier takes one block more, and where the table's first rows still do not fit
    // under the tiers the head takes page 1 alone (the table's heading then begins page 2).
    if (tiers == 0 && BlocksRight(ws, top, firstBlock) > pageEnd &&
        paper::PullBlocksOverCaptions(ws, {top, captions, bottom, BlocksRight(ws, top, firstBlock)},
                                      firstBlock, kBlockColumns)) {
        firstBlock -= kBlockColumns;
        const sheet::CellRect blocks{top, captions, bottom, BlocksRight(ws, top, firstBlock)};
        const auto wrap = [&] {
            const int wrapped = paper::WrapBlocksIntoTiers(ws, blocks, firstBlock, kBlockColumns,
                                                           pageEnd, firstRows);
            return wrapped != 0 ? wrapped
                                : paper::WrapBlocksIntoTiers(ws, blocks, firstBlock, kBlockColumns,
                                                             pageEnd, bottom);
        };
        tiers = wrap();
        // Still too tall at the largest sizes: the blocks' rows merged in pairs take a line's
        // height rather than two rows' each, and the sheet prints as much smaller as holds the
        // head on page 1, where the user's sizes still read.
        if (tiers == 0 && paper::ShortenMergedRowsToText(ws, top, bottom)) {
            tiers = wrap();
        }
        if (tiers == 0) {
            tiers = paper::WrapBlocksIntoTiers(ws, blocks, firstBlock, kBlockColumns, pageEnd,
                                               bottom, chosenPoints);
        }
    }
    const int titleRow = kTitleRow + added;
    const int titleColumn = ColumnOf(ws, titleRow, "МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ");
    if (titleColumn == 0) {
        return tiers;
    }
    // The title ends with the blocks, or where they could not wrap, with the first page, so
    // that it is not cut at that page's edge.
    const int right = tiers == 0 ? std::min(BlocksRight(ws, top, firstBlock), pageEnd)
                                 : BlocksRight(ws, top, firstBlock);
    const sheet::CellRect title = ws.Cells(titleRow, titleColumn).MergeArea().rect();
    if (title.right <= right) {
        return tiers;
    }
    // Empty cells copied over the title's part past the blocks end its merged area there.
    const int blank = ws.LastCell().column() + 1;
    ws.Range(title.top, blank, title.bottom, blank + title.right - right - 1)
        .CopyTo(ws.Cells(title.top, right + 1));
    ws.Range(title.top, title.left, title.bottom, right).Merge();
    return tiers;
}

// The institution's name, the first text of the head's first row from column `left`, wraps
// within the columns to `last` (the first page's) up to the next text of its row, instead of
// running on past them, onto the next strip's page or widening what a program fits to the page.
void WrapInstitutionWithin(sheet::Worksheet ws, int left, int last) {
    constexpr int kInstitutionRow = 1;
    while (left < last && ws.Cells(kInstitutionRow, left).text().isEmpty()) {
        ++left;
    }
    int right = left;
    while (right < last && ws.Cells(kInstitutionRow, right + 1).text().isEmpty() &&
           ws.Cells(kInstitutionRow, right + 1).MergeArea().rect() ==
               sheet::CellRect::Cell(kInstitutionRow, right + 1)) {
        ++right;
    }
    sheet::Range name = ws.Range(kInstitutionRow, left, kInstitutionRow, right);
    name.Merge();
    name.setWrapText(true);
    ws.FitRowsToText();
}

// The head's texts, in rows 1 to `bottom` from column `left` to `right`, show whole where they
// stand once it has moved: its columns are the table's, narrowed for a smaller size of the
// table's text than the head's own.
void ShowHeadTextsWhole(sheet::Worksheet ws, int bottom, int left, int right) {
    paper::WidenBlockToTexts(ws, {1, left, bottom, right});
}

}  // namespace

void LayProductsOnPaper(sheet::Worksheet ws, const ProductsTableRows& rows) {
    if (const NarrowTableHeader narrow = FitHeaderToNarrowTable(ws, rows, ws.LastCell().column());
        narrow.lastColumn != 0) {
        ShowHeadTextsWhole(ws, kHeadRows + narrow.added, 1, narrow.lastColumn);
        paper::FitPagesAcrossReadably(ws, narrow.lastColumn, 0.0, kHeadRows + 1 + narrow.added,
                                      rows.signatureTop + narrow.added - 1);
        WrapInstitutionWithin(ws, 1, narrow.lastColumn);
        // At a large size the codes, the totals and the signature groups under each other still
        // share a page.
        NarrowToStripMargins(ws);
        // The date and the cost show whole in the columns they have moved to, and so does the
        // director's name: running on past the table it would widen what is fitted to the page.
        paper::WidenColumnsToFigures(ws.Range(1, 1, kHeadRows + narrow.added, narrow.lastColumn));
        if (const int director = ColumnOf(ws, kDirectorRow + 1, "Руководитель учреждения")) {
            const int name = ws.Cells(kDirectorRow + 1, director).MergeArea().rect().right + 1;
            paper::WidenToContent(ws.Range(kDirectorRow + 1, name, kDirectorRow + 1, name));
        }
        const int codeRow = rows.codeRow + narrow.added;
        const int signatureEnd = rows.signatureTop + narrow.added + kStackedSignatureRows - 1;
        // Rows as short as their text lets them: the signatures may share the table's page.
        paper::ShortenRowsToText(ws, codeRow, signatureEnd);
        // The captions under the head's lines read at the sheet's scale too.
        paper::RaiseTextBelowReadable(ws, narrow.lastColumn);
        const int totalRow = rows.signatureTop + narrow.added - 1;
        // Where even the totals' last row and the signatures under the heading are taller than
        // a page (the user's large sizes), the sheet prints as small as holds them while the
        // text the user sized still reads.
        if (!paper::RowsFitOnOnePage(ws, totalRow, signatureEnd)) {
            paper::PrintOnePageAcrossAtOwnScale(ws, narrow.lastColumn);
            if (!paper::ScaleToKeepRowsOnOnePage(ws, codeRow, signatureEnd, narrow.lastColumn,
                                                 rows.chosenPoints)) {
                paper::ScaleToKeepRowsOnOnePage(ws, totalRow, signatureEnd, narrow.lastColumn,
                                                rows.chosenPoints);
            }
        }
        // The signatures on the page of the codes and totals, or where those and the heading
        // over them are taller than a page, of the totals' last row; the pages laid at the scale
        // the sheet now prints at.
        paper::RowParts down = TableRowParts(ws, kHeadRows + 1 + narrow.added, codeRow, totalRow);
        down.endFrom = {codeRow, totalRow};
        down.end = signatureEnd;
        paper::LayDown(ws, narrow.lastColumn, down);
        return;
    }
    const int lastColumn = ws.LastCell().column();
    paper::FitPagesAcrossReadably(ws, lastColumn);
    const sheet::PageSetup fitted = ws.pageSetup();
    if (!fitted.fitToPages || fitted.fitWidth <= 1) {
        ShowHeadTextsWhole(ws, kHeadRows, 1, lastColumn);
        paper::RowParts down =
            TableRowParts(ws, kHeadRows + 1, rows.codeRow, rows.signatureTop - 1);
        // The signatures on the page of the products' codes and totals.
        down.endFrom = {rows.codeRow};
        down.end = rows.signatureTop + kSignatureRows - 1;
        paper::LayDown(ws, lastColumn, down);
        return;
    }
    // The signature block and the header print once, right of the repeated names; those print
    // on every strip, which then holds less of the rest.
    paper::RepeatRowNamesAcross(ws, kRowNamesRight, rows.signatureTop);
    // The table's text, in the sizes the user chose, prints at about 6 points or more.
    paper::KeepStripsReadable(ws, lastColumn, kHeadRows + 1, rows.signatureTop - 1);
    StackSignatureGroups(ws, rows.signatureTop, kRowNamesRight - 1);
    for (int c = 2; c <= kRowNamesRight; ++c) {
        ws.Range(1, 2, kHeadRows, 2).Insert();
    }
    const int added =
        KeepHeaderOnFirstPage(ws, lastColumn, TableSetsWidth(ws, lastColumn), rows.chosenPoints);
    ShowHeadTextsWhole(ws, kHeadRows + added, kRowNamesRight + 1, ws.LastCell().column());
    // The dates and the cost show whole in the columns they have moved to.
    paper::WidenColumnsToFigures(
        ws.Range(1, kRowNamesRight + 1, kHeadRows + added, ws.LastCell().column()));
    const std::optional<sheet::CellRect> heading = ws.pageSetup().repeatRows;
    // Rows as short as their text lets them: the strips take fewer pages down.
    if (heading) {
        paper::ShortenRowsToText(ws, 1, heading->top - 1);
    }
    paper::ShortenRowsToText(ws, heading ? heading->bottom + 1 : rows.codeRow + added,
                             rows.signatureTop + added + kStackedSignatureRows - 1);
    paper::EndStripsBetweenHeadings(ws, lastColumn, kHeadRows + 1 + added,
                                    rows.signatureTop + added - 1);
    NarrowToStripMargins(ws);
    // The table's first dishes print under the head, their names telling the figures there.
    constexpr int kFirstDishes = 2;
    const int laidAt = ws.pageSetup().scale;
    const int shifted =
        added + WrapCostBlocksOnFirstPage(ws, lastColumn, added,
                                          heading ? heading->bottom + kFirstDishes : 0,
                                          rows.chosenPoints);
    const int codeRow = rows.codeRow + shifted;
    const int signatureEnd = rows.signatureTop + shifted + kStackedSignatureRows - 1;
    const int body = heading ? ws.pageSetup().repeatRows->bottom + 1 : codeRow;
    // The captions under the head's lines read at the strips' scale too; the figures raised
    // with them (the date, the costs) still show whole, the strips fitted to the page again.
    paper::RaiseTextBelowReadable(ws, lastColumn);
    paper::WidenColumnsToFigures(
        ws.Range(1, kRowNamesRight + 1, kHeadRows + shifted, ws.LastCell().column()));
    paper::FitWrittenStripsToPage(ws, lastColumn);
    WrapInstitutionWithin(ws, kRowNamesRight + 1, paper::LastColumnOnFirstPage(ws, lastColumn));
    // Printed smaller for the head's tiers, each strip holds more of the table, where the last
    // one then still holds the signatures.
    const sheet::PageSetup laid = ws.pageSetup();
    const bool relaid = laid.scale < laidAt &&
                        paper::LayStripsAgainAtScale(ws, lastColumn, kHeadRows + 1 + shifted);
    // The signatures end the document: on the last strip, under the table's last rows there.
    const auto endWithSignatures = [&] {
        return paper::EndWithBlockOnLastStrip(
            ws, lastColumn, kHeadRows + 1 + shifted,
            {rows.signatureTop + shifted, kRowNamesRight + 1, signatureEnd,
             kRowNamesRight + kStackedSignatureColumns},
            rows.chosenPoints);
    };
    if (!endWithSignatures() && relaid) {
        ws.setPageSetup(laid);
        endWithSignatures();
    }
    const int totalRow = rows.signatureTop + shifted - 1;
    paper::RowParts down = TableRowParts(ws, kHeadRows + 1 + shifted, codeRow, totalRow);
    // A head that leaves no room on page 1 for the table's heading and a dish under it leaves
    // them to page 2, not the heading alone at page 1's foot.
    if (const std::optional<sheet::CellRect> repeated = ws.pageSetup().repeatRows) {
        down.keptTogether = {{repeated->top, repeated->bottom + 1}};
    }
    // The codes, the totals and the signatures on one page with the table's last rows and the
    // whole dish of those; where those are taller than a page, from the codes, else with the
    // totals' last row.
    const int lastDish = down.blockStarts.empty() ? codeRow : down.blockStarts.back();
    const int lastRows = std::max(body, std::min(codeRow - kLastRowsWithTotals, lastDish));
    down.endFrom = {lastRows, codeRow, totalRow};
    down.end = signatureEnd;
    paper::LayDown(ws, lastColumn, down);
}
