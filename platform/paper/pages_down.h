#pragma once

#include <optional>
#include <vector>

#include "platform/sheet/workbook.h"

namespace paper {

// A sheet's pages down as a spreadsheet program lays them out: its page, the printed height of
// a row and of the heading rows repeated on every page, at the scale the sheet prints columns 1
// to `lastColumn` at (to its last column for 0). The rows first take the heights the saved file
// will have (without a font they stay as they are).
struct PagesDown {
    explicit PagesDown(sheet::Worksheet& ws, int lastColumn = 0);
    // The same at `scale` instead.
    static PagesDown At(sheet::Worksheet& ws, double scale);

    // Printed height of rows `first` to `last` (of row `first` alone).
    double height(int first, int last) const;
    double height(int row) const { return height(row, row); }
    // Printed height of rows `first` to `last` under the heading rows repeated above them: rows
    // that begin with the heading, or stand above it, have it once where it stands.
    double underHeading(int first, int last) const {
        return (page.repeatRows && page.repeatRows->bottom < first ? repeated : 0.0) +
               height(first, last);
    }
    // Whether rows `first` to `last` under the repeated heading rows print on one page.
    bool fitOnePage(int first, int last) const { return underHeading(first, last) <= pageHeight; }
    // The first and the last row printed.
    int top() const;
    int bottom() const;
    // The first rows of the pages the rows from top() to `last` take at their printed height (a
    // written break, or a row the page no longer holds, begins a page).
    std::vector<int> pageStarts(int last) const;
    // The largest scale, in whole per cent of the rows' own size, at which rows printing
    // `printed` points here take no more than `share` of a page.
    int percentHolding(double printed, double share = 1.0) const;

    sheet::Worksheet& ws_;
    const sheet::PageSetup page;
    const double scale;
    const double pageHeight;
    const double repeated;

private:
    PagesDown(sheet::Worksheet& ws, std::optional<double> atScale, int lastColumn);
};

}  // namespace paper
