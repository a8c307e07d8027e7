#pragma once

#include <QString>
#include <algorithm>
#include <vector>

namespace flexgrid {

// How a cell's text stands in it: General puts numbers to the right and other text to the left.
enum class CellAlignment { General, Center };

// One rectangle of cells drawn as one, named by its top-left cell.
struct CellSpan {
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    bool operator==(const CellSpan&) const = default;
};

// A matrix of text cells addressed from (0, 0), with fixed leading rows and columns that do not
// scroll, per-cell format, row heights and column widths in twips and merging of equal
// neighbours. Plain data: a view (FlexGridView) shows a copy of it.
//
// Merging: a row whose merge flag is set joins neighbouring cells of equal, non-empty text;
// then a column whose flag is set joins vertical neighbours of equal, non-empty text that no
// row run has taken. Fixed and scrolling cells never join. Empty cells stay apart: nothing
// would show over them, and a click on one keeps its own cell.
class FlexGrid {
public:
    // Empties the grid: no rows, no columns, nothing fixed, no formats, heights, widths or flags.
    void Clear();

    int Rows() const { return static_cast<int>(cells_.size()); }
    int Cols() const { return cols_; }
    // Grows or shrinks the grid; the cells, formats and flags that remain keep their values.
    void SetRows(int rows);
    void SetCols(int cols);

    // Leading rows and columns that stay in place; never more than there are.
    int FixedRows() const { return std::min(fixedRows_, Rows()); }
    int FixedCols() const { return std::min(fixedCols_, Cols()); }
    void SetFixedRows(int rows) { fixedRows_ = std::max(rows, 0); }
    void SetFixedCols(int cols) { fixedCols_ = std::max(cols, 0); }

    // Cell text; a cell outside the grid reads empty and takes nothing.
    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);

    CellAlignment Alignment(int row, int col) const;
    void SetAlignment(int row, int col, CellAlignment alignment);
    // Font size in points; 0 for the view's own.
    double FontSize(int row, int col) const;
    void SetFontSize(int row, int col, double points);
    bool Bold(int row, int col) const;
    void SetBold(int row, int col, bool bold);

    // Height and width in twips; kDefaultSize for the view's own. A height or width of 0 hides
    // the row or column.
    static constexpr int kDefaultSize = -1;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);

    // The merged rectangles of more than one cell, row by row.
    std::vector<CellSpan> Spans() const;

private:
    struct Cell {
        QString text;
        CellAlignment alignment = CellAlignment::General;
        double fontSize = 0;
        bool bold = false;
    };
    struct Line {
        int size = kDefaultSize;
        bool merge = false;
    };

    const Cell* At(int row, int col) const;
    Cell* At(int row, int col);
    // Whether cells a and b of one line may join: equal, non-empty, both fixed or both not.
    bool Joinable(int rowA, int colA, int rowB, int colB) const;

    std::vector<std::vector<Cell>> cells_;
    std::vector<Line> rowLines_;
    std::vector<Line> colLines_;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
};

}  // namespace flexgrid
