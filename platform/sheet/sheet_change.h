#pragma once

#include <optional>

#include "platform/sheet/cell_rect.h"

namespace sheet {

// A structural change of one sheet: rows or columns inserted or deleted, or cells of a band
// of rows inserted with the cells to their right moving right. Everything that points at
// cells (formula references, merges, the selection, print areas) follows it.
struct SheetChange {
    enum class Kind { InsertRows, DeleteRows, InsertColumns, DeleteColumns, InsertCellsRight };
    Kind kind = Kind::InsertRows;
    int first = 1;  // first row or column inserted or deleted
    int count = 1;
    // InsertCellsRight only: the band of rows that moves.
    int bandTop = 1;
    int bandBottom = 1;

    // Where `rect` lies after the change; nothing when the change deleted all of it. A
    // rectangle that only partly lies in the moving band of InsertCellsRight stays put, and
    // whole rows (columns) stay whole rows (columns) when columns (rows) change.
    std::optional<CellRect> apply(const CellRect& rect) const;
    // True when InsertCellsRight would move only part of `rect`, tearing a merged area
    // apart (the spreadsheet program refuses such an insertion).
    bool tears(const CellRect& rect) const;
};

}  // namespace sheet
