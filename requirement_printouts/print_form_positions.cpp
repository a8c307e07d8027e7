#include "requirement_printouts/print_form_positions.h"

#include <algorithm>

NewTemplatePositions NewTemplateLayout(int categories, int dishColumns, int childCategories,
                                       int productCount) {
    NewTemplatePositions at;
    at.categories = categories;
    at.dishColumns = dishColumns;
    at.childCategories = childCategories;
    at.productCount = productCount;
    // Rows 7 to 10 are written in place; every later category row and the total row are
    // inserted.
    at.d = std::max(0, categories - 3);
    at.S = 9 + dishColumns;
    at.L = at.S + 2 * at.blockCategories() + 10;
    return at;
}

OfficialFormPositions OfficialFormLayout(int categories, int childDishColumns, int staffDishColumns,
                                         int productCount, bool repeatHeader) {
    OfficialFormPositions at;
    at.categories = categories;
    at.childDishColumns = childDishColumns;
    at.staffDishColumns = staffDishColumns;
    at.productCount = productCount;
    at.repeatHeader = repeatHeader;
    // Without a children's category row 9 stays an empty category row.
    at.T = 9 + std::max(categories, 1);
    at.B = at.T + 1;
    at.F = 9 + childDishColumns;
    at.D = staffDishColumns > 0 ? at.F + staffDishColumns - 1 : at.F;
    at.Q = at.F + staffDishColumns;
    at.L = at.Q + 2 * categories + 1;

    // A page holds 33 rows: the first one the form's top and as many products as fit under it,
    // every later one two empty rows, the seven header rows and twelve products.
    at.firstPageRows = 19 - at.B;
    if (at.firstPageRows % 2 == 0) {
        ++at.firstPageRows;
    }
    const int firstBase = at.B + 9;
    int base = firstBase;
    int offset = -1;
    for (int product = 0; product < productCount; ++product) {
        const int pageRows = base == firstBase ? at.firstPageRows : 25;
        if (repeatHeader && offset % pageRows == 0) {
            const int pageEnd = base + offset + 1;
            at.pageEnds.push_back(pageEnd);
            base = pageEnd + 7;
            offset = 1;
        }
        offset += 2;
        at.productRows.push_back(base + offset);
    }
    at.E = base + offset + 1;
    return at;
}
