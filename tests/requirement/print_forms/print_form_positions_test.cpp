#include <gtest/gtest.h>

#include "requirement_printouts/print_form_positions.h"

namespace {

TEST(PrintFormPositionsTest, NewTemplateMovesItsTableByCategoriesAndColumns) {
    const struct {
        int categories, dishColumns, childCategories, products;
        int d, S, L, totalRow, issue, price, E;
    } cases[] = {
        {3, 4, 2, 3, 0, 13, 27, 10, 15, 20, 31},   // rows 7-9 in place, "Всего" in 10
        {4, 4, 2, 0, 1, 13, 27, 11, 15, 20, 26},   // an inserted total row; no product
        {6, 0, 3, 1, 3, 9, 25, 13, 12, 18, 30},    // no dish column: S stays 9
        {3, 10, 3, 2, 0, 19, 35, 10, 22, 28, 29},  // the block from column 19 to 35
        {2, 2, 0, 1, 0, 11, 23, 9, 12, 16, 27},    // no children's category: one empty column each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.categories << " " << c.dishColumns << " " << c.childCategories);
        const NewTemplatePositions at =
            NewTemplateLayout(c.categories, c.dishColumns, c.childCategories, c.products);
        EXPECT_EQ(at.d, c.d);
        EXPECT_EQ(at.S, c.S);
        EXPECT_EQ(at.L, c.L);
        EXPECT_EQ(at.totalRow(), c.totalRow);
        EXPECT_EQ(at.issueColumn(), c.issue);
        EXPECT_EQ(at.priceColumn(), c.price);
        EXPECT_EQ(at.lastProductRow(), c.E);
        EXPECT_EQ(at.staffColumn() + 5, at.L);
    }
}

TEST(PrintFormPositionsTest, OfficialFormPlacesItsBlocks) {
    const struct {
        int categories, childColumns, staffColumns;
        int T, B, F, D, Q, L;
    } cases[] = {
        {3, 6, 2, 12, 13, 15, 16, 17, 24},  // pairs 17-18, 19-20, 21-22, the staff pair 23-24
        {1, 2, 0, 10, 11, 11, 11, 11, 14},  // no staff dish: the block follows the dishes
        {0, 0, 1, 10, 11, 9, 9, 10, 11},    // staff only: row 9 stays an empty category row
        {2, 0, 0, 11, 12, 9, 9, 9, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.categories << " " << c.childColumns << " " << c.staffColumns);
        const OfficialFormPositions at =
            OfficialFormLayout(c.categories, c.childColumns, c.staffColumns, 0, false);
        EXPECT_EQ(at.T, c.T);
        EXPECT_EQ(at.B, c.B);
        EXPECT_EQ(at.F, c.F);
        EXPECT_EQ(at.D, c.D);
        EXPECT_EQ(at.Q, c.Q);
        EXPECT_EQ(at.L, c.L);
        EXPECT_EQ(at.E, c.B + 9);
        EXPECT_EQ(at.staffPairColumn() + 1, at.L);
    }
}

TEST(PrintFormPositionsTest, OfficialFormSplitsProductsIntoPages) {
    const struct {
        int categories, products;
        bool repeat;
        int firstPageRows;
        std::vector<int> pageEnds;
        int firstOfPage2;  // 0: no second page
        int E;
    } cases[] = {
        // Two categories (B = 12): four products on the first page.
        {2, 4, true, 7, {}, 0, 29},
        {2, 5, true, 7, {29}, 39, 40},
        {2, 17, true, 7, {29, 62}, 39, 73},
        {2, 17, false, 7, {}, 0, 55},
        // One category (B = 11): 8 rounds up to 9, five products.
        {1, 6, true, 9, {30}, 40, 41},
        {1, 1, true, 9, {}, 0, 22},
        // Eight categories (B = 18): the break comes before the first product.
        {8, 1, true, 1, {27}, 37, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.categories << " " << c.products << " " << c.repeat);
        const OfficialFormPositions at =
            OfficialFormLayout(c.categories, 1, 0, c.products, c.repeat);
        EXPECT_EQ(at.firstPageRows, c.firstPageRows);
        EXPECT_EQ(at.pageEnds, c.pageEnds);
        ASSERT_EQ(static_cast<int>(at.productRows.size()), c.products);
        EXPECT_EQ(at.productRows.front(),
                  c.pageEnds.empty() || c.pageEnds.front() > at.B + 9 ? at.B + 10 : c.firstOfPage2);
        if (c.firstOfPage2 != 0 && at.pageEnds.front() > at.B + 9) {
            const int firstPageProducts = (c.firstPageRows + 1) / 2;
            EXPECT_EQ(at.productRows[static_cast<std::size_t>(firstPageProducts)], c.firstOfPage2);
        }
        EXPECT_EQ(at.E, c.E);
    }
}

}  // namespace
