#include "platform/sheet/sheet_change.h"

namespace sheet {
namespace {

// Moves [low, high] along one axis for `count` lines inserted at `first`.
void InsertAlong(int first, int count, int* low, int* high) {
    if (*low >= first) {
        *low += count;
    }
    if (*high >= first) {
        *high += count;
    }
}

// Moves [low, high] along one axis for `count` lines deleted at `first`; false when the
// whole span is deleted.
bool DeleteAlong(int first, int count, int* low, int* high) {
    const int last = first + count - 1;
    if (*low >= first && *high <= last) {
        return false;
    }
    if (*low > last) {
        *low -= count;
    } else if (*low >= first) {
        *low = first;
    }
    if (*high > last) {
        *high -= count;
    } else if (*high >= first) {
        *high = first - 1;
    }
    return true;
}

}  // namespace

std::optional<CellRect> SheetChange::apply(const CellRect& rect) const {
    // Whole rows stay whole rows whatever happens to columns, and whole columns stay whole
    // columns whatever happens to rows: a selected row, a print area of full rows and the
    // repeated title rows keep spanning the sheet.
    const bool alongColumns = kind == Kind::InsertColumns || kind == Kind::DeleteColumns ||
                              kind == Kind::InsertCellsRight;
    if ((alongColumns && rect.coversWholeRows()) || (!alongColumns && rect.coversWholeColumns())) {
        return rect;
    }
    CellRect moved = rect;
    switch (kind) {
        case Kind::InsertRows:
            InsertAlong(first, count, &moved.top, &moved.bottom);
            break;
        case Kind::InsertColumns:
            InsertAlong(first, count, &moved.left, &moved.right);
            break;
        case Kind::DeleteRows:
            if (!DeleteAlong(first, count, &moved.top, &moved.bottom)) {
                return std::nullopt;
            }
            break;
        case Kind::DeleteColumns:
            if (!DeleteAlong(first, count, &moved.left, &moved.right)) {
                return std::nullopt;
            }
            break;
        case Kind::InsertCellsRight:
            if (rect.top >= bandTop && rect.bottom <= bandBottom) {
                InsertAlong(first, count, &moved.left, &moved.right);
            }
            break;
    }
    if (moved.bottom > kMaxRows || moved.right > kMaxColumns) {
        // Pushed off the sheet's end: what is left is clipped, nothing left is gone.
        if (moved.top > kMaxRows || moved.left > kMaxColumns) {
            return std::nullopt;
        }
        moved.bottom = std::min(moved.bottom, kMaxRows);
        moved.right = std::min(moved.right, kMaxColumns);
    }
    return moved;
}

bool SheetChange::tears(const CellRect& rect) const {
    if (kind != Kind::InsertCellsRight) {
        return false;  // whole rows and columns stretch or shrink a merged area instead
    }
    const bool touchesBand = rect.top <= bandBottom && rect.bottom >= bandTop;
    const bool crossesBand = rect.top < bandTop || rect.bottom > bandBottom;
    return touchesBand && rect.right >= first && (crossesBand || rect.left < first);
}

}  // namespace sheet
