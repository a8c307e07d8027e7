/*
 * Keeps merged areas sorted by top row and answers queries by binary search on that order. Queries
 * look only at the stretch between firstReaching and endAbove, then test each area in it exactly.
 * That works as long as tallest_ is no less than any area's height; a larger value merely widens
 * the search, which is why removals leave it alone.
 */
#include "platform/sheet/merge_list.h"

#include <algorithm>

namespace sheet {
namespace {

bool TopBefore(const CellRect& a, const CellRect& b) {
    return a.top < b.top || (a.top == b.top && a.left < b.left);
}

}  // namespace

std::vector<CellRect>::const_iterator MergeList::firstReaching(int row) const {
    // With tallest_ 3 and row 10 this is 8: an area starting at 7 ends at row 9 at the latest, so
    // it cannot reach row 10.
    const int lowestTop = row - tallest_ + 1;
    return std::lower_bound(areas_.begin(), areas_.end(), lowestTop,
                            [](const CellRect& area, int top) { return area.top < top; });
}

std::vector<CellRect>::const_iterator MergeList::endAbove(int row) const {
    return std::upper_bound(areas_.begin(), areas_.end(), row,
                            [](int bottom, const CellRect& area) { return bottom < area.top; });
}

void MergeList::add(const CellRect& area) {
    areas_.insert(std::upper_bound(areas_.begin(), areas_.end(), area, TopBefore), area);
    tallest_ = std::max(tallest_, area.rowCount());
}

std::vector<CellRect> MergeList::touching(const CellRect& rect) const {
    std::vector<CellRect> found;
    for (auto it = firstReaching(rect.top), end = endAbove(rect.bottom); it != end; ++it) {
        if (it->intersects(rect)) {
            found.push_back(*it);
        }
    }
    return found;
}

std::optional<CellRect> MergeList::at(int row, int column) const {
    for (auto it = firstReaching(row), end = endAbove(row); it != end; ++it) {
        if (it->contains(row, column)) {
            return *it;
        }
    }
    return std::nullopt;
}

void MergeList::removeTouching(const CellRect& rect) {
    // The searches return const iterators, so the offset from the beginning is used to get ones
    // that can modify.
    const auto first = areas_.begin() + (firstReaching(rect.top) - areas_.cbegin());
    const auto last = areas_.begin() + (endAbove(rect.bottom) - areas_.cbegin());
    areas_.erase(std::remove_if(first, last,
                                [&rect](const CellRect& area) { return area.intersects(rect); }),
                 last);
}

void MergeList::apply(const SheetChange& change) {
    // Moved in place: no change breaks the order by top row, and row changes leave the areas
    // that end above them alone, so a row added under a long printout touches none.
    const bool byRows = change.kind == SheetChange::Kind::InsertRows ||
                        change.kind == SheetChange::Kind::DeleteRows;
    const auto first =
        byRows ? areas_.begin() + (firstReaching(change.first) - areas_.cbegin()) : areas_.begin();
    auto kept = first;
    for (auto it = first; it != areas_.end(); ++it) {
        // The kept areas are packed towards the front in their old order, so no new sort is
        // needed.
        if (std::optional<CellRect> moved = change.apply(*it); moved && !moved->isSingleCell()) {
            *kept++ = *moved;
            // Rows inserted inside an area make it taller: 3 rows with 2 added become 5, and
            // firstReaching would miss it with the old bound.
            tallest_ = std::max(tallest_, moved->rowCount());
        }
    }
    areas_.erase(kept, areas_.end());
}

}  // namespace sheet
