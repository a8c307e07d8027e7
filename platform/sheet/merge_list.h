#pragma once

#include <optional>
#include <vector>

#include "platform/sheet/cell_rect.h"
#include "platform/sheet/sheet_change.h"

namespace sheet {

// The merged areas of a sheet, kept in the order of their top rows, so that finding the
// areas near a row does not walk through all of a long printout's merges.
class MergeList {
public:
    const std::vector<CellRect>& areas() const { return areas_; }
    bool empty() const { return areas_.empty(); }

    // Adds an area that touches no other.
    void add(const CellRect& area);
    // The areas that share a cell with `rect`.
    std::vector<CellRect> touching(const CellRect& rect) const;
    std::optional<CellRect> at(int row, int column) const;
    // Removes the areas that share a cell with `rect`.
    void removeTouching(const CellRect& rect);
    // Moves the areas with a structural change; deleted areas and areas shrunk to one cell
    // are dropped.
    void apply(const SheetChange& change);

private:
    // The first area that may reach down to `row` or below.
    std::vector<CellRect>::const_iterator firstReaching(int row) const;
    std::vector<CellRect>::const_iterator endAbove(int row) const;

    std::vector<CellRect> areas_;
    int tallest_ = 1;  // at least the height of the tallest area
};

}  // namespace sheet
