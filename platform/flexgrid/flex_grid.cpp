#include "platform/flexgrid/flex_grid.h"

#include <utility>

namespace flexgrid {

void FlexGrid::Clear() {
    cells_.clear();
    rowLines_.clear();
    colLines_.clear();
    cols_ = 0;
    fixedRows_ = 0;
    fixedCols_ = 0;
}

void FlexGrid::SetRows(int rows) {
    rows = std::max(rows, 0);
    cells_.resize(static_cast<std::size_t>(rows),
                  std::vector<Cell>(static_cast<std::size_t>(cols_)));
    rowLines_.resize(static_cast<std::size_t>(rows));
}

void FlexGrid::SetCols(int cols) {
    cols_ = std::max(cols, 0);
    for (std::vector<Cell>& row : cells_) {
        row.resize(static_cast<std::size_t>(cols_));
    }
    colLines_.resize(static_cast<std::size_t>(cols_));
}

const FlexGrid::Cell* FlexGrid::At(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) {
        return nullptr;
    }
    return &cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

FlexGrid::Cell* FlexGrid::At(int row, int col) {
    return const_cast<Cell*>(std::as_const(*this).At(row, col));
}

QString FlexGrid::Text(int row, int col) const {
    const Cell* cell = At(row, col);
    return cell ? cell->text : QString();
}

void FlexGrid::SetText(int row, int col, const QString& text) {
    if (Cell* cell = At(row, col)) {
        cell->text = text;
    }
}

CellAlignment FlexGrid::Alignment(int row, int col) const {
    const Cell* cell = At(row, col);
    return cell ? cell->alignment : CellAlignment::General;
}

void FlexGrid::SetAlignment(int row, int col, CellAlignment alignment) {
    if (Cell* cell = At(row, col)) {
        cell->alignment = alignment;
    }
}

double FlexGrid::FontSize(int row, int col) const {
    const Cell* cell = At(row, col);
    return cell ? cell->fontSize : 0;
}

void FlexGrid::SetFontSize(int row, int col, double points) {
    if (Cell* cell = At(row, col)) {
        cell->fontSize = points;
    }
}

bool FlexGrid::Bold(int row, int col) const {
    const Cell* cell = At(row, col);
    return cell && cell->bold;
}

void FlexGrid::SetBold(int row, int col, bool bold) {
    if (Cell* cell = At(row, col)) {
        cell->bold = bold;
    }
}

int FlexGrid::RowHeight(int row) const {
    return row >= 0 && row < Rows() ? rowLines_[static_cast<std::size_t>(row)].size : kDefaultSize;
}

void FlexGrid::SetRowHeight(int row, int twips) {
    if (row >= 0 && row < Rows()) {
        rowLines_[static_cast<std::size_t>(row)].size = twips;
    }
}

int FlexGrid::ColWidth(int col) const {
    return col >= 0 && col < cols_ ? colLines_[static_cast<std::size_t>(col)].size : kDefaultSize;
}

void FlexGrid::SetColWidth(int col, int twips) {
    if (col >= 0 && col < cols_) {
        colLines_[static_cast<std::size_t>(col)].size = twips;
    }
}

bool FlexGrid::MergeRow(int row) const {
    return row >= 0 && row < Rows() && rowLines_[static_cast<std::size_t>(row)].merge;
}

void FlexGrid::SetMergeRow(int row, bool merge) {
    if (row >= 0 && row < Rows()) {
        rowLines_[static_cast<std::size_t>(row)].merge = merge;
    }
}

bool FlexGrid::MergeCol(int col) const {
    return col >= 0 && col < cols_ && colLines_[static_cast<std::size_t>(col)].merge;
}

void FlexGrid::SetMergeCol(int col, bool merge) {
    if (col >= 0 && col < cols_) {
        colLines_[static_cast<std::size_t>(col)].merge = merge;
    }
}

bool FlexGrid::Joinable(int rowA, int colA, int rowB, int colB) const {
    const Cell* a = At(rowA, colA);
    const Cell* b = At(rowB, colB);
    if (!a || !b || a->text.isEmpty() || a->text != b->text) {
        return false;
    }
    const bool fixedA = rowA < FixedRows() || colA < FixedCols();
    const bool fixedB = rowB < FixedRows() || colB < FixedCols();
    return fixedA == fixedB;
}

std::vector<CellSpan> FlexGrid::Spans() const {
    // Cells a row run has taken; a column run stops at them.
    std::vector<std::vector<bool>> taken(cells_.size(),
                                         std::vector<bool>(static_cast<std::size_t>(cols_)));
    std::vector<CellSpan> spans;
    for (int row = 0; row < Rows(); ++row) {
        if (!MergeRow(row)) {
            continue;
        }
        for (int col = 0; col < cols_;) {
            int end = col + 1;
            while (end < cols_ && Joinable(row, col, row, end)) {
                ++end;
            }
            if (end - col > 1) {
                spans.push_back({row, col, 1, end - col});
                for (int c = col; c < end; ++c) {
                    taken[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = true;
                }
            }
            col = end;
        }
    }
    for (int col = 0; col < cols_; ++col) {
        if (!MergeCol(col)) {
            continue;
        }
        const auto free = [&](int row) {
            return !taken[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        };
        for (int row = 0; row < Rows();) {
            int end = row + 1;
            if (free(row)) {
                while (end < Rows() && free(end) && Joinable(row, col, end, col)) {
                    ++end;
                }
            }
            if (end - row > 1) {
                spans.push_back({row, col, end - row, 1});
            }
            row = end;
        }
    }
    std::sort(spans.begin(), spans.end(), [](const CellSpan& a, const CellSpan& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return spans;
}

}  // namespace flexgrid
