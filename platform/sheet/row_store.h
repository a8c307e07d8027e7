#pragma once

#include <map>
#include <set>
#include <vector>

namespace sheet {

// The rows of a sheet by index from 0, kept sparsely: memory grows with the rows that hold
// something, not with the highest row number, so a file with one cell in the last row stays
// small. It reads like a vector of `Row`s `size()` long; a row never written reads as a
// default `Row`. Reading never makes a row: only `ensure` does. Rows may be marked for a walk
// that must not pass every row (those that may hold formulas); marks move with their rows.
template <typename Row>
class RowStore {
public:
    using Map = std::map<int, Row>;

    int size() const { return size_; }

    // Grows or shrinks the row count; rows past a smaller count are dropped.
    void resize(int count) {
        if (count < size_) {
            rows_.erase(rows_.lower_bound(count), rows_.end());
            marked_.erase(marked_.lower_bound(count), marked_.end());
        }
        size_ = count;
    }

    const Row& operator[](int index) const {
        static const Row absent{};
        const auto found = rows_.find(index);
        return found == rows_.end() ? absent : found->second;
    }
    // The row to change, made when absent.
    Row& ensure(int index) { return rows_[index]; }

    void mark(int index) { marked_.insert(index); }
    // The indexes of the marked rows, in order.
    const std::set<int>& marked() const { return marked_; }

    // Moves the rows from `index` on `count` places down and puts `pattern` into the gap
    // (nothing when `isBlank`, so a blank gap costs nothing).
    void insert(int index, int count, const Row& pattern, bool isBlank) {
        Map moved;
        for (auto it = rows_.lower_bound(index); it != rows_.end();) {
            auto handle = rows_.extract(it++);
            handle.key() += count;
            moved.insert(std::move(handle));
        }
        rows_.merge(moved);
        shiftMarks(index, count);
        if (!isBlank) {
            for (int i = index; i < index + count; ++i) {
                rows_.emplace(i, pattern);
            }
        }
        size_ += count;
    }

    // Drops rows first..last-1 and moves those after them up.
    void erase(int first, int last) {
        rows_.erase(rows_.lower_bound(first), rows_.lower_bound(last));
        Map moved;
        for (auto it = rows_.lower_bound(last); it != rows_.end();) {
            auto handle = rows_.extract(it++);
            handle.key() -= last - first;
            moved.insert(std::move(handle));
        }
        rows_.merge(moved);
        marked_.erase(marked_.lower_bound(first), marked_.lower_bound(last));
        shiftMarks(last, first - last);
        size_ -= last - first;
    }

    // The rows that hold something, in order; the others are default rows.
    struct Iterator {
        typename Map::iterator it;
        Row& operator*() const { return it->second; }
        int index() const { return it->first; }
        Iterator& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return it != other.it; }
    };
    struct ConstIterator {
        typename Map::const_iterator it;
        const Row& operator*() const { return it->second; }
        int index() const { return it->first; }
        ConstIterator& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const ConstIterator& other) const { return it != other.it; }
    };
    Iterator begin() { return {rows_.begin()}; }
    Iterator end() { return {rows_.end()}; }
    ConstIterator begin() const { return {rows_.begin()}; }
    ConstIterator end() const { return {rows_.end()}; }

private:
    void shiftMarks(int from, int by) {
        const std::vector<int> moved(marked_.lower_bound(from), marked_.end());
        marked_.erase(marked_.lower_bound(from), marked_.end());
        for (const int index : moved) {
            marked_.insert(marked_.end(), index + by);
        }
    }

    Map rows_;
    std::set<int> marked_;
    int size_ = 0;
};

}  // namespace sheet
