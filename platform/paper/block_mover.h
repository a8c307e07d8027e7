#pragma once

#include <functional>
#include <vector>

#include "platform/sheet/cell_rect.h"

namespace sheet {
class Worksheet;
}

// Moving the blocks of a printout's sheet (its head's parts, its signatures, its captions) to
// where they print whole.
namespace paper {

// On a sheet fitted to more than one page across, every strip of pages begins with columns 1 to
// `labelRight`, which name the table's rows; the signature block from `signatureTop` (columns 2
// to 26, ten rows, under the table) moves right of them so that it prints once, whole. A sheet
// fitted to one page across is left as it is.
void RepeatRowNamesAcross(sheet::Worksheet ws, int labelRight, int signatureTop);

// Where a merged caption of rows `top` to `bottom` runs over one of the sheet's written column
// breaks, it is merged anew on each side of the break with its text on each, so that every
// strip of pages reads it whole.
void SplitCaptionsAtColumnBreaks(sheet::Worksheet ws, int top, int bottom);

// The like for labels merged over several rows (a meal's, an eater type's, a dish's; not a
// figure, which is never written twice) in columns `left` to `right`, rows `first` to `last`, where
// a page begins among their rows as the sheet prints: each part on a page is merged on its own with
// the label's look, and shows its text where its rows hold it whole, so that no page shows it cut.
// Where no part holds it, the last row of the first part whose page has room for what it lacks
// grows to hold it, the pages beginning where they did; a label no part can hold stays as it is.
void SplitRowLabelsAtPageStarts(sheet::Worksheet ws, int first, int last, int left, int right);

// The like labels that a page would begin among where no part of them holds their text whole
// keep their rows on one page (KeepRowsOnOnePage), down the pages as they then begin. A label from
// row `first` keeps its rows with those from `withFirst` (the table's heading over it). Labels
// taller than a page are left to break.
void KeepRowLabelsWhole(sheet::Worksheet ws, int withFirst, int first, int last, int left,
                        int right);

// Keeps the rows from one of `starts` down to `last` on one page: from the first start whose
// rows down there fit on a page, moved up to the first row of a label of columns `left` to
// `right` merged over it where those rows fit too, so that no page begins among a label's rows
// there; from the last start where none fits.
void KeepRowsOnOnePageFromFirstFitting(sheet::Worksheet ws, const std::vector<int>& starts,
                                       int last, int left, int right);

// Moves `block` left by `shift` columns, with its values, looks and merges; a merged area of the
// block's rows that reaches into where it lands ends before it, and the columns it leaves are
// emptied (between its old and new place, past a gap wider than it, only what such an area
// took: the gap's other cells keep what they hold). False, the sheet as it was, where a cell it
// would land on (outside the block) holds a value or a formula.
bool MoveBlockLeft(sheet::Worksheet ws, const sheet::CellRect& block, int shift);

// Moves `block` of the head, with its values, looks and merges, so that its top-left cell lands
// at `row`, `column`; the cells it leaves are emptied. Its formulas keep what they refer to. It
// takes the place of what stands there (the head's parts rearranged in their own rows); false,
// nothing moved, for a place before the sheet's first row or column.
bool MoveBlock(sheet::Worksheet ws, const sheet::CellRect& block, int row, int column);

// Empties `area` of values, looks and merges.
void EmptyCells(sheet::Worksheet ws, const sheet::CellRect& area);

// Lays `block` onto its own rows' columns from `first` on, fewer and wider than its own (a
// table's last strip, whose columns a large font widened): its columns go into them in order, as
// many into one as no two parts of a row that print something (a text, a line) meet there, and
// each text whole in the columns it then takes (its longest word where it wraps), so that it ends
// by column `last`, which widens for the texts ending there by `spare` pixels at most. Its
// values, formulas, looks and merges go with it, and the formulas that refer to a part follow
// it; the cells it leaves are emptied. False, the sheet as it was, where it does not end by
// `last` so, a cell it would land on outside it holds something or is merged, or a merged area
// reaches out of it.
bool LayBlockOnColumns(sheet::Worksheet ws, const sheet::CellRect& block, int first, int last,
                       double spare = 0.0);

// Whether the block made of `segments` (rectangles of the same rows, left to right, as though
// each stood right after the one before) lays onto the columns `first` to `last` as
// LayBlockOnColumns has it, none widened: a block tried before it is put together.
bool BlockFitsOnColumns(const sheet::Worksheet& ws, const std::vector<sheet::CellRect>& segments,
                        int first, int last);

// Moves the head's table `table` right to begin at `column`, below what stands right of it in
// the rows from its top to `headBottom` (the institution, the code box): as many rows as that
// takes are inserted above the table and the texts beside it go back up into them, as high as
// they were. The table's formulas follow it. Answers the rows inserted.
int MoveHeadTableBelowItsSide(sheet::Worksheet ws, const sheet::CellRect& table, int headBottom,
                              int column);

// Ends the area of row `row` merged from `left` to `right` before column `column`: what stood
// from there goes, the merge with it, from the empty columns past the sheet's last.
void EndAreaBefore(sheet::Worksheet ws, int row, int left, int right, int column);

// A line of a head's side: its label and the value written after it, in row `row`.
struct LabelledLine {
    int row = 0;
    sheet::CellRect label;
    sheet::CellRect value;
};

// The labelled lines of the head's side in `side`: in each of its rows, the first text from its
// left column to its right (the label) and the area after it (the value); none for a row without
// such a text or whose text ends the sheet.
std::vector<LabelledLine> LabelledLinesOf(const sheet::Worksheet& ws, const sheet::CellRect& side);

// Lines the side's `lines` up one a row from row `row`, from column `first`: each label
// `labelColumns` wide and wrapped whole, each value running on to where the widest ended, or to
// column `rightmost` where that is nearer, underlined where it was; each row keeps the height of
// the line's own.
void LineUpLabelledLines(sheet::Worksheet ws, const std::vector<LabelledLine>& lines, int row,
                         int first, int labelColumns, int rightmost);

// Ends the document with `block`, the rows of a sheet under its table in the first strip of
// pages across (the signatures): on a sheet printed in strips, it moves to the same rows of the
// last strip, from that strip's first column, where the strip holds it at the sheet's scale (a
// sheet fitted to pages only within its columns 1 to `lastColumn`); with `textsShowWhole` (a
// sheet whose columns nothing widens to the block's texts after), only where each of its texts
// shows whole in the columns it lands on. True where the block then ends the document (or did
// already: one strip, or the block within the last); false, the sheet as it was, where the last
// strip cannot hold it or a cell it would land on holds something.
bool MoveBlockToLastStrip(sheet::Worksheet ws, int lastColumn, const sheet::CellRect& block,
                          bool textsShowWhole = false);

// Column `column`, where a code box's codes stand once moved, at least `width` characters wide:
// the codes keep their own width rather than take that of the column they land in.
void KeepCodesWidth(sheet::Worksheet ws, int column, double width);

// The column a code box's codes (now in column `codes`) print in on the first page of a sheet
// whose printed columns end at `lastColumn`: the last that fits the page at the width the codes
// need, widened to it where it is not `codes`.
int CodesColumnOnFirstPage(sheet::Worksheet ws, int lastColumn, int codes);

// Lays a sheet's strips by `layStrips` (a step writing its column breaks) with room on the first
// strip for the code box now in column `codes`: the column that ends the first strip (no later
// than `codes`) is widened to the codes' width before the strips are settled, laid again with
// it, so that the box moved there widens no strip after they are fitted to the page. Answers
// that column (`codes` where the first strip reaches it or the sheet prints one strip).
int LayStripsWithRoomForCodes(sheet::Worksheet ws, int codes,
                              const std::function<void()>& layStrips);

}  // namespace paper
