#pragma once

#include <algorithm>
#include <optional>

#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace paper {

// Whether a cell of `style` draws a line on any of its edges.
inline bool HasLine(const sheet::CellStyle& style) {
    return std::any_of(style.borders.begin(), style.borders.end(),
                       [](sheet::BorderLine line) { return line != sheet::BorderLine::None; });
}

// Calls `each(row, left, right, pixels)` for every text of `block`, from its first row: the columns
// it may take (a merged area's within the block; a lone cell's with the empty cells right of it in
// the block) and the pixels it needs there (a wrapping text's longest word). False without a font
// to measure.
template <typename Each>
bool EachBlockText(const sheet::Worksheet& ws, const sheet::CellRect& block, Each each) {
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect area = cell.MergeArea().rect();
            if (area.top != r || area.left != c || !HoldsSomething(cell)) {
                continue;
            }
            const sheet::CellStyle style = cell.style();
            int right = std::min(area.right, block.right);
            if (area.left == area.right && !style.wrapText) {
                while (right < block.right && !HoldsSomething(ws.Cells(r, right + 1)) &&
                       ws.Cells(r, right + 1).MergeArea().rect() ==
                           sheet::CellRect::Cell(r, right + 1)) {
                    ++right;
                }
            }
            const std::optional<double> need = style.wrapText
                                                   ? sheet::LongestWordPixels(cell.text(), style)
                                                   : sheet::TextPixels(cell.text(), style);
            if (!need) {
                return false;
            }
            each(r, c, right, *need);
        }
    }
    return true;
}

// Whether every text of `block`, moved `shift` columns right where `widths` has the columns,
// shows whole as EachBlockText measures it. Nothing without a font to measure.
inline std::optional<bool> TextsShowWhole(const sheet::Worksheet& ws, const sheet::CellRect& block,
                                          int shift, const PrintedColumns& widths) {
    bool whole = true;
    if (!EachBlockText(ws, block, [&](int, int left, int right, double need) {
            whole = whole && need <= sheet::TextRoom(widths.sum(left + shift, right + shift));
        })) {
        return std::nullopt;
    }
    return whole;
}

}  // namespace paper
