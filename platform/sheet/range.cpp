/*
 * Carries out reads and edits on a rectangle of cells, together with its font and border views,
 * over sheet data that it holds only weakly. Operations that touch the sheet first call lock() and
 * give false or an empty result when the sheet is gone or the rectangle is invalid. Typed text
 * enters through setValue, which sorts it into text, number or date and passes it to setCellValue;
 * style changes go through restyle, and lines through ChangeBorder or setTableLines. Reads look at
 * the top-left cell, or the first row or column, while edits cover the whole rectangle.
 */
#include <QRegularExpression>
#include <cmath>
#include <unordered_map>

#include "platform/sheet/cell_text.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/formula_evaluator.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_data.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace sheet {
namespace {

// A number as a user types it: sign, digits, "," or "." as the decimal point, exponent.
bool ReadNumber(const QString& text, double* number) {
    // [+-]digits[.,digits][e[+-]digits], digits on at least one side of the point, read by
    // hand: every value and font size a printout sets as text passes here.
    const QString trimmed = text.trimmed();
    const qsizetype length = trimmed.size();
    qsizetype i = 0;
    // The bounds check comes first, so a look past the end gives false instead of reading outside
    // the string.
    const auto at = [&trimmed, length](qsizetype position, char c) {
        return position < length && trimmed[position] == QLatin1Char(c);
    };
    // Moves i past a run of ASCII digits and returns how many there were. Digits of other scripts
    // stop it and so make the text no number.
    const auto digits = [&trimmed, length, &i] {
        const qsizetype start = i;
        while (i < length && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9')) {
            ++i;
        }
        return i - start;
    };
    if (at(i, '+') || at(i, '-')) {
        ++i;
    }
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (at(i, '.') || at(i, ',')) {
        ++i;
        fraction = digits();
    }
    // A sign or a point alone is no number: "", "+" and "." end here, while "5," and ",5" go on.
    if (whole == 0 && fraction == 0) {
        return false;
    }
    if (at(i, 'e') || at(i, 'E')) {
        ++i;
        if (at(i, '+') || at(i, '-')) {
            ++i;
        }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over refuses the text: "12%", "1 000". This also lets dates through to
    // ReadDate: "01.09.2023" stops at its second point, whereas "1.09" is consumed whole and
    // counts as a number.
    if (i != length) {
        return false;
    }
    *number = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

// A date as a Russian user types it: dd.mm.yyyy or dd.mm.yy, with an optional time.
bool ReadDate(const QString& text, double* serial, bool* withTime) {
    // Static, so the pattern is built once, on the first call. Three-digit years do not match, and
    // minutes and seconds need two digits each.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return false;
    }
    int year = match.captured(3).toInt();
    // The length of the text decides, not its value: "29" becomes 2029 and "30" becomes 1930, but
    // "0029" stays the year 29.
    if (match.captured(3).size() == 2) {
        year += year < 30 ? 2000 : 1900;  // the spreadsheet program's two-digit year window
    }
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    // Groups that took no part in the match are empty and convert to 0, so a date without a time
    // gets midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    // The pattern checks only the shape. 31.02.2023 or an hour of 25 matches it and is turned down
    // here, after which setValue keeps the text as text.
    if (!date.isValid() || !time.isValid()) {
        return false;
    }
    *withTime = !match.captured(4).isEmpty();
    *serial = DateTimeToSerial(QDateTime(date, time));
    return true;
}

// One edge of the cells of a sub-rectangle of a range.
struct EdgePart {
    CellRect cells;
    CellEdge edge;
};

// Translates a border position into strips of cells and the side of those cells to draw. A line
// between two neighbours is stored with both of them, so the inside positions give two strips: for
// columns 2 to 4, the right sides of columns 2 to 3 and the left sides of columns 3 to 4. Setting
// one strip alone would leave the neighbours disagreeing.
std::vector<EdgePart> EdgeParts(const CellRect& r, BorderIndex index) {
    switch (index) {
        case BorderIndex::EdgeLeft:
            return {{{r.top, r.left, r.bottom, r.left}, CellEdge::Left}};
        case BorderIndex::EdgeRight:
            return {{{r.top, r.right, r.bottom, r.right}, CellEdge::Right}};
        case BorderIndex::EdgeTop:
            return {{{r.top, r.left, r.top, r.right}, CellEdge::Top}};
        case BorderIndex::EdgeBottom:
            return {{{r.bottom, r.left, r.bottom, r.right}, CellEdge::Bottom}};
        case BorderIndex::InsideVertical:
            // A single column has no line inside it; going on would build a strip whose right
            // column lies before its left one.
            if (r.left == r.right) {
                return {};
            }
            return {{{r.top, r.left, r.bottom, r.right - 1}, CellEdge::Right},
                    {{r.top, r.left + 1, r.bottom, r.right}, CellEdge::Left}};
        case BorderIndex::InsideHorizontal:
            if (r.top == r.bottom) {
                return {};
            }
            return {{{r.top, r.left, r.bottom - 1, r.right}, CellEdge::Bottom},
                    {{r.top + 1, r.left, r.bottom, r.right}, CellEdge::Top}};
        case BorderIndex::DiagonalDown:
            return {{r, CellEdge::DiagonalDown}};
        case BorderIndex::DiagonalUp:
            return {{r, CellEdge::DiagonalUp}};
    }
    return {};
}

// Passes the line each cell has now through `change`, so a caller can alter one aspect of it and
// keep the rest cell by cell. The sheet comes already locked, and a null one means the range
// cannot be used.
bool ChangeBorder(const Range& range, const std::shared_ptr<SheetData>& sheet, BorderIndex index,
                  const std::function<BorderLine(BorderLine)>& change) {
    if (!sheet) {
        return false;
    }
    CellRect rect = range.rect();
    if (rect.coversWholeRows() || rect.coversWholeColumns()) {
        // Lines over whole rows or columns are drawn as far as the sheet is used.
        const auto [lastRow, lastColumn] = sheet->lastCell();
        // The inner max keeps at least the first row and column, so a range beyond the used area
        // does not end before it starts. Whole columns on a sheet used to row 10 stop at row 10,
        // and their bottom edge is drawn there.
        rect.bottom = std::min(rect.bottom, std::max(lastRow, rect.top));
        rect.right = std::min(rect.right, std::max(lastColumn, rect.left));
    }
    for (const EdgePart& part : EdgeParts(rect, index)) {
        sheet->changeStyle(part.cells, [&part, &change](CellStyle& style) {
            style.setBorder(part.edge, change(style.border(part.edge)));
        });
    }
    return true;
}

}  // namespace

// The shared way in for setters that change one style property, for Font as well. The rectangle is
// passed on unclipped, whole rows and columns included.
bool Range::restyle(const std::function<void(CellStyle&)>& change) const {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    sheet->changeStyle(rect_, change);
    return true;
}

// Nothing is checked here: an impossible rectangle or a dead sheet shows only when lock() is
// called. Holding a Range does not keep the sheet alive.
Range::Range(std::weak_ptr<SheetData> sheet, const CellRect& rect)
    : sheet_(std::move(sheet)), rect_(rect) {}

// Joins the two conditions for using a range: a living sheet and a valid rectangle. Keep the
// result in a local variable while working, since it is what holds the sheet, and pointers to its
// cells, in being.
std::shared_ptr<SheetData> Range::lock() const {
    std::shared_ptr<SheetData> sheet = sheet_.lock();
    return sheet && rect_.isValid() ? sheet : nullptr;
}

bool Range::isValid() const {
    return lock() != nullptr;
}

Worksheet Range::worksheet() const {
    return Worksheet(sheet_);
}

// Compares owners rather than locked pointers, so the answer holds after a sheet is gone: ranges
// of one dead sheet still match, and ranges of two different dead sheets do not.
bool Range::operator==(const Range& other) const {
    return rect_ == other.rect_ && !sheet_.owner_before(other.sheet_) &&
           !other.sheet_.owner_before(sheet_);
}

Range Range::EntireRow() const {
    return Range(sheet_, {rect_.top, 1, rect_.bottom, kMaxColumns});
}

Range Range::EntireColumn() const {
    return Range(sheet_, {1, rect_.left, kMaxRows, rect_.right});
}

// Looks only at the top-left cell. Where that cell is not merged the result is that single cell,
// even if this range is larger; an unusable range comes back unchanged.
Range Range::MergeArea() const {
    const auto sheet = lock();
    if (!sheet) {
        return *this;
    }
    return Range(
        sheet_,
        sheet->mergeAt(rect_.top, rect_.left).value_or(CellRect::Cell(rect_.top, rect_.left)));
}

CellValue Range::value() const {
    const auto sheet = lock();
    return sheet ? sheet->valueOf(rect_.top, rect_.left) : CellValue();
}

QString Range::text() const {
    const auto sheet = lock();
    return sheet ? sheet->textOf(rect_.top, rect_.left) : QString();
}

// The last step for the setValue overloads and ClearContents. Whole rows and columns are refused
// because the loop would write a value into each cell along the sheet's full extent.
bool Range::setCellValue(const CellValue& value) {
    const auto sheet = lock();
    if (!sheet || rect_.coversWholeRows() || rect_.coversWholeColumns()) {
        return false;
    }
    // A text longer than a cell holds keeps what fits rather than leaving the cell empty.
    const bool cut = value.isText() && value.text().size() > kMaxCellText;
    const QString address = CellAddress(rect_.top, rect_.left);
    // Cutting happens once, before the loop, so the cells of the range share the same shortened
    // text.
    const CellValue kept =
        cut ? CellValue::Text(CellTextWithinLimit(value.text(), address)) : value;
    // A cut is noted once per call, under the top-left address, however many cells receive the
    // text. A sheet without a workbook has nowhere to note it, but the text is cut all the same.
    if (cut && sheet->book() != nullptr) {
        sheet->book()->cutCells << sheet->name + u'!' + address;
    }
    for (int r = rect_.top; r <= rect_.bottom; ++r) {
        for (int c = rect_.left; c <= rect_.right; ++c) {
            sheet->setValue(r, c, kept);
        }
    }
    return true;
}

// Clips the range to the used area before writing empty values, which lets it take whole columns
// that setCellValue would refuse: on a sheet used to row 40, only rows 1 to 40 are written.
bool Range::ClearContents() {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    const auto [lastRow, lastColumn] = sheet->lastCell();
    const CellRect used{1, 1, lastRow, lastColumn};
    // Nothing to clear counts as success. The test must precede the clipping: a range starting at
    // row 50 on a sheet used to row 40 would otherwise end above its own top.
    if (!used.intersects(rect_)) {
        return true;
    }
    const CellRect area{rect_.top, rect_.left, std::min(rect_.bottom, lastRow),
                        std::min(rect_.right, lastColumn)};
    return Range(sheet_, area).setCellValue(CellValue());
}

// NaN and the infinities are refused before anything is written, so the cells keep what they had.
bool Range::setValue(double number) {
    if (!std::isfinite(number)) {
        return false;
    }
    return setCellValue(CellValue::Number(number));
}

// Reads the text as if typed, and the order of the tests decides what it becomes: apostrophe,
// empty, text format, number, date, plain text.
bool Range::setValue(const QString& text) {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    // A leading apostrophe forces text and is dropped, so "'007" keeps its zeros. Tested before
    // emptiness, a lone apostrophe stores an empty text, not an empty value.
    if (text.startsWith(QLatin1Char('\''))) {
        return setCellValue(CellValue::Text(text.mid(1)));
    }
    if (text.isEmpty()) {
        return setCellValue(CellValue());
    }
    // The format of the top-left cell decides for the whole range. Under "@" nothing is converted,
    // so "00123" stays as typed.
    if (sheet->cellStyle(rect_.top, rect_.left).numberFormat == QLatin1String("@")) {
        return setCellValue(CellValue::Text(text));
    }
    double number = 0.0;
    if (ReadNumber(text, &number)) {
        return setCellValue(CellValue::Number(number));
    }
    bool withTime = false;
    // Goes through the date overload rather than storing the serial number directly, because that
    // overload also gives the cells a date format.
    if (ReadDate(text, &number, &withTime)) {
        return setValue(withTime ? SerialToDateTime(number)
                                 : QDateTime(SerialToDate(number), QTime(0, 0)));
    }
    // A text that looks like a formula stays text: values never become formulas here.
    return setCellValue(CellValue::Text(text));
}

bool Range::setValue(const QDate& date) {
    return date.isValid() && setValue(QDateTime(date, QTime(0, 0)));
}

// Stores the moment as a serial number and then makes sure it is shown as a date. The top-left
// cell alone is asked for its format, but a new format goes to the whole range.
bool Range::setValue(const QDateTime& dateTime) {
    const auto sheet = lock();
    // The write is the last part of this condition, so the format stays untouched when the date is
    // invalid or the value is refused.
    if (!sheet || !dateTime.isValid() ||
        !setCellValue(CellValue::Number(DateTimeToSerial(dateTime)))) {
        return false;
    }
    // A date written into a cell without a date format gets the short date form.
    if (!IsDateFormat(sheet->cellStyle(rect_.top, rect_.left).numberFormat)) {
        // Midnight counts as no time: "01.09.2023 0:00" is shown as a date only, while "01.09.2023
        // 10:30" gets hours and minutes.
        const QString format = dateTime.time() == QTime(0, 0)
                                   ? DefaultDateFormat()
                                   : DefaultDateFormat() + QStringLiteral(" h:mm");
        setNumberFormat(format);
    }
    return true;
}

// Takes what a user types into the formula bar: text without a leading "=" is handled as a plain
// value.
bool Range::setFormulaLocal(const QString& text) {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    if (!text.startsWith(QLatin1Char('='))) {
        return setValue(text);
    }
    if (rect_.coversWholeRows() || rect_.coversWholeColumns()) {
        return false;
    }
    // Relative references count from each cell the formula goes into.
    std::optional<Formula> formula = Formula::ParseLocal(text, rect_.top, rect_.left);
    // Text that does not parse gives false and leaves the cells as they were. The formula is
    // anchored at the top-left cell, which is the anchor setFormula shifts from.
    return formula && setFormula(std::move(*formula));
}

bool Range::setFormula(Formula formula) {
    const auto sheet = lock();
    if (!sheet || rect_.coversWholeRows() || rect_.coversWholeColumns()) {
        return false;
    }
    // A single cell takes the formula itself, with no shifted copy made.
    if (rect_.isSingleCell()) {
        sheet->setFormula(rect_.top, rect_.left, std::move(formula));
        return true;
    }
    // Each cell gets a copy moved by its distance from the top-left one: in B2:C4, cell C4 gets
    // the formula moved by 2 rows and 1 column.
    for (int r = rect_.top; r <= rect_.bottom; ++r) {
        for (int c = rect_.left; c <= rect_.right; ++c) {
            sheet->setFormula(r, c, formula.movedBy(r - rect_.top, c - rect_.left));
        }
    }
    return true;
}

// When the terms yield no formula the cells are emptied, so that no earlier figure is left
// standing as the sum.
bool Range::setSumOf(const std::vector<CellRef>& terms) {
    if (std::optional<Formula> sum = Formula::SumOf(terms)) {
        return setFormula(std::move(*sum));
    }
    return setValue(QString());
}

// Spells references as seen from the top-left cell, the same anchor setFormulaLocal parses with. A
// cell without a formula gives its text instead, which may itself begin with "="; hasFormula tells
// the two apart.
QString Range::formulaLocal() const {
    const auto sheet = lock();
    if (!sheet) {
        return QString();
    }
    const Cell* cell = sheet->cell(rect_.top, rect_.left);
    if (cell != nullptr && cell->formula) {
        return cell->formula->toLocalText(rect_.top, rect_.left);
    }
    return text();
}

// A null cell means nothing is stored at that place, which is an ordinary case and counts as no
// formula.
bool Range::hasFormula() const {
    const auto sheet = lock();
    const Cell* cell = sheet ? sheet->cell(rect_.top, rect_.left) : nullptr;
    return cell != nullptr && cell->formula != nullptr;
}

bool Range::hasContent() const {
    const auto sheet = lock();
    const Cell* cell = sheet ? sheet->cell(rect_.top, rect_.left) : nullptr;
    return cell != nullptr && cell->hasContent();
}

// An unusable range gives a default style, so numberFormat() cannot tell failure from a cell left
// at its defaults.
CellStyle Range::style() const {
    const auto sheet = lock();
    return sheet ? sheet->cellStyle(rect_.top, rect_.left) : CellStyle();
}

QString Range::numberFormat() const {
    return style().numberFormat;
}

// An empty format is refused rather than taken as a request to reset the cells.
bool Range::setNumberFormat(const QString& format) {
    return !format.isEmpty() &&
           restyle([&format](CellStyle& style) { style.numberFormat = format; });
}

bool Range::setHorizontalAlignment(HAlign alignment) {
    return restyle([alignment](CellStyle& style) { style.horizontal = alignment; });
}

bool Range::setVerticalAlignment(VAlign alignment) {
    return restyle([alignment](CellStyle& style) { style.vertical = alignment; });
}

bool Range::setWrapText(bool wrap) {
    return restyle([wrap](CellStyle& style) { style.wrapText = wrap; });
}

bool Range::setOrientation(int degrees) {
    return degrees >= -90 && degrees <= 90 &&
           restyle([degrees](CellStyle& style) { style.rotation = degrees; });
}

Font Range::font() const {
    return Font(*this);
}

Border Range::Borders(BorderIndex index) const {
    return Border(*this, index);
}

double Range::rowHeight() const {
    const auto sheet = lock();
    return sheet ? sheet->rowHeight(rect_.top) : 0.0;
}

bool Range::setRowHeight(double points) {
    const auto sheet = lock();
    if (!sheet || points < 0.0 || points > kMaxRowHeight) {
        return false;
    }
    // Whole columns take in all rows of the sheet, so the default height changes and the heights
    // of stored rows are put back to 0.0. This spares a stored record for each possible row.
    if (rect_.coversWholeColumns()) {
        sheet->defaultRowHeight = points;
        for (RowData& row : sheet->rows) {
            row.height = 0.0;
        }
        return true;
    }
    // The list of rows is zero-based and may end before the range does. Row 12 sits at index 11,
    // so the list must have 12 places before the loop reaches it.
    if (static_cast<int>(sheet->rows.size()) < rect_.bottom) {
        sheet->rows.resize(rect_.bottom);
    }
    for (int r = rect_.top; r <= rect_.bottom; ++r) {
        sheet->rows.ensure(r - 1).height = points;
    }
    return true;
}

double Range::columnWidth() const {
    const auto sheet = lock();
    return sheet ? sheet->columnWidth(rect_.left) : 0.0;
}

// Mirrors setRowHeight with the axes swapped: here a range of whole rows takes in all columns and
// changes the default width. AutoFit relies on the limit of 255 and caps its result to it.
bool Range::setColumnWidth(double characters) {
    const auto sheet = lock();
    if (!sheet || characters < 0.0 || characters > 255.0) {
        return false;
    }
    if (rect_.coversWholeRows()) {
        sheet->defaultColumnWidth = characters;
        for (ColumnData& column : sheet->columns) {
            column.width = 0.0;
        }
        return true;
    }
    if (static_cast<int>(sheet->columns.size()) < rect_.right) {
        sheet->columns.resize(rect_.right);
    }
    for (int c = rect_.left; c <= rect_.right; ++c) {
        sheet->columns[c - 1].width = characters;
    }
    return true;
}

bool Range::setHidden(bool hide) {
    const auto sheet = lock();
    // Equality refuses two cases at once: a range that covers neither whole rows nor whole
    // columns, and the entire sheet, which covers both.
    if (!sheet || rect_.coversWholeRows() == rect_.coversWholeColumns()) {
        return false;
    }
    if (rect_.coversWholeRows()) {
        if (static_cast<int>(sheet->rows.size()) < rect_.bottom) {
            sheet->rows.resize(rect_.bottom);
        }
        for (int r = rect_.top; r <= rect_.bottom; ++r) {
            sheet->rows.ensure(r - 1).hidden = hide;
        }
    } else {
        if (static_cast<int>(sheet->columns.size()) < rect_.right) {
            sheet->columns.resize(rect_.right);
        }
        for (int c = rect_.left; c <= rect_.right; ++c) {
            sheet->columns[c - 1].hidden = hide;
        }
    }
    return true;
}

// Answers for the first row or column only. A place beyond the end of the stored list has no
// record and so is not hidden.
bool Range::hidden() const {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    if (rect_.coversWholeRows()) {
        return rect_.top <= static_cast<int>(sheet->rows.size()) &&
               sheet->rows[rect_.top - 1].hidden;
    }
    // Ranges that do not cover whole rows come here, single cells included, and are answered by
    // their first column.
    return rect_.left <= static_cast<int>(sheet->columns.size()) &&
           sheet->columns[rect_.left - 1].hidden;
}

// Fits each column to the widest text among the range's own cells; text elsewhere in the column
// has no say.
bool Range::AutoFit() {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    const auto [lastRow, lastColumn] = sheet->lastCell();
    const int bottom = std::min(rect_.bottom, lastRow);
    const int right = std::min(rect_.right, lastColumn);
    // Only widths change as the columns are fitted: what the formulas give stays the same.
    FormulaEvaluator evaluator(*sheet);
    for (int c = rect_.left; c <= right; ++c) {
        double widest = 0.0;
        for (int r = rect_.top; r <= bottom; ++r) {
            const Cell* cell = sheet->cell(r, c);
            if (cell == nullptr || !cell->hasContent()) {
                continue;
            }
            // Text merged across columns has the width of several, so it must not stretch this
            // one. An area merged only downwards still counts.
            if (const auto area = sheet->mergeAt(r, c); area && area->columnCount() > 1) {
                continue;
            }
            const std::optional<double> width =
                ColumnWidthForText(sheet->textOf(r, c, evaluator), sheet->cellStyle(r, c));
            // Text that cannot be measured ends the run; columns fitted before it keep their new
            // widths although the result is false.
            if (!width) {
                return false;
            }
            widest = std::max(widest, *width);
        }
        // A column with no measured text keeps its width. The cap is needed because setColumnWidth
        // refuses more than 255 outright, and row 1 merely names the column.
        if (widest > 0.0) {
            Range(sheet_, CellRect::Cell(1, c)).setColumnWidth(std::min(widest, 255.0));
        }
    }
    return true;
}

bool Range::Merge() {
    const auto sheet = lock();
    if (!sheet || rect_.coversWholeRows() || rect_.coversWholeColumns()) {
        return false;
    }
    sheet->merge(rect_);
    return true;
}

// Inserts as many rows or columns as the range spans. The whole sheet passes none of the three
// tests and gives false, as does a range wider than tall such as 1 by 3; a 3 by 2 range moves
// cells right.
bool Range::Insert() {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    if (rect_.coversWholeRows() && !rect_.coversWholeColumns()) {
        return sheet->insertRows(rect_.top, rect_.rowCount());
    }
    if (rect_.coversWholeColumns() && !rect_.coversWholeRows()) {
        return sheet->insertColumns(rect_.left, rect_.columnCount());
    }
    // As the spreadsheet program decides for a range without a shift direction: a range at
    // least as tall as it is wide moves its rows' cells right. Moving cells down is not built.
    if (rect_.rowCount() >= rect_.columnCount() && !rect_.coversWholeRows()) {
        return sheet->insertCellsRight(rect_);
    }
    return false;
}

// Takes whole rows or whole columns only; a block of cells and the entire sheet are both refused.
bool Range::Delete() {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    if (rect_.coversWholeRows() && !rect_.coversWholeColumns()) {
        return sheet->deleteRows(rect_.top, rect_.rowCount());
    }
    if (rect_.coversWholeColumns() && !rect_.coversWholeRows()) {
        return sheet->deleteColumns(rect_.left, rect_.columnCount());
    }
    return false;
}

// Needs a workbook, because the active sheet is kept there as an index. The top-left cell of the
// selection becomes the active one.
bool Range::Select() {
    const auto sheet = lock();
    if (!sheet || sheet->book() == nullptr) {
        return false;
    }
    sheet->selection = rect_;
    sheet->activeRow = rect_.top;
    sheet->activeColumn = rect_.left;
    sheet->book()->activeSheet = sheet->book()->indexOf(sheet.get());
    return true;
}

// Only the top-left corner of the destination counts: its size neither limits nor repeats the
// copy.
bool Range::CopyTo(const Range& destination) const {
    const auto from = lock();
    const auto to = destination.lock();
    if (!from || !to) {
        return false;
    }
    return SheetData::copyArea(*from, rect_, *to, destination.rect_.top, destination.rect_.left);
}

bool Font::setName(const QString& name) {
    return !name.trimmed().isEmpty() &&
           range_.restyle([&name](CellStyle& style) { style.fontName = name; });
}

// Written as two conditions that must hold, so NaN is refused too.
bool Font::setSize(double points) {
    return points >= 1.0 && points <= 409.0 &&
           range_.restyle([points](CellStyle& style) { style.fontSize = points; });
}

bool Font::setSize(const QString& points) {
    const std::optional<double> size = ReadSize(points);
    return size && setSize(*size);
}

// Accepts the spellings ReadNumber does, so "10,5" gives 10.5 and "10 pt" gives nothing. The
// limits match those of setSize, which lets a caller check a size without changing a cell.
std::optional<double> Font::ReadSize(const QString& points) {
    double size = 0.0;
    if (!ReadNumber(points, &size) || size < 1.0 || size > 409.0) {
        return std::nullopt;
    }
    return size;
}

bool Font::setBold(bool bold) {
    return range_.restyle([bold](CellStyle& style) { style.bold = bold; });
}

bool Font::setColor(std::int32_t rgb) {
    // The automatic colour is tested apart from the range of RGB values, so it passes whatever its
    // number.
    if (rgb != kAutomaticFontColor && (rgb < 0 || rgb > 0xFFFFFF)) {
        return false;
    }
    return range_.restyle([rgb](CellStyle& style) { style.fontColor = rgb; });
}

bool Font::setItalic(bool italic) {
    return range_.restyle([italic](CellStyle& style) { style.italic = italic; });
}

bool Font::setUnderline(bool underline) {
    return range_.restyle([underline](CellStyle& style) { style.underline = underline; });
}

// Draws a whole table at once, replacing the lines its cells had. Up to three bands each way cut
// the range into at most nine blocks whose cells need identical lines, so a 5 by 4 range takes 9
// style changes instead of 20.
bool Range::setTableLines(BorderLine around, BorderLine within) {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    // The range in bands of rows and of columns: its first, those within, its last.
    const auto bands = [](int first, int last) {
        // Rows 2 to 6 give 2-2, 3-5 and 6-6; rows 2 to 3 give 2-2 and 3-3. A single row gives one
        // band, which is then both the first and the last and gets the outer line on both sides.
        std::vector<std::pair<int, int>> parts{{first, first}};
        if (last > first + 1) {
            parts.emplace_back(first + 1, last - 1);
        }
        if (last > first) {
            parts.emplace_back(last, last);
        }
        return parts;
    };
    const CellRect& r = rect_;
    // Whole rows and columns skip this step, which would create cells along the full extent of the
    // sheet.
    if (!r.coversWholeRows() && !r.coversWholeColumns()) {
        // Each row's cells across the range are made at once: each band would rebuild the row.
        if (static_cast<int>(sheet->rows.size()) < r.bottom) {
            sheet->rows.resize(r.bottom);
        }
        for (int row = r.top; row <= r.bottom; ++row) {
            sheet->rows.ensure(row - 1).cells.ensureSpan(r.left, r.right);
        }
    }
    for (const auto& [top, bottom] : bands(r.top, r.bottom)) {
        for (const auto& [left, right] : bands(r.left, r.right)) {
            const auto line = [&](bool edge) { return edge ? around : within; };
            // The order is left, top, bottom, right and must match the indexes used below.
            // Comparing block bounds is enough, because the first and last row and column have
            // blocks of their own.
            const BorderLine lines[] = {line(left == r.left), line(top == r.top),
                                        line(bottom == r.bottom), line(right == r.right)};
            sheet->changeStyle({top, left, bottom, right}, [&lines](CellStyle& style) {
                style.setBorder(CellEdge::Left, lines[0]);
                style.setBorder(CellEdge::Top, lines[1]);
                style.setBorder(CellEdge::Bottom, lines[2]);
                style.setBorder(CellEdge::Right, lines[3]);
                // Diagonals are no part of a table grid, so any drawn earlier are removed.
                style.setBorder(CellEdge::DiagonalDown, BorderLine::None);
                style.setBorder(CellEdge::DiagonalUp, BorderLine::None);
            });
        }
    }
    return true;
}

// Changes the style and keeps the weight each line already has; a missing line starts out thin.
bool Border::setLineStyle(LineStyle style) {
    return ChangeBorder(range_, range_.lock(), index_, [style](BorderLine line) {
        const BorderWeight weight =
            line == BorderLine::None ? BorderWeight::Thin : BorderLineWeight(line);
        return CombineBorder(style, weight);
    });
}

bool Border::setWeight(BorderWeight weight) {
    return ChangeBorder(range_, range_.lock(), index_, [weight](BorderLine line) {
        // A weight given to a missing line draws a continuous one.
        const LineStyle style =
            line == BorderLine::None ? LineStyle::Continuous : BorderLineStyle(line);
        return CombineBorder(style, weight);
    });
}

// Stores nothing: on a valid range it accepts the automatic index and refuses other colours.
bool Border::setColorIndex(int colorIndex) {
    return range_.isValid() && colorIndex == kAutomaticColorIndex;
}

}  // namespace sheet
