#pragma once

#include <QString>
#include <algorithm>

namespace sheet {

// Rows and columns are counted from 1, as the spreadsheet program counts them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// The tallest a row can be, in points.
constexpr double kMaxRowHeight = 409.0;

// A rectangle of cells, corners included.
struct CellRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    // The rectangle between two corners given in any order.
    static CellRect Spanning(int row1, int column1, int row2, int column2) {
        return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
                std::max(column1, column2)};
    }
    static CellRect Cell(int row, int column) { return {row, column, row, column}; }

    bool isValid() const {
        return top >= 1 && left >= 1 && top <= bottom && left <= right && bottom <= kMaxRows &&
               right <= kMaxColumns;
    }
    int rowCount() const { return bottom - top + 1; }
    int columnCount() const { return right - left + 1; }
    bool isSingleCell() const { return top == bottom && left == right; }
    bool coversWholeRows() const { return left == 1 && right == kMaxColumns; }
    bool coversWholeColumns() const { return top == 1 && bottom == kMaxRows; }
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool contains(const CellRect& other) const {
        return other.top >= top && other.bottom <= bottom && other.left >= left &&
               other.right <= right;
    }
    bool intersects(const CellRect& other) const {
        return other.top <= bottom && other.bottom >= top && other.left <= right &&
               other.right >= left;
    }
    CellRect united(const CellRect& other) const {
        return {std::min(top, other.top), std::min(left, other.left),
                std::max(bottom, other.bottom), std::max(right, other.right)};
    }
    CellRect translated(int rows, int columns) const {
        return {top + rows, left + columns, bottom + rows, right + columns};
    }
    bool operator==(const CellRect&) const = default;
};

// "A", "Z", "AA", ... for column numbers 1, 26, 27, ...
QString ColumnLetters(int column);
// "B7", or "$B$7" with both parts absolute.
QString CellAddress(int row, int column, bool absoluteRow = false, bool absoluteColumn = false);
// The same written at the end of `out`, without a text of its own.
void AppendCellAddress(QString& out, int row, int column, bool absoluteRow, bool absoluteColumn);
// "B7" or "B7:D9" (a single cell gives one address).
QString RectAddress(const CellRect& rect);
// Reads "B7", "$B$7", "B7:D9" or "$A$1:$C$4"; whole rows "3:5" and columns "B:D" too.
bool ParseRectAddress(const QString& text, CellRect* rect);

}  // namespace sheet
