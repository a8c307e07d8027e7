#pragma once

#include <utility>
#include <vector>

#include "platform/sheet/workbook.h"

// A printout's sheet goes onto paper in two phases, each given the sheet's parts at once, so that
// no printout decides the order of the steps: across (the scale and the strips of pages across),
// after which the printout writes its head and its end where the strips laid put them, then down
// (where pages break).
namespace paper {

// A sheet's parts across.
struct ColumnParts {
    // The table's last column: the pages across are fitted to columns 1 to it.
    int lastColumn = 0;
    // The columns naming the table's rows, which every strip repeats (0 for none: a sheet that
    // goes over pages across does so without).
    int rowNameColumns = 0;
    // The first columns of the blocks a strip may begin with (a day's, a calculation's): where the
    // sheet is wider than a page, its strips end between them. Without them, a strip ends where a
    // page does, and the sheet takes as many strips as keep its text readable with the repeated
    // columns on each.
    std::vector<int> blockStarts;
};

// Where the strips put the parts written after them.
struct StripsLaid {
    // Whether the sheet prints on more than one page across.
    bool inStrips = false;
    // The last column the first page across prints whole: a head stands within it.
    int firstStripEnd = 1;
    // The first column of the last strip (1 on one page across): what ends the document stands
    // from it.
    int lastStripStart = 1;
};

// Fits the sheet's columns to pages across readably (FitPagesAcrossReadably), each strip after
// the first repeating the row names, its strips ending between the blocks; answers where they are.
StripsLaid LayAcross(sheet::Worksheet ws, const ColumnParts& parts);

// Names merged over rows (a meal's, an eater type's, a dish's) in columns `left` to `right`.
struct RowLabels {
    int left = 0;
    int right = 0;
    // The rows they stand beside: a page never begins among a name's rows from `first` to
    // `keptLast` where no part of them would hold it whole, those from `first` kept with the rows
    // from `withFirst` (the heading over them) (KeepRowLabelsWhole); once the pages are laid,
    // each part of a name from `first` to `namedLast` a page holds shows it whole
    // (SplitRowLabelsAtPageStarts).
    int withFirst = 0;
    int first = 0;
    int keptLast = 0;
    int namedLast = 0;
};

// A sheet's parts down, once its head and its end are written.
struct RowParts {
    // The whole sheet on one page where it reads there (FitOnOnePageReadably)...
    bool onePageWhereReadable = false;
    // ...or each of its strips on one page down (FitStripsOnOnePageDown).
    bool eachStripOnOnePageDown = false;
    // Blocks of rows (first, last) each printed on one page: a meal with its totals, a table.
    std::vector<std::pair<int, int>> keptTogether;
    // Blocks that follow one another from these rows, the last ending at `blocksLast` (a
    // product's rows), each printed on one page (KeepRowBlocksOnPages).
    std::vector<int> blockStarts;
    int blocksLast = 0;
    // Where the last block alone would begin the last page, that page shares the rows of the page
    // before it (ShareTheLastPage).
    bool lastPageShared = false;
    // What ends the document, to `end` (the totals, the signatures), prints on one page with the
    // rows above it from the first of these whose rows fit a page (the last product, the last
    // section, the last line), moved up to the first row of a name over it where those fit too
    // (KeepRowsOnOnePageFromFirstFitting).
    std::vector<int> endFrom;
    int end = 0;
    // The rows' names, where a printout has them.
    RowLabels labels;
};

// Breaks the pages down so that the parts keep together: where the sheet, as asked, prints on one
// page (or each strip on one page down) readably, nothing else is needed; else each block kept
// together, the names' rows, the successive blocks, then the end with the rows above it keep to
// one page, in that order, since the breaks written above a part move where its page begins; the
// names are split at the pages last, once the pages are as they print. Columns 1 to
// `lastColumn` set the scale the rows print at.
void LayDown(sheet::Worksheet ws, int lastColumn, const RowParts& rows);

}  // namespace paper
