#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sheet/cell_value.h"
#include "platform/sheet/formula.h"

namespace sheet {

// A cell without a style of its own shows its row's style, else its column's, else the
// default.
constexpr std::uint32_t kInheritedStyle = UINT32_MAX;

struct Cell {
    // A plain value; for a formula cell the value the file last stored for it, used only
    // where the formula cannot be computed here.
    CellValue value;
    std::shared_ptr<const Formula> formula;
    std::uint32_t style = kInheritedStyle;

    bool hasContent() const { return formula != nullptr || !value.isEmpty(); }
};

// The cells of one row that hold something, by column: memory grows with the cells present,
// not with the highest column used.
class CellLine {
public:
    struct Entry {
        int column;
        Cell cell;
    };

    const Cell* find(int column) const;
    Cell* find(int column);
    Cell& ensure(int column);
    // The cells of columns first..last, those missing made in one pass.
    std::span<Entry> ensureSpan(int first, int last);
    // Puts `cells` (in column order) in place of those of their columns, or among the others
    // where there are none: one pass over the row, where a cell put on its own moves those
    // right of it each time.
    void place(std::vector<Entry> cells);
    // The highest column with a cell; 0 for none.
    int lastColumn() const { return entries_.empty() ? 0 : entries_.back().column; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // In column order.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }

    // Moves the cells from `first` on `count` columns right; when `first` lies within the row,
    // the new cells take the style of the cell on their left (if it has one of its own).
    void insertColumns(int first, int count);
    // Drops the cells of columns first..first+count-1 and moves those after them left.
    void eraseColumns(int first, int count);

private:
    std::vector<Entry>::iterator lowerBound(int column);
    std::vector<Entry>::const_iterator lowerBound(int column) const;

    std::vector<Entry> entries_;
};

}  // namespace sheet
