#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/sheet/workbook.h"

// Fitting a printout's sheet to paper: its scale, its strips of pages across and their written
// breaks, its pages down and the widths its texts need. Every step reckons by the rules of
// page_rules.h.
namespace paper {

// Keeps a wide sheet readable on paper: a sheet fitted to one page across whose columns 1 to
// `lastColumn` would shrink below three quarters of their size there turns to landscape; it
// stays one page across while its smallest text prints at about 6 points or more, else it
// spreads over as few pages across as keep it at three quarters (the template's repeated
// heading rows print on each of them). With `chosenPoints`, the smallest of the sizes the user
// chose for the sheet's text, it also prints that text at about 6 points (as PrintsReadably has
// it, on one page across at the scale the program drawing columns widest fits them at), on more
// pages across rather than smaller, as far as printing at its own size allows.
// Given a table's rows `firstTableRow` to `lastTableRow`, which carry the sizes the user chose,
// its text alone sets the size that must read (the captions around it are raised after).
void FitPagesAcrossReadably(sheet::Worksheet ws, int lastColumn, double chosenPoints = 0.0,
                            int firstTableRow = 0, int lastTableRow = 0);

// Whether FitPagesAcrossReadably keeps columns 1 to `lastColumn` on one page across, upright or
// turned, with column `column` at least `width` characters wide (a table's rows given, as that
// has them), and their smallest text prints at about 6 points there: a step that can make a sheet
// narrower asks before it does.
bool PrintsOnePageAcrossReadably(const sheet::Worksheet& ws, int lastColumn, int column = 0,
                                 double width = 0.0, int firstTableRow = 0, int lastTableRow = 0);

// Once the repeated columns of a sheet printed in strips are set (they print again on every
// strip, so each strip holds less of the rest): adds pages across until columns 1 to
// `lastColumn` print at three quarters of their size or their smallest text at about 6 points,
// at most one page per column; with a table's rows `firstTableRow` to `lastTableRow`, which carry
// the sizes the user chose, also until its smallest text prints at about 6 points.
void KeepStripsReadable(sheet::Worksheet ws, int lastColumn, int firstTableRow = 0,
                        int lastTableRow = 0);

// The same for a sheet whose first and last strips must hold blocks of their own (a head, the
// signatures): where columns 1 to `lastColumn` fitted to its pages across print below three
// quarters of their size and their smallest text below about 6 points, it prints at the smallest
// scale that reads so, on the strips a spreadsheet program needs at it, rather than on a page
// more across, which may print them far larger, on narrower strips and more pages down.
void PrintStripsAtReadableScale(sheet::Worksheet ws, int lastColumn);

// Once the repeated columns of a sheet fitted to more than one page across are set: writes
// column breaks so that a strip begins only with one of `starts`, the first columns of blocks
// that print whole (a heading over several columns), the strips as even as can be on that many
// pages across, or more while columns 1 to `lastColumn` would print smaller than the sheet may
// shrink to from the scale it is fitted at (PercentShrinkingReadably); the sheet then prints at
// the scale its widest strip fits the page at. A start within the repeated columns or past
// `lastColumn` is passed over; a sheet on one page across is left. With `chosenPoints` (as
// FitPagesAcrossReadably has it), more strips rather than a scale at which that text prints
// below about 6 points. With `shrinksTo` (as PercentShrinkingReadably has it), as few strips as
// print at that scale.
void BreakStripsBetweenBlocks(sheet::Worksheet ws, int lastColumn, const std::vector<int>& starts,
                              double chosenPoints = 0.0, int shrinksTo = 100);

// For a sheet printed at its own scale in strips set by written column breaks, or on one page
// across (PrintsOnePageAcross): where rows
// `first` to `last` (a table's last rows with the block under them), with the heading rows
// repeated above them, are taller than a page holds at that scale, it prints at the scale that
// holds them, a little to spare, where the sheet may shrink to it (PercentShrinkingReadably,
// columns 1 to `lastColumn` and the text of `chosenPoints` as FitPagesAcrossReadably has it);
// with `chosenPoints`, further while that text still prints readably, the sheet's own smaller
// text, its header and its footer raised to read at it (RaiseTextBelowReadable).
// True when the rows then fit a page (or did already).
bool ScaleToKeepRowsOnOnePage(sheet::Worksheet ws, int first, int last, int lastColumn,
                              double chosenPoints = 0.0);

// Raises the text in columns 1 to `lastColumn` that prints below about 5,5 points at the scale
// the sheet prints at (a form's small captions under its lines, once the sheet is shrunk to fit)
// to the size that prints at about 6 points; a merged caption's whole area. Rows grow to their
// text as the workbook is saved; the scale stays, and a raised figure's column widens to it.
// With `chosenPoints`, the smallest of the sizes the user chose for the sheet's text, text of
// that size is the user's and stays: the steps that shrank the sheet kept it readable as far as
// the user's choice lets them.
void RaiseTextBelowReadable(sheet::Worksheet ws, int lastColumn, double chosenPoints = 0.0);

// Once a sheet printed in strips is set (its repeated columns, its widths): ends every strip
// between two of the merged areas of row `headingRow` (a heading merged over a group of columns
// is never cut at a page's edge), with written column breaks at a fixed scale, since spreadsheet
// programs ignore written breaks on a sheet fitted to pages. Unlike BreakStripsBetweenBlocks,
// which makes its strips even, each strip but the last is filled, so the first page holds as
// much as it can (a head laid out within it): the scale is the largest, down to the readable
// one, that lays columns 1 to `lastColumn` out in no more strips than the fit did; where none
// does, the readable scale on as many strips as that takes. The table's rows from `headingRow`
// to `tableBottom` carry the sizes the user chose: the scale is never so small that its smallest
// text prints below about 6 points (more strips rather than a raise). A smaller scale down to
// that one is taken where it prints the sheet on fewer pages in all (strips times pages down), or
// on as many where its rows run past a page down. A sheet not printed in strips stays as it is.
void EndStripsBetweenHeadings(sheet::Worksheet ws, int lastColumn, int headingRow, int tableBottom);

// The like strips of a sheet that has since printed smaller (shrunk to hold its head on the first
// page) are laid again at its scale, each filled as EndStripsBetweenHeadings fills them, so that
// no page prints with room for more of the table. False, the sheet as it was, where it is not
// printed in written strips at its own scale.
bool LayStripsAgainAtScale(sheet::Worksheet ws, int lastColumn, int headingRow);

// The pages down a sheet's rows print on at `scale`, as a spreadsheet program lays them out:
// the repeated heading on every page, a page ending where the next row would run past it or at a
// written break. The rows first take the heights the saved file will have.
int PagesDownAt(sheet::Worksheet ws, double scale);

// The pages a sheet prints on as a spreadsheet program lays it out: its strips across (one more
// than its written column breaks, the pages across it is fitted to, or as many as its columns
// take at its own scale) times its pages down at the scale it prints at.
int PrintedPages(sheet::Worksheet ws);

// Makes rows `first` to `last` no taller than their one-line texts need (a row without one
// keeps its height), then each as tall as all its text needs: more rows go on a page. False, the
// heights as they were, without a font to measure.
bool ShortenRowsToText(sheet::Worksheet ws, int first, int last);

// The like for rows `first` to `last` that hold no text of their own, only parts of areas merged
// over several of them (a caption or a figure written over two rows): each is made no taller than
// its share of what the tallest such area over it needs, then the areas grow to their text.
// False, the heights as they were, without a font to measure.
bool ShortenMergedRowsToText(sheet::Worksheet ws, int first, int last);

// A sheet printed at its own scale in strips set by written column breaks prints at the smallest
// scale it may shrink to from the one it prints at (PercentShrinkingReadably, columns 1 to
// `lastColumn`), where it printed larger: each strip keeps its columns and holds more rows on a
// page. With `chosenPoints` (as FitPagesAcrossReadably has it), never below the scale that prints
// that text readably.
void PrintWrittenStripsAtReadableScale(sheet::Worksheet ws, int lastColumn,
                                       double chosenPoints = 0.0);

// The widest a column may be, in characters, as the spreadsheet programs have it.
inline constexpr double kWidestColumn = 255.0;

// Column widths are set a quarter character at a time: from `width`, steps of a quarter character
// wider (`wider`) or narrower while `more(width)` holds, as far as the widest a column may be or
// a quarter character; the width reached.
double StepColumnWidth(double width, bool wider, const std::function<bool(double)>& more);

// The width in characters each column of `area` needs for its widest figure, date or unwrapped
// text in the area's rows (a cell merged across columns does not count; 0 for a column with none),
// up to the sheet's last column; nothing without a font to measure.
std::optional<std::vector<double>> ContentWidths(const sheet::Range& area);

// Widens each column of `area` whose figure, date or unwrapped text in the area's rows is wider
// than the column (a cell merged across columns does not count), so none shows "###" or is
// cut; no column is made narrower. False, the widths as they were, without a font to measure.
bool WidenToContent(sheet::Range area);

// Columns drawn for text of `drawnForPoints` narrow in proportion where the user chose a smaller
// size, `chosenPoints`, for the text they hold: that text then takes the lines it takes at the
// size they were drawn for, on less paper (the sheet prints at a larger scale for its smaller
// text to read, and would otherwise hold fewer columns on a page than at the size drawn for).
// Each of `columns` narrows from its own width, no further than for text at the readable size
// (a sheet's own captions share them); none for no size chosen (0). The steps that widen to
// content follow.
void NarrowForSmallerText(const sheet::Range& columns, double chosenPoints, double drawnForPoints);

// Wraps the heading of `area` (its top-left cell's text) and widens the area's last column
// where the heading's longest word is wider than the area, so the heading reads whole.
void WrapHeadingWhole(sheet::Range area);

// Widens the last of columns `left`..`right` until text of `pixels` fits across them as they
// print.
void WidenLastColumnUntil(const sheet::Worksheet& ws, int left, int right, double pixels);

// Widens the area's last column where the longest word of its text (its top-left cell's) is
// wider than the area, so that no word of it is cut.
void WidenToLongestWord(const sheet::Range& area);

// Each text turned upright in row `row`, from `left` to `right` (a single row's cell), that is
// longer than the tallest row holds wraps, its column (its last, where merged across) widened
// until its lines side by side are short enough: it prints whole rather than cut at the row's
// ends.
void FitUprightTextsToTallestRow(const sheet::Worksheet& ws, int row, int left, int right);

// The lines the text of `area`'s top-left cell takes wrapped at its style across the area's
// columns as they print: a row that must show it whole is as tall as that many lines. Nothing
// without a font to measure.
std::optional<int> WrappedLines(const sheet::Range& area);

// Keeps each page of a sheet whose pages are set by written row breaks on one sheet of paper:
// where the rows between two breaks (or before the first, or after the last) are taller than
// the page holds at the scale columns 1 to `lastColumn` print at, the sheet prints at the scale
// that fits the tallest of them, on as many pages across as that needs, instead of a
// spreadsheet program breaking them once more. The text that then prints below the readable size,
// the header and the footer too, is raised to read at it (RaiseTextBelowReadable), and the pages
// are fitted again to the rows that grew, a few times at most: no text prints smaller than reads.
void FitBrokenPagesToHeight(sheet::Worksheet ws, int lastColumn);

// Whether columns 1 to `lastColumn` print on one page across: a sheet fitted to one page across,
// or one at its own scale without written column breaks whose columns, as the office program
// prints them, fit a strip's room there (StripRoom). Such a sheet is left as written: all its
// columns are on the first page.
bool PrintsOnePageAcross(const sheet::Worksheet& ws, int lastColumn);

// Pixels of columns at their own size that the first page across holds, at the scale the sheet
// prints columns 1 to `lastColumn` at (fitted to several pages across that each begin with the
// repeated columns, the first strip holds at least as much as this).
double FirstPagePixelsAcross(const sheet::Worksheet& ws, int lastColumn);

// The last of columns 1 to `upTo` (to `lastColumn` for 0) that prints whole on the first page
// across, at the scale the sheet prints columns 1 to `lastColumn` at, when that column is at
// least `width` characters wide (hidden columns take no room); 1 when none does. The first
// written column break ends the first page, whose columns then all keep their room. On a sheet
// printed one page across, `upTo` (or `lastColumn`) itself.
int LastColumnOnFirstPage(const sheet::Worksheet& ws, int lastColumn, int upTo = 0,
                          double width = 0.0);

// The first column of the last page across that columns 1 to `lastColumn` print on, at the scale
// the sheet prints them at, each page after the first beginning with the repeated columns, the
// columns as the office program prints them in a strip's room; where the whole page would start
// it later, that later column, so that it is on that page in either (1 for a sheet printed one
// page across). On a sheet with written column breaks, the last of them up to `lastColumn`.
int FirstColumnOfLastStrip(const sheet::Worksheet& ws, int lastColumn);

// Widens the columns of `area` until every number and date in it shows whole at its font and
// format instead of "###" (one in a merged area widens the area's last column). Never narrows.
void WidenColumnsToFigures(const sheet::Range& area);

// Keeps the rows `first` to `last` on one printed page: where the page they would start on
// cannot hold them all, or that they would just start, `first` starts the next page (under the
// repeated heading rows). A block taller than a page is left as it is.
void KeepRowsOnOnePage(sheet::Worksheet ws, int first, int last);

// Whether rows `first` to `last`, with the heading rows repeated above them, print on one page
// at the scale the sheet prints at (their heights as the saved file will have them): where not,
// KeepRowsOnOnePage leaves them to break.
bool RowsFitOnOnePage(sheet::Worksheet ws, int first, int last);

// Where a written break starts the last page down with the last of the blocks of rows that
// begin at `starts` (in order, the last ending at `last`) alone, that page begins instead from
// the middle of the page before it, or as near after it as lets the rows to `last`, under the
// repeated heading, fit one page: the pages share the rows rather than one holding a lone block.
void ShareTheLastPage(sheet::Worksheet ws, const std::vector<int>& starts, int last);

// A sheet printed in strips set by written column breaks whose first rows, its head and the
// table's repeated heading rows under it, are taller than a page: the office program would print
// the table's first rows past that page's foot, lost. It prints at the scale that holds them on
// one page where columns 1 to `lastColumn` and the text of `chosenPoints` (as
// FitPagesAcrossReadably has it) still read there, else the table begins the next page with its
// heading rows, the head alone on the first (the other strips' first pages, empty, are left out
// by the office program). A head a written break already parts from the heading rows needs only
// to fit its page alone. Where the first page, shrunk so, still takes more rows to the first
// written break than it holds, the table begins the next page too.
void BeginTableRowsUnderTheHead(sheet::Worksheet ws, int lastColumn, double chosenPoints = 0.0);

// Keeps each block of rows on one printed page: the blocks begin at the rows `starts` (in
// order), each ending where the next begins, the last at `last`. Laid out down the pages once,
// a block that would run over a page's foot (or just start a page) starts the next page with a
// written break, so no block's rows print on two pages. A block taller than a page breaks where it
// must.
void KeepRowBlocksOnPages(sheet::Worksheet ws, const std::vector<int>& starts, int last);

// Prints a sheet fitted to one page across whose rows run over one page on a single page where
// it shrinks no further than its text reads (PercentShrinkingReadably: three quarters of its size
// or its smallest text at about 6 points); true when the
// sheet prints on one page then (or did already). A sheet printed at its own scale or in strips,
// or one whose row breaks are written, stays as it is (false).
bool FitOnOnePageReadably(sheet::Worksheet ws, int lastColumn);

// The like for a sheet printed in strips of pages across: where its rows run over one page down,
// each strip prints on one page down where it shrinks no further than its text reads (as
// FitOnOnePageReadably has it); true when the
// strips print on one page down then (or did already). A sheet on one page across, at its own
// scale or with written row breaks stays as it is (false).
bool FitStripsOnOnePageDown(sheet::Worksheet ws, int lastColumn);

// Ends the document with `block`, rows under a table on its first strip (the signatures), on a
// sheet printed in strips set by written column breaks: it moves to the same rows of the last
// strip, from that strip's first column, the columns it takes past the table's `lastColumn`
// (empty but for it) narrowed as far as its texts let them so that the strip holds it at the
// sheet's scale. Where the last strip is too full for that, its last groups of columns (as the
// merged headings of row `headingRow` make them) start a strip of their own beside which the
// block stands; failing that, it is laid onto the last strip's own columns (LayBlockOnColumns),
// the last of which may widen as far as the sheet may shrink for it: where its own small text
// is raised, only as far as the text of `chosenPoints` (as FitPagesAcrossReadably has it) still
// prints readably. A sheet fitted to pages goes as MoveBlockToLastStrip has it. True where the
// block then ends the document (or did already); false, the sheet as it was, where no strip
// holds it or it would land on something.
bool EndWithBlockOnLastStrip(sheet::Worksheet ws, int lastColumn, int headingRow,
                             const sheet::CellRect& block, double chosenPoints = 0.0);

// A block under a table (the signatures) reaching past the table's `lastColumn` into columns
// empty but for it: where the block's columns take more than `pixels` as the office program
// prints them, those columns narrow as far as its texts let them, so that they take no more.
// False, the widths as they were, where they cannot (or a column past the table holds something
// else).
bool NarrowBlockPastTable(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                          double pixels);

// Widens the columns of `block` (rows and columns of texts, the signatures) so that every text
// in it shows whole where it stands: a merged text across its area, a wrapping one's longest word,
// a lone cell's text across the empty cells right of it in the block. The last column of a text's
// room widens. False, the widths as they were, without a font to measure.
bool WidenBlockToTexts(sheet::Worksheet ws, const sheet::CellRect& block);

// A head's table of blocks side by side (captions in rows `table.top` to `table.bottom` from
// column `table.left`, blocks of `blockWidth` columns from `firstBlock` to `table.right`) that
// runs past column `lastColumn` (the first page's last) wraps into tiers: the blocks past it
// move, in rows inserted under the table, beside a copy of its captions, as many to a tier as fit
// there; formulas that refer to a moved block follow it. Answers the rows inserted: none where the
// table fits, where not one block fits beside its captions, or where the sheet's rows 1 to
// `keepWith` (the head and the first rows under it) would no longer print on one page. With
// `chosenPoints`, a sheet printed at its own scale on which they would not prints as much
// smaller as holds them (a little to spare) where the text of that size still reads, its own
// smaller text, its header and its footer raised to read there (RaiseTextBelowReadable).
int WrapBlocksIntoTiers(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                        int blockWidth, int lastColumn, int keepWith, double chosenPoints = 0.0);

// The like table's blocks (from `firstBlock` to `table.right`) move `shift` columns left, over
// the captions' last columns, whose merged areas then end before them and wrap their text: a
// narrow page takes more blocks beside the captions. Formulas that refer to a block follow it.
// False, the sheet as it was, where the captions would keep no column or a block would land on
// something.
bool PullBlocksOverCaptions(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                            int shift);

// Wraps the like table into tiers as WrapBlocksIntoTiers has it; where that cannot (too few
// blocks beside the captions for the tiers to share the first page, or not one), the blocks are
// pulled over the captions' last columns (PullBlocksOverCaptions), each time as few columns as
// let one block more stand beside them, until the tiers fit or the table does; never so far that
// a caption's longest word no longer fits the columns left it; where the captions still do not
// leave a block room, stacked under its first `nameColumns` (StackBlocksUnderNames). Answers the
// rows inserted (none where the table still runs past `lastColumn`).
int WrapBlocksIntoTiersOverCaptions(sheet::Worksheet ws, const sheet::CellRect& table,
                                    int firstBlock, int blockWidth, int lastColumn, int keepWith,
                                    int nameColumns = 0);

// The like table on a page too narrow for its blocks beside its captions as they stand (its
// columns widened by a large font): the captions keep as many blocks beside them as the page's
// columns hold, and the others stand in tiers under them, each beside a copy of the table's
// first `nameColumns` (its rows' names), as many to a tier as every tier holds; the captions and
// each tier are laid onto the columns `table.left` to `lastColumn` (LayBlockOnColumns), the
// table's empty last rows left out of the tiers. Formulas that refer to a block follow it.
// Answers the rows inserted; none, the sheet as it was, where the captions or a tier with one
// block do not fit those columns, or the head with its tiers and the rows to `keepWith` would
// not share the first page.
int StackBlocksUnderNames(sheet::Worksheet ws, const sheet::CellRect& table, int firstBlock,
                          int blockWidth, int nameColumns, int lastColumn, int keepWith);

// The like table whose blocks are of different widths: each begins in its column of `blockLefts`
// (left to right) and ends where the next begins, the last with the table.
int StackBlocksUnderNames(sheet::Worksheet ws, const sheet::CellRect& table,
                          const std::vector<int>& blockLefts, int nameColumns, int lastColumn,
                          int keepWith);

// A sheet fitted to one page across prints instead at its own scale: the largest, in whole per
// cent and at most 100, at which columns 1 to `lastColumn` fit the page as the program drawing
// columns widest draws them, so that the size its text prints at is known beforehand (a raise of
// its small captions reckons by it). A sheet in strips or at its own scale stays as it is.
void PrintOnePageAcrossAtOwnScale(sheet::Worksheet ws, int lastColumn);

// A sheet fitted to pages prints instead at its own scale: on one page across as
// PrintOnePageAcrossAtOwnScale has it, on several at the scale the fit prints columns 1 to
// `lastColumn` at, in whole per cent, so that strips and pages written after hold (an office
// program ignores written breaks on a sheet fitted to pages). A sheet at its own scale stays.
void PrintAtFittedScale(sheet::Worksheet ws, int lastColumn);

// A sheet printed at its own scale in strips that a spreadsheet program would lay out itself (its
// repeated columns set, no written column breaks): writes the breaks where its strips end at that
// scale with a strip's slack, each strip ending between two merged areas of row `groupRow` (the
// columns a figure spans), so that every program prints the same strips and the last one is
// known. A sheet fitted to pages, or with written breaks, stays as it is.
void WriteStripsAtOwnScale(sheet::Worksheet ws, int lastColumn, int groupRow);

// For a sheet printed at its own scale in strips set by written column breaks, once a column of
// them has widened: lowers the scale where the widest strip of columns 1 to `lastColumn` (each
// after the first beginning with the repeated columns), at the widths the office program prints
// the columns at, no longer fits its page, as far as the sheet may shrink
// (PercentShrinkingReadably, with the text of `chosenPoints` as FitPagesAcrossReadably has it);
// so that no strip is broken again. `shrinksTo` as PercentShrinkingReadably has it.
void FitWrittenStripsToPage(sheet::Worksheet ws, int lastColumn, double chosenPoints = 0.0,
                            int shrinksTo = 100);

// The like, where the sheet may not shrink so far: its breaks are written again at its scale, each
// strip filled with whole merged areas of row `blockRow` (a dish's heading over its columns), so
// that no strip runs past its page and is broken once more where the office program would. True
// where they were: captions split at the old breaks are to be split at the new.
bool LayWrittenStripsAgainWhereTheyRunOver(sheet::Worksheet ws, int lastColumn, int blockRow,
                                           double chosenPoints = 0.0, int shrinksTo = 100);

// A sheet's parts across, as a printout declares them for its strips.
struct StripParts {
    // The first columns of the blocks a strip may begin with, in order, from the first after the
    // repeated columns to the last block's, which runs to the sheet's last column.
    std::vector<int> starts;
    // Columns within the last block a strip may also begin with (in order): where that block
    // with the repeated columns is wider than a strip holds, or where the first strip ends there.
    std::vector<int> withinLast;
    // Columns from the first start that the first strip holds whole (a block standing there
    // alone, as the signatures stacked right of the repeated columns): no strip begins within.
    int firstWhole = 0;
    // A head's table that moves right of the repeated columns on the first strip (as
    // WrapBlocksIntoTiers takes it): `columns` wide, `captionColumns` of captions, then blocks
    // `blockColumns` wide; none where `columns` is 0.
    struct HeadTable {
        int columns = 0;
        int captionColumns = 0;
        int blockColumns = 0;
    } head;
};

// The columns the strips of a sheet of columns 1 to `lastColumn` may begin with, from its
// declared `parts` (for BreakStripsBetweenBlocks), reckoned at the room a strip holds at the
// smallest scale at which their text and the text of `chosenPoints` (as FitPagesAcrossReadably
// has it) print readably: each block's first column; the last block's own starts where that
// block is wider, with the repeated columns, than that room. No strip begins within the head's
// table where the first strip holds it whole at three quarters of its size (a wider first strip
// would print every strip smaller); else the first strip ends after its captions and as many of
// its blocks as it holds so, two at least where that readable room allows (the rest wrap in tiers
// under them), and a start within the last block stays where the first strip ends there. No strip
// begins within the first strip's whole columns. Those scales are never above `shrinksTo` (as
// PercentShrinkingReadably has it).
std::vector<int> StripStarts(const sheet::Worksheet& ws, int lastColumn, const StripParts& parts,
                             double chosenPoints, int shrinksTo = 100);

// A spreadsheet program prints a header or footer without a size of its own at 10 points times
// the scale the sheet prints at: where that is below the readable size (columns 1 to `lastColumn`
// at the sheet's scale), each of its sections is given the size that prints at about 6 points.
// One with a size of its own stays as it is.
void RaiseHeaderFooterBelowReadable(sheet::Worksheet ws, int lastColumn);

}  // namespace paper
