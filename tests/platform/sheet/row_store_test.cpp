/*
 * Checks a row store that is sized for many rows but holds values only for those made through
 * ensure or a non-blank insert. Reading by index gives 0 for the rest, while iterating visits just
 * the held ones, which is how Held tells them apart. Marks are tracked by index and must shift
 * with the values.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/sheet/row_store.h"

namespace {

using Store = sheet::RowStore<int>;

std::vector<int> Held(const Store& store) {
    std::vector<int> values;
    for (const int value : store) {
        values.push_back(value);
    }
    return values;
}

TEST(RowStoreTest, ReadingAChangeableStoreMakesNoRows) {
    Store store;
    store.resize(1000);
    store.ensure(5) = 7;
    int sum = 0;
    for (int i = 0; i < store.size(); ++i) {
        // The store is not const here, yet reading must not make a row.
        sum += store[i];
    }
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(Held(store), std::vector<int>{7});
}

TEST(RowStoreTest, InsertMovesOnlyTheRowsFromItsIndexOn) {
    struct Case {
        int index;
        bool isBlank;
        std::vector<int> rows;  // values of rows 0..6 after inserting two rows
    };
    // Row 4 moves to 6 for an insert at 3, while an insert at 5, the size, appends. Blank rows
    // read 0 despite the 9 passed.
    const Case cases[] = {
        {0, true, {0, 0, 10, 0, 30, 0, 50}},
        {2, true, {10, 0, 0, 0, 30, 0, 50}},
        {2, false, {10, 0, 9, 9, 30, 0, 50}},
        {3, true, {10, 0, 30, 0, 0, 0, 50}},
        {5, false, {10, 0, 30, 0, 50, 9, 9}},
    };
    for (const Case& c : cases) {
        Store store;
        store.resize(5);
        store.ensure(0) = 10;
        store.ensure(2) = 30;
        store.ensure(4) = 50;
        store.insert(c.index, 2, 9, c.isBlank);
        EXPECT_EQ(store.size(), 7) << c.index;
        std::vector<int> rows;
        for (int i = 0; i < 7; ++i) {
            rows.push_back(store[i]);
        }
        EXPECT_EQ(rows, c.rows) << "insert at " << c.index << (c.isBlank ? " blank" : "");
    }
}

// Marks follow their rows through inserts and deletes, and go with them.
TEST(RowStoreTest, MarksMoveWithTheirRows) {
    Store store;
    store.resize(8);
    for (const int index : {1, 3, 5}) {
        store.ensure(index) = index;
        store.mark(index);
    }
    store.insert(2, 2, 0, true);
    // Row 1 lies before the insert; 3 and 5 move by two.
    EXPECT_EQ(store.marked(), (std::set<int>{1, 5, 7}));
    store.erase(4, 6);  // rows 4 and 5
    EXPECT_EQ(store.marked(), (std::set<int>{1, 5}));
    EXPECT_EQ(store[5], 5);
    // Keeps rows 0..4, so the mark at 5 goes.
    store.resize(5);
    EXPECT_EQ(store.marked(), std::set<int>{1});
}

}  // namespace
