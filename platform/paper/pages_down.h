#pragma once

#include <optional>
#include <vector>

#include "platform/sheet/workbook.h"

namespace paper {

// A sheet's pages down as a spreadsheet program lays them out: its page, the printed height of
// a row and of the heading rows repeated on every page, at the scale the sheet prints at. The rows
// first take the heights the saved file will have (without a font they stay as they are).
// With `atScale`, at that scale instead.
struct PagesDown {
    explicit PagesDown(sheet::Worksheet& ws, std::optional<double> atScale = std::nullopt);
    // Printed height of rows `first` to `last` (of row `first` alone).
    double height(int first, int last) const;
    double height(int row) const { return height(row, row); }
    // The first row printed.
    int top() const;
    // The first rows of the pages the rows from top() to `last` take, each `factor` times its
    // printed height (a written break, or a row the page no longer holds, begins a page).
    std::vector<int> pageStarts(int last, double factor = 1.0) const;

    sheet::Worksheet& ws_;
    const sheet::PageSetup page;
    const double scale;
    const double pageHeight;
    const double repeated;
};

}  // namespace paper
