#pragma once

// The benchmarks' check that the program and the hand-written side saved the same workbook.

#include <QString>
#include <set>

struct XlsxCheck {
    // A cell hidden under a merge shows nothing: false where the hand-written side leaves it
    // empty.
    bool valuesUnderMerges = true;
    // Font, size, alignment and wrapping too, not only number format, bold and borders.
    bool wholeLooks = true;
    // Page set-up, column widths, row heights, merges and looks, not only the sheets and the
    // cells' values.
    bool layout = true;
};

// The first difference between the two files as they read back: sheet count and names, page
// set-up, column widths and hidden columns, row heights, and each cell's value, merge and look
// (each file's untouched look read as the templates' plain one); empty when there is none.
QString XlsxDifference(const QString& programPath, const QString& handPath,
                       const XlsxCheck& check = {});

// The distinct numbers and texts the first sheet of a file shows (a formula by its result), for
// sides that lay the same cells out differently: a printout rearranged for paper against a plain
// grid. "unreadable" alone for a file that cannot be read.
std::set<QString> ShownValues(const QString& path);

// What one file's first sheet shows and the other's does not (up to ten of each), as ShownValues
// reads them; empty when both show the same. With `templateCaptions` the program's file may show
// texts the hand-written side does not write: the captions its template carries.
QString ShownValuesDifference(const QString& programPath, const QString& handPath,
                              bool templateCaptions = false);
