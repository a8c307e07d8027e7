#include <gtest/gtest.h>

#include <vector>

#include "platform/sheet/cell_line.h"

namespace {

// A span of cells is made wherever it falls in a row (before, between, over or past the cells
// held): the row stays in column order, with each column once, and the cells it held keep
// their looks.
TEST(CellLineTest, ASpanKeepsTheRowInOrderWhereverItFalls) {
    struct Case {
        int first;
        int last;
        std::vector<int> columns;  // the row's columns after the span is made
    };
    const Case cases[] = {
        {1, 2, {1, 2, 3, 7}},      {4, 6, {3, 4, 5, 6, 7}}, {2, 8, {2, 3, 4, 5, 6, 7, 8}},
        {8, 10, {3, 7, 8, 9, 10}}, {7, 9, {3, 7, 8, 9}},    {3, 3, {3, 7}},
    };
    for (const Case& c : cases) {
        sheet::CellLine line;
        line.ensure(3).style = 30;
        line.ensure(7).style = 70;
        const std::span<sheet::CellLine::Entry> span = line.ensureSpan(c.first, c.last);
        ASSERT_EQ(span.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.first;
        for (std::size_t i = 0; i < span.size(); ++i) {
            EXPECT_EQ(span[i].column, c.first + static_cast<int>(i)) << c.first;
        }
        std::vector<int> columns;
        for (const sheet::CellLine::Entry& entry : line) {
            columns.push_back(entry.column);
        }
        EXPECT_EQ(columns, c.columns) << c.first << ".." << c.last;
        EXPECT_EQ(line.find(3)->style, 30u);
        EXPECT_EQ(line.find(7)->style, 70u);
    }
    // Cell by cell past the end, as a row is restyled left to right.
    sheet::CellLine line;
    for (int column = 1; column <= 100; ++column) {
        line.ensureSpan(column, column)[0].cell.style = static_cast<std::uint32_t>(column);
    }
    ASSERT_EQ(line.size(), 100u);
    EXPECT_EQ(line.find(57)->style, 57u);
}

}  // namespace
