#pragma once

#include "platform/sheet/cell_rect.h"

namespace sheet {
class Worksheet;
}

// On a sheet fitted to more than one page across, every strip of pages begins with columns 1 to
// `labelRight`, which name the table's rows; the signature block from `signatureTop` (columns 2
// to 26, ten rows, under the table) moves right of them so that it prints once, whole. A sheet
// fitted to one page across is left as it is.
void RepeatRowNamesAcross(sheet::Worksheet ws, int labelRight, int signatureTop);

// Moves `block` left by `shift` columns, with its values, looks and merges; a merged area of the
// block's rows that reaches into where it lands ends before it, and the columns it leaves are
// emptied.
void MoveBlockLeft(sheet::Worksheet ws, const sheet::CellRect& block, int shift);

// Moves `block` so that its top-left cell lands on (`row`, `column`), clear of the block, with
// its values, looks and merges; the cells it leaves are emptied.
void MoveBlockTo(sheet::Worksheet ws, const sheet::CellRect& block, int row, int column);

// The last of columns 1 to `last` whose right edge stands within `pixels` of the sheet's left
// edge when that column is at least `width` characters wide (hidden columns take no room);
// 1 when none is.
int LastColumnWithin(const sheet::Worksheet& ws, int last, double pixels, double width);
