#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/paper/block_mover.h"
#include "platform/paper/block_texts.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace paper {

namespace {

// Whether any cell of `area` shows a value or a line.
bool PrintsSomething(const sheet::Worksheet& ws, const sheet::CellRect& area) {
    if (HoldsSomething(ws.Cells(area.top, area.left))) {
        return true;
    }
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c) {
            if (HasLine(ws.Cells(r, c).style())) {
                return true;
            }
        }
    }
    return false;
}

// The look of the cell a run of the block's columns (`from` to `to` of row `row`, all going into
// one) lands as: the first's, with the left line of the first and the right line of the last,
// and the top and bottom lines any of them has. A column no block column goes into (`from` past
// `to`) takes the look of the one before it without its side lines.
sheet::CellStyle JoinedStyle(const sheet::Worksheet& ws, int row, int from, int to) {
    using sheet::CellEdge;
    if (from > to) {
        sheet::CellStyle gap = ws.Cells(row, to).style();
        gap.setBorder(CellEdge::Left, sheet::BorderLine::None);
        gap.setBorder(CellEdge::Right, sheet::BorderLine::None);
        return gap;
    }
    sheet::CellStyle style = ws.Cells(row, from).style();
    style.setBorder(CellEdge::Right, ws.Cells(row, to).style().border(CellEdge::Right));
    for (int c = from + 1; c <= to; ++c) {
        const sheet::CellStyle other = ws.Cells(row, c).style();
        for (const CellEdge edge : {CellEdge::Top, CellEdge::Bottom}) {
            if (style.border(edge) == sheet::BorderLine::None) {
                style.setBorder(edge, other.border(edge));
            }
        }
    }
    return style;
}

// A text of a block: the columns it may take, from its own, and the pixels it needs there.
struct Need {
    int left;
    int right;
    double pixels;
};

// Where a block's columns go on wider ones: its parts that print something, the column each of
// its own goes into, and the texts the last column widens for.
struct ColumnPlan {
    std::vector<int> columns;  // the block's own, left to right
    std::vector<int> into;     // by the index of each in `columns`
    std::vector<sheet::CellRect> pieces;
    std::vector<Need> widening;  // in the columns they go into

    int target(int column) const {
        const auto at = std::lower_bound(columns.begin(), columns.end(), column);
        return into[std::size_t(at - columns.begin())];
    }
};

// The plan for the block made of `segments` (rectangles of the same rows, left to right, each
// column of one following the last of the one before) on the columns `first` to `last`, which
// may widen by `spare` pixels: each of its columns goes as far left as it may, after the column
// of the part before it in each of its rows, and as far right as its texts need. None where it
// does not fit, a merged area reaches out of its segment or a text cannot be measured.
std::optional<ColumnPlan> PlanOnColumns(const sheet::Worksheet& ws,
                                        const std::vector<sheet::CellRect>& segments, int first,
                                        int last, double spare) {
    ColumnPlan plan;
    for (const sheet::CellRect& segment : segments) {
        for (int c = segment.left; c <= segment.right; ++c) {
            plan.columns.push_back(c);
        }
    }
    const int top = segments.front().top;
    const int rows = segments.front().rowCount();
    const std::size_t width = plan.columns.size();
    const auto at = [&](int c) {
        return std::size_t(std::lower_bound(plan.columns.begin(), plan.columns.end(), c) -
                           plan.columns.begin());
    };
    // The part each cell belongs to (-1: none).
    std::vector<std::vector<int>> piece(std::size_t(rows), std::vector<int>(width, -1));
    const auto pieceAt = [&](int r, int c) -> int& { return piece[std::size_t(r - top)][at(c)]; };
    for (const sheet::CellRect& segment : segments) {
        for (int r = segment.top; r <= segment.bottom; ++r) {
            for (int c = segment.left; c <= segment.right; ++c) {
                const sheet::CellRect area = ws.Cells(r, c).MergeArea().rect();
                if (!segment.contains(area)) {
                    return std::nullopt;
                }
                if (area.top != r || area.left != c || !PrintsSomething(ws, area)) {
                    continue;
                }
                const int index = static_cast<int>(plan.pieces.size());
                plan.pieces.push_back(area);
                for (int pr = area.top; pr <= area.bottom; ++pr) {
                    for (int pc = area.left; pc <= area.right; ++pc) {
                        pieceAt(pr, pc) = index;
                    }
                }
            }
        }
    }
    // The empty cells a lone text runs on over are its too: no other part may land on them.
    std::vector<Need> needs;
    for (const sheet::CellRect& segment : segments) {
        if (!EachBlockText(ws, segment, [&](int row, int left, int right, double pixels) {
                needs.push_back({left, right, pixels});
                const int own = pieceAt(row, left);
                for (int c = plan.pieces[std::size_t(own)].right + 1; c <= right; ++c) {
                    if (pieceAt(row, c) < 0) {
                        pieceAt(row, c) = own;
                    }
                }
            })) {
            return std::nullopt;
        }
    }
    const PrintedColumns widths(ws, std::max(last, plan.columns.back()));
    plan.into.assign(width, first);
    double widened = 0.0;
    for (std::size_t k = 0; k < width; ++k) {
        const int c = plan.columns[k];
        int column = k == 0 ? first : plan.into[k - 1];
        for (int r = top; r < top + rows; ++r) {
            const int own = pieceAt(r, c);
            if (own < 0 || (k > 0 && piece[std::size_t(r - top)][k - 1] == own)) {
                continue;
            }
            for (std::size_t before = k; before-- > 0;) {
                if (piece[std::size_t(r - top)][before] >= 0) {
                    column = std::max(column, plan.into[before] + 1);
                    break;
                }
            }
        }
        for (const Need& need : needs) {
            if (need.right != c) {
                continue;
            }
            const auto from = [&] { return need.left == c ? column : plan.into[at(need.left)]; };
            while (column <= last && sheet::TextRoom(widths.sum(from(), column)) < need.pixels) {
                if (column == last) {
                    widened = std::max(
                        widened, sheet::CellPixelsFor(need.pixels) - widths.sum(from(), column));
                    plan.widening.push_back({from(), last, need.pixels});
                    break;
                }
                ++column;
            }
        }
        if (column > last || widened > spare) {
            return std::nullopt;
        }
        plan.into[k] = column;
    }
    return plan;
}

}  // namespace

bool BlockFitsOnColumns(const sheet::Worksheet& ws, const std::vector<sheet::CellRect>& segments,
                        int first, int last) {
    return PlanOnColumns(ws, segments, first, last, 0.0).has_value();
}

bool LayBlockOnColumns(sheet::Worksheet ws, const sheet::CellRect& block, int first, int last,
                       double spare) {
    const std::optional<ColumnPlan> plan = PlanOnColumns(ws, {block}, first, last, spare);
    if (!plan) {
        return false;
    }
    // It lands on empty, unmerged cells but its own.
    const sheet::CellRect target{block.top, first, block.bottom, plan->into.back()};
    for (int r = target.top; r <= target.bottom; ++r) {
        for (int c = target.left; c <= target.right; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            if (!block.contains(r, c) &&
                (HoldsSomething(cell) || cell.MergeArea().rect() != sheet::CellRect::Cell(r, c))) {
                return false;
            }
        }
    }
    // What each written part becomes, read before the block's cells are emptied.
    struct Landing {
        sheet::CellRect area;
        sheet::CellValue value;
        QString formula;
        std::map<std::pair<int, int>, sheet::CellStyle> looks;
    };
    std::vector<Landing> landings;
    for (const sheet::CellRect& area : plan->pieces) {
        Landing landing{{area.top, plan->target(area.left), area.bottom, plan->target(area.right)},
                        ws.Cells(area.top, area.left).value(),
                        ws.Cells(area.top, area.left).hasFormula()
                            ? ws.Cells(area.top, area.left).formulaLocal()
                            : QString(),
                        {}};
        for (int r = area.top; r <= area.bottom; ++r) {
            int from = area.left;
            for (int c = landing.area.left; c <= landing.area.right; ++c) {
                int to = from;
                while (to <= area.right && plan->target(to) == c) {
                    ++to;
                }
                landing.looks[{r, c}] = JoinedStyle(ws, r, from, to - 1);
                from = to;
            }
        }
        landings.push_back(std::move(landing));
    }
    EmptyCells(ws, block);
    for (const Need& need : plan->widening) {
        WidenLastColumnUntil(ws, need.left, need.right, need.pixels);
    }
    for (const Landing& landing : landings) {
        for (const auto& [cell, look] : landing.looks) {
            ws.Cells(cell.first, cell.second).restyle([&](sheet::CellStyle& style) {
                style = look;
            });
        }
        sheet::Range cell = ws.Cells(landing.area.top, landing.area.left);
        if (landing.formula.isEmpty()) {
            cell.setCellValue(landing.value);
        } else {
            cell.setFormulaLocal(landing.formula);
        }
        if (!landing.area.isSingleCell()) {
            ws.Range(landing.area.top, landing.area.left, landing.area.bottom, landing.area.right)
                .Merge();
        }
    }
    // Formulas that refer to a part follow it.
    std::vector<sheet::CellMove> moves;
    for (const sheet::CellRect& area : plan->pieces) {
        if (plan->target(area.left) != area.left) {
            moves.push_back({area, 0, plan->target(area.left) - area.left});
        }
    }
    ws.FollowMovedCells(moves);
    return true;
}

}  // namespace paper
