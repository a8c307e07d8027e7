#pragma once

#include <vector>

// Where the two menu-requirement layouts put their blocks, computed from the counts alone before
// any cell is written. Rows and columns are the sheet's, counted from 1, as they stand while the
// sheet is filled (before the working rows and the key column are deleted).

// The new template: category rows from 7 (rows inserted from the fourth on), the dish columns
// from 9, then the children's block and the six staff columns; two rows per product.
struct NewTemplatePositions {
    int categories = 0;  // rows of the category table
    int dishColumns = 0;
    int childCategories = 0;  // C: children's categories with eaters
    int productCount = 0;

    int d = 0;  // rows inserted above the main table
    int S = 9;  // the first column after the dish columns
    int L = 0;  // the last column

    int totalRow() const { return 7 + categories; }
    // Output and adjustment columns: one each even without a children's category.
    int blockCategories() const { return childCategories > 0 ? childCategories : 1; }
    int issueColumn() const { return S + blockCategories(); }
    int adjustmentColumn() const { return issueColumn() + 1; }
    int adjustmentTotalColumn() const { return S + 2 * blockCategories() + 1; }
    int actualIssueColumn() const { return L - 8; }
    int priceColumn() const { return L - 7; }
    int sumColumn() const { return L - 6; }
    int staffColumn() const { return L - 5; }
    int productRow(int index) const { return d + 26 + 2 * index; }    // index from 0
    int lastProductRow() const { return d + 25 + 2 * productCount; }  // E
};
NewTemplatePositions NewTemplateLayout(int categories, int dishColumns, int childCategories,
                                       int productCount);

// The official form: category rows from 9 (rows inserted from the third on), the total row T,
// the dish table's header below B = T + 1, the children's then the staff dish columns from 9,
// the quantity block of a pair per children's category and the staff pair; product rows from
// B + 10, split into pages of a repeated header when asked.
struct OfficialFormPositions {
    int categories = 0;  // children's categories of the table and the quantity block
    int childDishColumns = 0;
    int staffDishColumns = 0;  // k
    int productCount = 0;
    bool repeatHeader = false;

    int T = 10;
    int B = 11;
    int F = 9;
    int D = 9;
    int Q = 9;
    int L = 10;
    int E = 20;  // the last product row; B + 9 without products
    int firstPageRows = 0;
    // The first row of each product, in order.
    std::vector<int> productRows;
    // The last product row of each completed page (the header copy follows two rows below).
    std::vector<int> pageEnds;

    int pairColumn(int index) const { return Q + 2 * index; }  // index from 0; C is the staff pair
    int staffPairColumn() const { return pairColumn(categories); }
    // The rows the header copy after `pageEnd` takes: pageEnd + 3 to pageEnd + 9.
    static int headerCopyRow(int pageEnd) { return pageEnd + 3; }
};
OfficialFormPositions OfficialFormLayout(int categories, int childDishColumns, int staffDishColumns,
                                         int productCount, bool repeatHeader);
