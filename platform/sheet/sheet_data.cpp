/*
 * Holds the cells, formats, merged areas and print settings of a sheet, and the list of sheets of
 * a workbook, and carries out the edits made to them. Calls number rows and columns from 1 while
 * the stores count from 0, and a row never written reads as a default row until something makes
 * it. A structural edit first checks that it fits, then shifts the stored rows or columns, and
 * last hands a SheetChange to applyChange, which moves merged areas, formulas, selection, print
 * areas and breaks. Rows that receive a formula are marked, so walks that rewrite formulas visit
 * marked rows alone. Style ids point into a table shared by the workbook's sheets, and formula
 * trees are replaced rather than altered, so cells may share them.
 */
#include "platform/sheet/sheet_data.h"

#include <algorithm>

#include "platform/sheet/formula_evaluator.h"
#include "platform/sheet/number_format.h"

namespace sheet {

// Sheets made by addSheet share one style table, so a style id means the same on each of them;
// copyArea refuses sheets whose tables differ.
SheetData::SheetData(WorkbookData* book, std::shared_ptr<StyleTable> styles, QString sheetName)
    : name(std::move(sheetName)), book_(book), styles_(std::move(styles)) {}

// Null stands for nothing stored, be it a row outside the sheet or a column the row has no cell
// in. A cell that is found may still be without content and carry only a style.
const Cell* SheetData::cell(int row, int column) const {
    if (row < 1 || row > static_cast<int>(rows.size())) {
        return nullptr;
    }
    return rows[row - 1].cells.find(column);
}

Cell& SheetData::ensureCell(int row, int column) {
    // The row count has to grow first: ensure makes a row without raising the count, and a row
    // past the count would be held but never found by cell().
    if (static_cast<int>(rows.size()) < row) {
        rows.resize(row);
    }
    return rows.ensure(row - 1).cells.ensure(column);
}

// The style of a position that has none of its own. The row's style beats the column's: with row
// style 5 and column style 7 the position shows 5, with an unstyled row it shows 7, and with
// neither it shows style 0.
std::uint32_t SheetData::inheritedStyle(const RowData& line, int column) const {
    if (line.style != kInheritedStyle) {
        return line.style;
    }
    if (column >= 1 && column <= static_cast<int>(columns.size()) &&
        columns[column - 1].style != kInheritedStyle) {
        return columns[column - 1].style;
    }
    return 0;
}

// The cell's own style comes first; a stored cell whose style is kInheritedStyle still shows its
// row's or column's look.
std::uint32_t SheetData::styleOf(const RowData& line, int column) const {
    const Cell* found = line.cells.find(column);
    if (found != nullptr && found->style != kInheritedStyle) {
        return found->style;
    }
    return inheritedStyle(line, column);
}

std::uint32_t SheetData::styleOf(int row, int column) const {
    // A row outside the sheet reads as a default row.
    return styleOf(rows[row - 1], column);
}

const CellStyle& SheetData::cellStyle(int row, int column) const {
    return styles_->at(styleOf(row, column));
}

// Builds an evaluator for this one cell. A caller that reads many cells passes its own to the
// overload below, as FitRowsToText does.
CellValue SheetData::valueOf(int row, int column) const {
    FormulaEvaluator evaluator(*this);
    return valueOf(row, column, evaluator);
}

QString SheetData::textOf(int row, int column) const {
    FormulaEvaluator evaluator(*this);
    return textOf(row, column, evaluator);
}

// Whether a number is a date follows from the style shown at the position when it is read. Values
// are stored without the mark, so changing only the number format can turn a number into a date or
// back.
CellValue SheetData::valueOf(int row, int column, FormulaEvaluator& evaluator) const {
    return evaluator.cellValue(row, column).withDateMark(styles_->isDate(styleOf(row, column)));
}

QString SheetData::textOf(int row, int column, FormulaEvaluator& evaluator) const {
    return FormatCellValue(valueOf(row, column, evaluator), cellStyle(row, column).numberFormat);
}

void SheetData::setValue(int row, int column, const CellValue& value) {
    // Clearing a position that holds no cell makes none. A cell that is stored stays when it is
    // cleared, and keeps its style.
    if (value.isEmpty() && cell(row, column) == nullptr) {
        return;
    }
    Cell& target = ensureCell(row, column);
    target.value = value.withDateMark(false);
    // The row keeps its mark even if this was its last formula: a mark says only that a row may
    // hold formulas, so the walks over marked rows test each cell.
    target.formula.reset();
}

void SheetData::setFormula(int row, int column, Formula formula) {
    Cell& target = ensureCell(row, column);
    // A cell holds either a plain value or a formula; what the formula gives is left to the
    // evaluator.
    target.value = CellValue();
    target.formula = std::make_shared<const Formula>(std::move(formula));
    // Without the mark followMoves and applyChange would pass this row by, and the formula would
    // keep pointing at the old places.
    rows.mark(row - 1);
}

// Points formulas at cells that were moved. A formula the moves do not touch keeps its tree; a
// touched one gets a new tree in this cell only, since copied cells may share the old one. Calling
// ensure adds no marks, so the set of marked rows stays the same while it is walked.
void SheetData::followMoves(const std::vector<CellMove>& moves) {
    for (const int index : rows.marked()) {
        for (CellLine::Entry& entry : rows.ensure(index).cells) {
            if (!entry.cell.formula) {
                continue;
            }
            if (std::optional<Formula> followed = entry.cell.formula->followingMoves(moves)) {
                entry.cell.formula = std::make_shared<const Formula>(std::move(*followed));
            }
        }
    }
}

// Applies `change` in one of three ways. Whole rows and whole columns take the new look as their
// own style, and cells are written only where something else would hide it or be lost under it.
// For any other range each cell gets the result as its own style.
void SheetData::changeStyle(const CellRect& rect, const std::function<void(CellStyle&)>& change) {
    // Many cells share a style: change each distinct style once. A range holds few distinct
    // styles, so a short list searched in order beats a hash table here.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> done;
    // Neighbouring cells mostly share their style: the last one changed is tried first.
    std::pair<std::uint32_t, std::uint32_t> last{kInheritedStyle, kInheritedStyle};
    // kInheritedStyle is also an id that may be asked for, when a row or column has no style yet.
    // Without this flag the first such call would match the starting value of `last` and come back
    // unchanged.
    bool any = false;
    const auto changed = [this, &change, &done, &last, &any](std::uint32_t id) {
        if (any && last.first == id) {
            return last.second;
        }
        for (const auto& [from, to] : done) {
            if (from == id) {
                last = {from, to};
                return to;
            }
        }
        // A row or column without a style starts from style 0, the same one inheritedStyle falls
        // back to. The change works on a copy, so other users of the old id keep their look.
        CellStyle style = styles_->at(id == kInheritedStyle ? 0 : id);
        change(style);
        const std::uint32_t result = styles_->intern(style);
        done.emplace_back(id, result);
        last = {id, result};
        any = true;
        return result;
    };
    // Each row is looked up once; its cells are changed through it.
    const auto changeCell = [this, &changed](RowData& line, int column) {
        const std::uint32_t current = styleOf(line, column);
        line.cells.ensure(column).style = changed(current);
    };
    const auto columnStyled = [this](int column) {
        return column <= static_cast<int>(columns.size()) &&
               columns[column - 1].style != kInheritedStyle;
    };
    if (rect.coversWholeRows()) {
        // Whole rows (or the whole sheet): the rows' own style, and every cell that would
        // not show it (a cell with a style of its own, or one under a styled column).
        const int lastRow = rect.coversWholeColumns() ? static_cast<int>(rows.size()) : rect.bottom;
        if (static_cast<int>(rows.size()) < lastRow) {
            rows.resize(lastRow);
        }
        for (int r = rect.top; r <= lastRow; ++r) {
            RowData& line = rows.ensure(r - 1);
            // Past both the row's last cell and the last known column nothing can differ from the
            // row's own style, so the walk may stop there.
            const int width = std::max<int>(line.cells.lastColumn(), columns.size());
            for (int c = 1; c <= width; ++c) {
                const Cell* existing = line.cells.find(c);
                if ((existing != nullptr && existing->style != kInheritedStyle) ||
                    columnStyled(c)) {
                    // A row's style beats a column's. If column 3 has style 7 and the row has
                    // none, the cell in column 3 is given the changed 7 here; otherwise the row's
                    // new style would replace the column's look.
                    changeCell(line, c);
                }
            }
            // The row's style has to change after its cells: changeCell finds a cell's present
            // look through the row, and would otherwise start from the new style and apply the
            // change twice.
            line.style = changed(line.style);
        }
        return;
    }
    if (rect.coversWholeColumns()) {
        if (static_cast<int>(columns.size()) < rect.right) {
            columns.resize(rect.right);
        }
        // A row never written has neither a style nor cells: only the rows held can change.
        for (RowData& line : rows) {
            // In a styled row the column's style does not show, so each position of the span needs
            // a cell of its own to show the change. In an unstyled row, cells without a style are
            // left to inherit from the column.
            const bool rowStyled = line.style != kInheritedStyle;
            for (int c = rect.left; c <= rect.right; ++c) {
                const Cell* existing = line.cells.find(c);
                if ((existing != nullptr && existing->style != kInheritedStyle) || rowStyled) {
                    changeCell(line, c);
                }
            }
        }
        // Columns keep the look for the cells that have none, including those in rows not yet
        // written.
        for (int c = rect.left; c <= rect.right; ++c) {
            columns[c - 1].style = changed(columns[c - 1].style);
        }
        return;
    }
    if (static_cast<int>(rows.size()) < rect.bottom) {
        rows.resize(rect.bottom);
    }
    for (int r = rect.top; r <= rect.bottom; ++r) {
        RowData& line = rows.ensure(r - 1);
        for (CellLine::Entry& entry : line.cells.ensureSpan(rect.left, rect.right)) {
            // The look shown now, own or inherited, is what gets changed. The result is stored as
            // the cell's own style, so the cell no longer inherits from its row or column.
            const std::uint32_t own = entry.cell.style;
            entry.cell.style =
                changed(own != kInheritedStyle ? own : inheritedStyle(line, entry.column));
        }
    }
}

// The last row and column that hold anything worth keeping, formats included. A row with just a
// style or a height counts for the last row but not for the last column. An empty sheet gives row
// 1, column 1.
std::pair<int, int> SheetData::lastCell() const {
    int lastRow = 0;
    int lastColumn = 0;
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        const RowData& rowData = rows[r - 1];
        if (rowData.style != kInheritedStyle || rowData.height > 0.0) {
            lastRow = r;
        }
        // Walking from the right, the first cell that counts is the row's last, so the rest of the
        // row need not be read.
        for (auto it = rowData.cells.end(); it != rowData.cells.begin();) {
            --it;
            const Cell& candidate = it->cell;
            if (candidate.hasContent() ||
                (candidate.style != kInheritedStyle && candidate.style != 0)) {
                lastRow = r;
                lastColumn = std::max(lastColumn, it->column);
                break;
            }
        }
    }
    for (const CellRect& area : merges.areas()) {
        lastRow = std::max(lastRow, area.bottom);
        lastColumn = std::max(lastColumn, area.right);
    }
    return {std::max(lastRow, 1), std::max(lastColumn, 1)};
}

// Like lastCell, but only content and borders count: a row height, a fill or another look without
// a border does not extend the printed range.
std::pair<int, int> SheetData::lastPrintedCell() const {
    const auto prints = [this](const Cell* cell, int row, int column) {
        if (cell != nullptr && cell->hasContent()) {
            return true;
        }
        // The style is looked up by position, not through the cell, so a border inherited from the
        // row or column counts even where no cell is stored.
        const CellStyle& style = cellStyle(row, column);
        return std::any_of(style.borders.begin(), style.borders.end(),
                           [](BorderLine edge) { return edge != BorderLine::None; });
    };
    int lastRow = 0;
    int lastColumn = 0;
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        const RowData& line = rows[r - 1];
        for (auto it = line.cells.end(); it != line.cells.begin();) {
            --it;
            if (prints(&it->cell, r, it->column)) {
                lastRow = r;
                lastColumn = std::max(lastColumn, it->column);
                break;
            }
        }
    }
    for (const CellRect& area : merges.areas()) {
        // An area inside the range found so far cannot extend it, which saves reading its cells.
        if (area.bottom <= lastRow && area.right <= lastColumn) {
            continue;
        }
        bool holds = false;
        for (int r = area.top; r <= area.bottom && !holds; ++r) {
            for (int c = area.left; c <= area.right && !holds; ++c) {
                holds = prints(cell(r, c), r, c);
            }
        }
        // One printing cell makes the whole area count: a text in column 1 merged through column 4
        // moves the last column from 1 to 4.
        if (holds) {
            lastRow = std::max(lastRow, area.bottom);
            lastColumn = std::max(lastColumn, area.right);
        }
    }
    return {std::max(lastRow, 1), std::max(lastColumn, 1)};
}

// A stored height of 0 means none was set. Hidden rows still report their height, so a caller
// adding up heights must test `hidden` itself, as FitRowsToText does.
double SheetData::rowHeight(int row) const {
    if (row >= 1 && row <= static_cast<int>(rows.size()) && rows[row - 1].height > 0.0) {
        return rows[row - 1].height;
    }
    return defaultRowHeight;
}

// As with rows, a width of 0 means none was set, and hidden columns still report theirs.
double SheetData::columnWidth(int column) const {
    if (column >= 1 && column <= static_cast<int>(columns.size()) &&
        columns[column - 1].width > 0.0) {
        return columns[column - 1].width;
    }
    return defaultColumnWidth;
}

// Ending exactly on the limit still fits. The test does not look at where the insertion happens,
// only at how far the last used line would move.
bool SheetData::wouldPushOff(int lastUsed, int count, int limit) const {
    return lastUsed + count > limit;
}

// Updates everything that points at cells. The callers have already shifted the rows or columns,
// and the marks with them, so the marked rows are found here at their new places.
void SheetData::applyChange(const SheetChange& change) {
    merges.apply(change);
    for (const int index : rows.marked()) {
        for (CellLine::Entry& entry : rows.ensure(index).cells) {
            Cell& item = entry.cell;
            // A formula the change leaves as it is keeps its tree: most do, and a copy of each
            // at every insertion is what a long printout's rows would cost.
            if (item.formula && item.formula->changedBy(change)) {
                item.formula = std::make_shared<const Formula>(item.formula->adjusted(change));
            }
        }
    }
    // When the active cell itself is deleted its numbers stay, and now name the cell that moved
    // into its place.
    if (std::optional<CellRect> moved = change.apply(CellRect::Cell(activeRow, activeColumn))) {
        activeRow = moved->top;
        activeColumn = moved->left;
    }
    selection = change.apply(selection).value_or(CellRect::Cell(activeRow, activeColumn));
    // The active cell must lie in the selection. With rows 2 to 5 selected, row 5 active and rows
    // 4 to 6 deleted, the selection shrinks to rows 2 to 3 while the active row is still 5, so it
    // goes to row 2.
    if (!selection.contains(activeRow, activeColumn)) {
        activeRow = selection.top;
        activeColumn = selection.left;
    }
    for (std::optional<CellRect>* area : {&page.printArea, &page.repeatRows, &page.repeatColumns}) {
        // An area that was never set stays unset, and one that is deleted entirely becomes unset.
        if (*area) {
            *area = change.apply(**area);
        }
    }
    // Treats each break as a cell on its line, so it follows the same rules as any cell. With row
    // breaks at 10 and 20, deleting rows 8 to 12 drops the first and moves the second to 15.
    const auto moveBreaks = [&change](std::vector<int>& breaks, bool byRow) {
        std::vector<int> moved;
        for (int line : breaks) {
            const CellRect at = byRow ? CellRect::Cell(line, 1) : CellRect::Cell(1, line);
            if (std::optional<CellRect> after = change.apply(at)) {
                moved.push_back(byRow ? after->top : after->left);
            }
        }
        breaks = std::move(moved);
    };
    moveBreaks(page.rowBreaks, true);
    moveBreaks(page.columnBreaks, false);
}

bool SheetData::insertRows(int first, int count) {
    if (first < 1 || count < 1 || first > kMaxRows ||
        wouldPushOff(static_cast<int>(rows.size()), count, kMaxRows)) {
        return false;
    }
    // Right under the last row held the new rows still take its format.
    if (first <= static_cast<int>(rows.size()) + 1) {
        // The new rows take the format of the row above, as the spreadsheet program does.
        RowData pattern;
        // Row 1 has no row above it, so rows inserted there stay plain.
        if (first >= 2) {
            const RowData& above = rows[first - 2];
            pattern.height = above.height;
            pattern.style = above.style;
            // Only styles are taken over from the cells, not values or formulas; the hidden flag
            // of the row above is not taken either.
            for (const CellLine::Entry& entry : above.cells) {
                if (entry.cell.style != kInheritedStyle) {
                    pattern.cells.ensure(entry.column).style = entry.cell.style;
                }
            }
        }
        // A blank pattern lets the store shift and count the new rows without making any of them.
        const bool blank =
            pattern.cells.empty() && pattern.height == 0.0 && pattern.style == kInheritedStyle;
        rows.insert(first - 1, count, pattern, blank);
    }
    // Runs even when the insertion lies below the last row held, because merged areas, the
    // selection and formulas may refer to rows further down.
    applyChange({SheetChange::Kind::InsertRows, first, count});
    return true;
}

bool SheetData::deleteRows(int first, int count) {
    if (first < 1 || count < 1 || first + count - 1 > kMaxRows) {
        return false;
    }
    if (first <= static_cast<int>(rows.size())) {
        // The range may reach past the rows held, so its end is cut to the row count. The store
        // takes indexes from 0 with the end left out: deleting 3 rows from row 3 gives last = 5
        // and erase(2, 5), which drops indexes 2, 3 and 4.
        const int last = std::min<int>(first + count - 1, rows.size());
        rows.erase(first - 1, last);
    }
    applyChange({SheetChange::Kind::DeleteRows, first, count});
    return true;
}

bool SheetData::insertColumns(int first, int count) {
    // Both column formats and cells can be pushed off the sheet, so the furthest of either
    // decides. This is settled before any row is touched, so a refusal leaves the sheet as it was.
    int lastUsed = static_cast<int>(columns.size());
    for (const RowData& rowData : rows) {
        lastUsed = std::max<int>(lastUsed, rowData.cells.lastColumn());
    }
    if (first < 1 || count < 1 || first > kMaxColumns ||
        wouldPushOff(lastUsed, count, kMaxColumns)) {
        return false;
    }
    // The new columns take the format of the column on their left.
    for (RowData& rowData : rows) {
        rowData.cells.insertColumns(first, count);
    }
    // Further right than this, the column on the left has no stored format, so there is nothing to
    // shift or to take over.
    if (first <= static_cast<int>(columns.size()) + 1) {
        ColumnData pattern;
        if (first >= 2) {
            // Width and style are copied one by one, so columns inserted beside a hidden one do
            // not copy its hidden flag.
            pattern.width = columns[first - 2].width;
            pattern.style = columns[first - 2].style;
        }
        columns.insert(columns.begin() + (first - 1), count, pattern);
    }
    applyChange({SheetChange::Kind::InsertColumns, first, count});
    return true;
}

bool SheetData::deleteColumns(int first, int count) {
    if (first < 1 || count < 1 || first + count - 1 > kMaxColumns) {
        return false;
    }
    for (RowData& rowData : rows) {
        rowData.cells.eraseColumns(first, count);
    }
    if (first <= static_cast<int>(columns.size())) {
        // Columns beyond the stored formats have nothing to erase; cells were already dealt with
        // above, whatever the number of formats.
        const int last = std::min<int>(first + count - 1, columns.size());
        columns.erase(columns.begin() + (first - 1), columns.begin() + last);
    }
    applyChange({SheetChange::Kind::DeleteColumns, first, count});
    return true;
}

// Opens a gap as wide as `rect` in its rows only. Both reasons to refuse, a torn merged area and
// cells pushed off the sheet, are checked over the whole band before the first row moves, so false
// means nothing changed.
bool SheetData::insertCellsRight(const CellRect& rect) {
    const SheetChange change{SheetChange::Kind::InsertCellsRight, rect.left, rect.columnCount(),
                             rect.top, rect.bottom};
    // The band is searched across its full width and tears() decides. For a gap in rows 2 to 3 at
    // column 4, an area over rows 3 to 5 and columns 4 to 5 is refused, as only its row 3 would
    // move.
    for (const CellRect& area : merges.touching({rect.top, 1, rect.bottom, kMaxColumns})) {
        if (change.tears(area)) {
            return false;
        }
    }
    const int lastRow = std::min<int>(rect.bottom, rows.size());
    for (int r = rect.top; r <= lastRow; ++r) {
        if (wouldPushOff(rows[r - 1].cells.lastColumn(), change.count, kMaxColumns)) {
            return false;
        }
    }
    for (int r = rect.top; r <= lastRow; ++r) {
        // A row with no cell at or right of the gap has nothing to move; skipping it also keeps
        // ensure from making rows that were never written.
        if (rows[r - 1].cells.lastColumn() >= rect.left) {
            rows.ensure(r - 1).cells.insertColumns(rect.left, change.count);
        }
    }
    applyChange(change);
    return true;
}

void SheetData::merge(const CellRect& rect) {
    CellRect area = rect;
    // A merged area cannot be split, so the new one takes in every area it touches.
    for (bool grown = true; grown;) {
        // Taking in one area can make the result touch another, so the search repeats until
        // nothing sticks out. Merging row 1, columns 1 to 2 with an area in column 2, rows 1 to 3
        // gives rows 1 to 3, which may now meet an area in column 1, rows 3 to 5.
        grown = false;
        for (const CellRect& existing : merges.touching(area)) {
            if (!area.contains(existing)) {
                area = area.united(existing);
                grown = true;
            }
        }
    }
    // Each area touched now lies wholly inside the new one, so none is lost beyond its bounds.
    merges.removeTouching(area);
    if (area.isSingleCell()) {
        return;
    }
    const int lastRow = std::min<int>(area.bottom, rows.size());
    for (int r = area.top; r <= lastRow; ++r) {
        // Rows without cells have nothing to clear, and ensure would make the absent ones.
        if (rows[r - 1].cells.empty()) {
            continue;
        }
        for (CellLine::Entry& entry : rows.ensure(r - 1).cells) {
            const int c = entry.column;
            // Only the top left cell keeps its content. The others lose value and formula but keep
            // their style.
            if (c >= area.left && c <= area.right && (r != area.top || c != area.left)) {
                entry.cell.value = CellValue();
                entry.cell.formula.reset();
            }
        }
    }
    merges.add(area);
}

std::optional<CellRect> SheetData::mergeAt(int row, int column) const {
    return merges.at(row, column);
}

// Copies `source` so that its top left lands on `row`, `column`. Cells, merged areas and row or
// column looks are all read before the first write. False, with nothing changed, when either
// rectangle is invalid or the sheets use different style tables, between which style ids would not
// match.
bool SheetData::copyArea(const SheetData& from, const CellRect& source, SheetData& to, int row,
                         int column) {
    const CellRect target = CellRect::Spanning(row, column, row + source.rowCount() - 1,
                                               column + source.columnCount() - 1);
    if (!source.isValid() || !target.isValid() || from.styles_ != to.styles_) {
        return false;
    }
    const int rowShift = target.top - source.top;
    const int columnShift = target.left - source.left;
    // Read everything first: the source and the target may overlap on one sheet.
    struct Snapshot {
        int row;
        int column;
        Cell cell;
    };
    std::vector<Snapshot> cells;
    const auto [fromLastRow, fromLastColumn] = from.lastCell();
    const auto [toLastRow, toLastColumn] = to.lastCell();
    // The copy must also blank out what the target holds beyond the source's content. With source
    // content to row 10, target content to row 40 and a shift of 5, rows are read up to max(10,
    // 35) = 35, which lands on row 40, unless the source ends earlier.
    const int lastRow = std::min(source.bottom, std::max(fromLastRow, toLastRow - rowShift));
    const int lastColumn =
        std::min(source.right, std::max(fromLastColumn, toLastColumn - columnShift));
    // Where no row or column look comes along, a position that would copy nothing (no content,
    // the look the target shows already, no cell there) is passed over as it is read: the
    // copy's cost then follows the cells present rather than the area.
    const bool looksCome = source.coversWholeRows() || source.coversWholeColumns();
    if (looksCome) {
        cells.reserve(std::size_t(std::max(0, lastRow - source.top + 1)) *
                      std::size_t(std::max(0, lastColumn - source.left + 1)));
    } else {
        // Only an estimate: empty positions that clear a cell of the target are added too, and the
        // list then grows as needed.
        std::size_t present = 0;
        for (int r = source.top; r <= lastRow; ++r) {
            present += from.rows[r - 1].cells.size();
        }
        cells.reserve(present);
    }
    for (int r = source.top; r <= lastRow; ++r) {
        // Either row may lie past its sheet's row count; it then reads as a default row and none
        // is made.
        const RowData& fromLine = from.rows[r - 1];
        const RowData& toLine = to.rows[r + rowShift - 1];
        auto next = std::lower_bound(
            fromLine.cells.begin(), fromLine.cells.end(), source.left,
            [](const CellLine::Entry& entry, int column) { return entry.column < column; });
        // `next` moves along the row's cells in step with `c`, so the row is passed once instead
        // of being searched for each column.
        for (int c = source.left; c <= lastColumn; ++c) {
            const Cell* original = nullptr;
            if (next != fromLine.cells.end() && next->column == c) {
                original = &next->cell;
                ++next;
            }
            Cell copy;
            if (original != nullptr) {
                copy = *original;
                // A formula no copy changes is shared, not copied.
                if (copy.formula && (rowShift != 0 || columnShift != 0) &&
                    copy.formula->hasRelativeParts()) {
                    copy.formula = std::make_shared<const Formula>(
                        copy.formula->movedBy(rowShift, columnShift));
                }
            }
            // The look is fixed as a style of the copy's own, because the target's row or column
            // may have a different one to inherit.
            copy.style = original != nullptr && original->style != kInheritedStyle
                             ? original->style
                             : from.inheritedStyle(fromLine, c);
            if (!looksCome && !copy.hasContent() &&
                copy.style == to.styleOf(toLine, c + columnShift) &&
                toLine.cells.find(c + columnShift) == nullptr) {
                continue;
            }
            cells.push_back({r + rowShift, c + columnShift, std::move(copy)});
        }
    }
    std::vector<CellRect> areas;
    for (const CellRect& area : from.merges.touching(source)) {
        // A merged area that sticks out of the source is not copied, since only part of it would
        // arrive.
        if (source.contains(area)) {
            areas.push_back(area.translated(rowShift, columnShift));
        }
    }
    std::vector<std::pair<int, RowData>> rowLooks;
    if (source.coversWholeRows()) {
        for (int r = source.top; r <= std::min<int>(source.bottom, from.rows.size()); ++r) {
            // Only the row's format is noted; its cells travel in the snapshot.
            RowData look;
            look.height = from.rows[r - 1].height;
            look.hidden = from.rows[r - 1].hidden;
            look.style = from.rows[r - 1].style;
            rowLooks.emplace_back(r + rowShift, look);
        }
    }
    std::vector<std::pair<int, ColumnData>> columnLooks;
    if (source.coversWholeColumns()) {
        for (int c = source.left; c <= std::min<int>(source.right, from.columns.size()); ++c) {
            columnLooks.emplace_back(c + columnShift, from.columns[c - 1]);
        }
    }

    // Writing starts here. On one sheet this may remove areas that belong to the source, which is
    // why they were gathered before.
    to.merges.removeTouching(target);
    // Row and column looks go in before the cells: the test for blank cells below compares with
    // what the target shows once these are set.
    for (const auto& [r, look] : rowLooks) {
        if (static_cast<int>(to.rows.size()) < r) {
            to.rows.resize(r);
        }
        RowData& row = to.rows.ensure(r - 1);
        row.height = look.height;
        row.hidden = look.hidden;
        row.style = look.style;
    }
    for (const auto& [c, look] : columnLooks) {
        if (static_cast<int>(to.columns.size()) < c) {
            to.columns.resize(c);
        }
        to.columns[c - 1] = look;
    }
    // Row by row (the snapshot is in row and column order), each row's cells put in one pass.
    for (std::size_t k = 0; k < cells.size();) {
        const int row = cells[k].row;
        std::vector<CellLine::Entry> placed;
        bool formulas = false;
        // The target row is looked up once for all its cells.
        const RowData& toLine = to.rows[row - 1];
        for (; k < cells.size() && cells[k].row == row; ++k) {
            Snapshot& item = cells[k];
            // With the new looks in place, an empty cell that would show the same style anyway is
            // not stored. Where the target has a cell already it is still replaced, as it may hold
            // content.
            const bool blank =
                !item.cell.hasContent() && item.cell.style == to.styleOf(toLine, item.column);
            if (blank && toLine.cells.find(item.column) == nullptr) {
                continue;
            }
            formulas = formulas || item.cell.formula != nullptr;
            placed.push_back({item.column, std::move(item.cell)});
        }
        if (placed.empty()) {
            continue;
        }
        // The row is made only now that there is something to put in it, after the last use of
        // `toLine`, which for an absent row was the shared default row.
        if (static_cast<int>(to.rows.size()) < row) {
            to.rows.resize(row);
        }
        to.rows.ensure(row - 1).cells.place(std::move(placed));
        // Copied formulas need the mark just as those from setFormula do.
        if (formulas) {
            to.rows.mark(row - 1);
        }
    }
    for (const CellRect& area : areas) {
        to.merges.add(area);
    }
    return true;
}

WorkbookData::WorkbookData() : styles(std::make_shared<StyleTable>()) {}

std::shared_ptr<SheetData> WorkbookData::addSheet(const QString& name, int position) {
    auto sheet = std::make_shared<SheetData>(this, styles, name);
    position = std::clamp(position, 0, static_cast<int>(sheets.size()));
    sheets.insert(sheets.begin() + position, sheet);
    // Keeps the same sheet active when the new one goes in at or before it: with sheet 1 active,
    // an insertion at 0 or 1 makes it 2. The first sheet of a workbook leaves the index alone.
    if (sheets.size() > 1 && position <= activeSheet) {
        ++activeSheet;
    }
    return sheet;
}

int WorkbookData::indexOf(const SheetData* sheet) const {
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
        if (sheets[i].get() == sheet) {
            return i;
        }
    }
    return -1;
}

// Letter case is ignored, so names that differ only in case count as the same sheet.
std::shared_ptr<SheetData> WorkbookData::find(const QString& name) const {
    for (const auto& sheet : sheets) {
        if (sheet->name.compare(name, Qt::CaseInsensitive) == 0) {
            return sheet;
        }
    }
    return nullptr;
}

// `except` is the sheet being renamed: it may keep its name or change only the case, as from Data
// to DATA, although find() returns that very sheet.
bool WorkbookData::isFreeSheetName(const QString& name, const SheetData* except) const {
    const std::shared_ptr<SheetData> holder = find(name);
    return IsValidSheetName(name) && (holder == nullptr || holder.get() == except);
}

// Accepts 1 to 31 UTF-16 units without the characters listed. An apostrophe is refused only at
// either end: a'b passes, 'ab does not.
bool IsValidSheetName(const QString& name) {
    static const QString kForbidden = QStringLiteral(":\\/?*[]");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) ||
        name.endsWith(QLatin1Char('\''))) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) { return kForbidden.contains(c); });
}

}  // namespace sheet
