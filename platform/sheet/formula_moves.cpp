// Formulas as cells move: copied elsewhere, or following the cells they name.

#include <algorithm>

#include "platform/sheet/formula.h"

namespace sheet {

Formula Formula::movedBy(int rows, int columns) const {
    Formula result = *this;
    // The lambda receives itself as an argument, which is how it can recurse into the children.
    const auto move = [rows, columns](FormulaNode& node, const auto& self) -> void {
        using Kind = FormulaNode::Kind;
        if (node.kind == Kind::Reference || node.kind == Kind::Area) {
            // Both corners shift, for a single reference too, so its last stays equal to its
            // first. A relative row 4 with a fixed column 7, moved 3 down and 2 right, becomes row
            // 7, column 7.
            for (CellRef* ref : {&node.first, &node.last}) {
                ref->row += ref->absoluteRow ? 0 : rows;
                ref->column += ref->absoluteColumn ? 0 : columns;
                if (ref->row < 1 || ref->row > kMaxRows || ref->column < 1 ||
                    ref->column > kMaxColumns) {
                    // One corner off the sheet spoils the whole area; it is not clipped.
                    node.kind = Kind::BadReference;
                }
            }
        }
        for (FormulaNode& child : node.children) {
            self(child, self);
        }
    };
    move(result.root_, move);
    // The copied reach still describes the old cells and would mislead later checks.
    result.reckonReach();
    return result;
}

std::optional<Formula> Formula::followingMoves(const std::vector<CellMove>& moves) const {
    // Most formulas of a sheet refer to no moved cell: those are passed by their reach alone.
    if (!reach_ || std::none_of(moves.begin(), moves.end(), [this](const CellMove& move) {
            return move.from.intersects(*reach_);
        })) {
        return std::nullopt;
    }
    Formula result = *this;
    bool followed = false;
    const auto followRef = [&moves, &followed](CellRef& ref) {
        if (!ref.absoluteRow || !ref.absoluteColumn) {
            return;
        }
        for (const CellMove& move : moves) {
            // The first block holding the cell decides, and the new place is not tested against
            // the others, so moves of A1 to B1 and B1 to C1 do not chain.
            if (move.from.contains(ref.row, ref.column)) {
                ref.row += move.rows;
                ref.column += move.columns;
                followed = followed || move.rows != 0 || move.columns != 0;
                return;
            }
        }
    };
    const auto follow = [&followRef](FormulaNode& node, const auto& self) -> void {
        using Kind = FormulaNode::Kind;
        if (node.kind == Kind::Reference) {
            followRef(node.first);
            // sum spans first to last even for a single reference, so the two must stay equal.
            node.last = node.first;
        } else if (node.kind == Kind::Area) {
            followRef(node.first);
            followRef(node.last);
        }
        for (FormulaNode& child : node.children) {
            self(child, self);
        }
    };
    follow(result.root_, follow);
    // The reach is only a bounding rectangle: it may overlap a block although no fixed reference
    // names a cell in it.
    if (!followed) {
        return std::nullopt;
    }
    result.reckonReach();
    return result;
}

}  // namespace sheet
