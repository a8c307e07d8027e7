/*
 * Keeps the cells of a row in one vector sorted by column, each column at most once, and finds
 * them by binary search. The lookups, merges and column shifts all rely on that order, and the
 * methods that add cells keep it. The pointers, references and spans handed out point into the
 * vector, so they hold only until the next call that adds, replaces or removes cells.
 */
#include "platform/sheet/cell_line.h"

#include <algorithm>
#include <iterator>

namespace sheet {

// Gives the first entry at or right of `column`, or end(). This is also the place where a missing
// column has to be inserted, so callers compare the column before they take the entry as found.
std::vector<CellLine::Entry>::iterator CellLine::lowerBound(int column) {
    return std::lower_bound(entries_.begin(), entries_.end(), column,
                            [](const Entry& entry, int c) { return entry.column < c; });
}

std::vector<CellLine::Entry>::const_iterator CellLine::lowerBound(int column) const {
    return std::lower_bound(entries_.begin(), entries_.end(), column,
                            [](const Entry& entry, int c) { return entry.column < c; });
}

const Cell* CellLine::find(int column) const {
    const auto found = lowerBound(column);
    return found != entries_.end() && found->column == column ? &found->cell : nullptr;
}

Cell* CellLine::find(int column) {
    const auto found = lowerBound(column);
    return found != entries_.end() && found->column == column ? &found->cell : nullptr;
}

Cell& CellLine::ensure(int column) {
    // A row is mostly filled left to right: a cell past the last one goes at the end unsought.
    if (entries_.empty() || entries_.back().column < column) {
        return entries_.emplace_back(Entry{column, Cell()}).cell;
    }
    auto found = lowerBound(column);
    if (found == entries_.end() || found->column != column) {
        found = entries_.insert(found, Entry{column, Cell()});
    }
    return found->cell;
}

// Expects first <= last. The result has one entry per column, so the entry for column c is at
// index c - first.
std::span<CellLine::Entry> CellLine::ensureSpan(int first, int last) {
    // Cells past the last one go at the end, as ensure() puts them: a row restyled cell by cell
    // left to right would otherwise be rebuilt for each.
    if (entries_.empty() || entries_.back().column < first) {
        // Kept as an index, since push_back() may move the entries to new memory.
        const auto offset = entries_.size();
        for (int c = first; c <= last; ++c) {
            entries_.push_back(Entry{c, Cell()});
        }
        return {entries_.data() + offset, static_cast<std::size_t>(last - first + 1)};
    }
    const auto from = lowerBound(first);
    const auto to = lowerBound(last + 1);
    const auto offset = from - entries_.begin();
    const auto width = static_cast<std::size_t>(last - first + 1);
    // Columns are unique, so a count equal to the width means that none is missing. With 2, 5 and
    // 9 held, ensureSpan(4, 6) finds one entry of three; the rebuilt row is 2, 4, 5, 6, 9 and the
    // span starts at index 1.
    if (static_cast<std::size_t>(to - from) != width) {
        // One new vector of the final size instead of a move of the tail per cell.
        std::vector<Entry> filled;
        filled.reserve(entries_.size() - static_cast<std::size_t>(to - from) + width);
        std::move(entries_.begin(), from, std::back_inserter(filled));
        auto held = from;
        for (int c = first; c <= last; ++c) {
            if (held != to && held->column == c) {
                filled.push_back(std::move(*held++));
            } else {
                filled.push_back(Entry{c, Cell()});
            }
        }
        std::move(to, entries_.end(), std::back_inserter(filled));
        entries_ = std::move(filled);
    }
    return {entries_.data() + offset, width};
}

// Expects each column once in `cells`, because a repeated one would be stored twice. With 2, 5 and
// 9 held, placing 5 and 7 gives 2, new 5, 7, 9.
void CellLine::place(std::vector<Entry> cells) {
    if (cells.empty()) {
        return;
    }
    if (entries_.empty() || entries_.back().column < cells.front().column) {
        entries_.reserve(entries_.size() + cells.size());
        std::move(cells.begin(), cells.end(), std::back_inserter(entries_));
        return;
    }
    std::vector<Entry> placed;
    placed.reserve(entries_.size() + cells.size());
    auto held = entries_.begin();
    for (Entry& cell : cells) {
        while (held != entries_.end() && held->column < cell.column) {
            placed.push_back(std::move(*held++));
        }
        // The held cell is dropped whole: its value, formula and style do not carry over to the
        // new one.
        if (held != entries_.end() && held->column == cell.column) {
            ++held;
        }
        placed.push_back(std::move(cell));
    }
    std::move(held, entries_.end(), std::back_inserter(placed));
    entries_ = std::move(placed);
}

void CellLine::insertColumns(int first, int count) {
    // Right of the last cell held the new cells still take its format.
    if (first > lastColumn() + 1) {
        return;
    }
    auto from = lowerBound(first);
    // Shifting comes before inserting, so the new columns have a free gap and the order holds.
    // Inserting 2 columns at 3 into 1, 2, 3 turns 3 into 5, and new cells 3 and 4 may then go
    // between.
    for (auto it = from; it != entries_.end(); ++it) {
        it->column += count;
    }
    const Cell* left = first >= 2 ? find(first - 1) : nullptr;
    if (left != nullptr && left->style != kInheritedStyle) {
        // The style is copied out first because the insertion below can invalidate `left`. Its
        // value and formula are not copied.
        Cell pattern;
        pattern.style = left->style;
        std::vector<Entry> added;
        added.reserve(std::size_t(count));
        for (int c = first; c < first + count; ++c) {
            added.push_back({c, pattern});
        }
        entries_.insert(lowerBound(first), added.begin(), added.end());
    }
}

void CellLine::eraseColumns(int first, int count) {
    const auto from = lowerBound(first);
    const auto to = lowerBound(first + count);
    // Only column numbers change here, so `from` and `to` stay valid for the erase. Erasing 3
    // columns at 4 from 2, 5, 9 turns 9 into 6, then removes 5.
    for (auto it = to; it != entries_.end(); ++it) {
        it->column -= count;
    }
    entries_.erase(from, to);
}

}  // namespace sheet
