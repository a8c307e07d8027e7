#include "requirement_printouts/new_template_head.h"

#include <algorithm>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"

namespace {

// The code box in rows 3 to 5 from its labels (column 31) to its codes (column 35), until it
// moves left.
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 5;
constexpr int kBoxLeft = 31;
constexpr int kCodes = 35;
// The category table in columns 3 to 20 from row 5 to its total row, its ruled rows to row 10
// at least; the institution's lines stand right of it.
constexpr int kTableTop = 5;
constexpr int kTableLeft = 3;
constexpr int kTableRight = 20;
constexpr int kRuledBottom = 10;
// The table's captions (category, code, remark) and its blocks (eaters, planned and actual
// costs) right of them.
constexpr int kCaptionColumns = 6;
constexpr int kBlockColumns = 4;
// The categories' names, the first of the captions.
constexpr int kNameColumns = 2;

// Moves the code box left by `shift` columns: its labels and codes in the rows under "Коды"
// first, then "Коды" above the codes alone, so that the title's date, whose merged cell ends
// left of the codes, keeps its width. False where a cell either part would land on holds
// something (the labels and codes stay then).
bool MoveCodeBoxLeft(sheet::Worksheet ws, int shift) {
    return paper::MoveBlockLeft(ws, {kBoxTop + 1, kBoxLeft, kBoxBottom, kCodes}, shift) &&
           paper::MoveBlockLeft(ws, {kBoxTop, kCodes, kBoxTop, kCodes}, shift);
}

// Whether columns `left` to `right` show `cell`'s text on one line.
bool ShowsOnOneLine(const sheet::Worksheet& ws, const sheet::Range& cell, int left, int right) {
    const std::optional<double> text = sheet::TextPixels(cell.text(), cell.style());
    return text && paper::PrintedColumns(ws, right).sum(left, right) >= sheet::CellPixelsFor(*text);
}

// The title line in the box's top row: "МЕНЮ-ТРЕБОВАНИЕ №" merged from column 9, right-aligned,
// then the number, "на" and the date from column 17. Where the date reaches column `column`
// (where the code box's "Коды" is to stand), the number, "на" and the date move left, the
// title's area ending before them, as far as the title keeps the room its text needs on its
// line, and the date's area ends before `column` (a date that no longer shows whole there widens
// its column with the head's other figures); where the title leaves the date no column before
// `column`, the line stays as it is.
void EndTitleLineBefore(sheet::Worksheet ws, int column) {
    constexpr int kTitle = 9;
    constexpr int kNumber = 17;
    constexpr int kDate = 19;
    const int right = ws.Cells(kBoxTop, kDate).MergeArea().rect().right;
    if (right < column) {
        return;
    }
    const sheet::Range title = ws.Cells(kBoxTop, kTitle);
    int shift = right - column + 1;
    while (shift > 0 && !ShowsOnOneLine(ws, title, kTitle, kNumber - shift - 1)) {
        --shift;
    }
    const int date = kDate - shift;
    if (date >= column) {
        return;
    }
    paper::MoveBlockLeft(ws, {kBoxTop, kNumber, kBoxTop, right}, shift);
    if (right - shift >= column) {
        paper::EndAreaBefore(ws, kBoxTop, date, right - shift, column);
    }
}

// Whether row `row` holds nothing: no value, formula or merged area in any of its cells.
bool RowIsEmpty(const sheet::Worksheet& ws, int row) {
    const int last = ws.LastCell().column();
    for (int c = 1; c <= last; ++c) {
        const sheet::Range cell = ws.Cells(row, c);
        if (paper::HoldsSomething(cell) ||
            cell.MergeArea().rect() != sheet::CellRect::Cell(row, c)) {
            return false;
        }
    }
    return true;
}

// Lines the institution's lines of the head ("Учреждение", "Структурное подразделение",
// "Кладовщик", "ИНН"; a label and its underlined value, in rows `top` to `bottom` right of
// column `tableRight`) up under the title from column `first`, one a row from the first line's
// row, as paper::LineUpLabelledLines has it, to the column `rightmost` at most (where the code
// box's codes print on the first page). So page 1 holds no empty area between the approval and
// the category table.
void LineUpInstitutionLines(sheet::Worksheet ws, int top, int bottom, int tableRight, int first,
                            int labelColumns, int rightmost) {
    const std::vector<paper::LabelledLine> lines =
        paper::LabelledLinesOf(ws, {top, tableRight + 1, bottom, kBoxLeft - 1});
    if (lines.empty()) {
        return;
    }
    paper::LineUpLabelledLines(ws, lines, lines.front().row, first, labelColumns, rightmost);
    // The rows the lines leave empty under them take no room but one, which parts them from
    // what follows.
    for (int r = lines.front().row + static_cast<int>(lines.size()) + 1; r <= bottom; ++r) {
        if (RowIsEmpty(ws, r)) {
            ws.Rows(r).setHidden(true);
        }
    }
}

}  // namespace

std::vector<int> NewTemplateStripStarts(const sheet::Worksheet& ws, const NewTemplatePositions& at,
                                        double chosenPoints, int shrinksTo) {
    // A strip begins with a dish (each dish's heading is merged over its columns in the row
    // below its group's) or the totals; totals wider than a strip part between the children's
    // issue and what was actually issued, and before the staff's block.
    paper::StripParts parts;
    const int headingRow = at.d + 13;
    for (int c = 9; c < at.S; c = ws.Cells(headingRow, c).MergeArea().rect().right + 1) {
        parts.starts.push_back(c);
    }
    parts.starts.push_back(at.S);
    parts.withinLast = {at.actualIssueColumn(), at.staffColumn()};
    // The category table moves right of the repeated columns on the first strip, its captions
    // and blocks wrapped in tiers where the strip holds only some.
    parts.head = {kTableRight - kTableLeft + 1, kCaptionColumns, kBlockColumns};
    return paper::StripStarts(ws, at.L, parts, chosenPoints, shrinksTo);
}

int KeepNewTemplateHeadRightOfRowNames(sheet::Worksheet ws, const NewTemplatePositions& at,
                                       double chosenPoints) {
    const auto labels = ws.pageSetup().repeatColumns;
    if (!labels) {
        return 0;
    }
    // "УТВЕРЖДАЮ" from column 2 of row 1, the head's signature from column 2 of row 2, the
    // head's name in it from column 5.
    constexpr int kApproval = 2;
    constexpr int kApprovalName = 5;
    const int first = labels->right + 1;
    paper::MoveBlock(ws, ws.Cells(1, kApproval).MergeArea().rect(), 1, first);
    for (int c = kApproval; c < first; ++c) {
        ws.Range(2, kApproval, 2, kApproval).Insert();
    }
    // The head's name ends on the first page, so that no other page prints a part of it.
    const sheet::CellRect name = ws.Cells(2, kApprovalName + first - kApproval).MergeArea().rect();
    const int firstPageRight = paper::LastColumnOnFirstPage(ws, at.L);
    if (name.left < firstPageRight && name.right > firstPageRight &&
        ShowsOnOneLine(ws, ws.Cells(2, name.left), name.left, firstPageRight)) {
        paper::EndAreaBefore(ws, 2, name.left, name.right, firstPageRight + 1);
    }
    // Everything above the products' heading belongs to the head.
    const int bottom = std::max(at.totalRow(), kRuledBottom);
    const int added = paper::MoveHeadTableBelowItsSide(
        ws, {kTableTop, kTableLeft, bottom, kTableRight}, at.d + 11, first);
    // The table's texts may have widened a column of the first strip: the strips, and with
    // them the first page's end, are settled before the head is laid out within that page.
    LayNewTemplateStripsAgainWhereTheyRunOver(ws, at, added, chosenPoints);
    constexpr int kLabelColumns = 4;
    LineUpInstitutionLines(
        ws, kTableTop, kTableTop + added - 1, kTableRight, first, kLabelColumns,
        paper::LastColumnOnFirstPage(ws, at.L, kCodes, ws.Columns(kCodes).columnWidth()));
    // A table wider than the first page keeps its captions (category, code, remark) and the
    // blocks (eaters, planned and actual costs) that fit there, the others in tiers under them,
    // so that it prints whole on page 1; on a page too narrow for that, the blocks take what the
    // remark's columns spare, or stand in tiers of their own beside the categories' names.
    const int tiers = paper::WrapBlocksIntoTiersOverCaptions(
        ws, {kTableTop + added, first, bottom + added, first + kTableRight - kTableLeft},
        first + kCaptionColumns, kBlockColumns, paper::LastColumnOnFirstPage(ws, at.L),
        bottom + added, kNameColumns);
    // The products' heading starts a page with the first product (the working rows under the
    // heading are gone, the first product's rows follow the outputs): where the head leaves
    // too little room under it, page 1 holds the head alone.
    const int headingTop = at.d + 12 + added + tiers;
    paper::KeepRowsOnOnePage(ws, headingTop,
                             at.d + (at.productCount > 0 ? 24 : 22) + added + tiers);
    return added + tiers;
}

bool KeepNewTemplateHeadWithinTable(sheet::Worksheet ws, const NewTemplatePositions& at) {
    // The lines begin a column right of the category table, their labels two columns wide (they
    // wrap), and their values need two columns at least.
    const int first = kTableRight + 2;
    constexpr int kLabelColumns = 2;
    constexpr int kValueLeft = kTableRight + 2 + kLabelColumns;
    if (at.L >= kCodes || at.L <= kValueLeft) {
        return false;
    }
    // The box's columns right of the table are empty until the box moves into them.
    const int shift = kCodes - at.L;
    for (int r = kBoxTop; r <= kBoxBottom; ++r) {
        for (int c = kBoxLeft - shift; c < kBoxLeft; ++c) {
            if (paper::HoldsSomething(ws.Cells(r, c))) {
                return false;
            }
        }
    }
    paper::KeepCodesWidth(ws, at.L, ws.Columns(kCodes).columnWidth());
    LineUpInstitutionLines(ws, kTableTop, at.d + 11, kTableRight, first, kLabelColumns, at.L);
    return MoveCodeBoxLeft(ws, shift);
}

void BreakNewTemplateStripsWithRoomForCodes(sheet::Worksheet ws, const NewTemplatePositions& at,
                                            const std::vector<int>& starts, double chosenPoints,
                                            int shrinksTo) {
    paper::LayStripsWithRoomForCodes(ws, kCodes, [&] {
        paper::BreakStripsBetweenBlocks(ws, at.L, starts, chosenPoints, shrinksTo);
    });
    // A column the strips could not make room for may have widened the first strip.
    paper::FitWrittenStripsToPage(ws, at.L, chosenPoints, shrinksTo);
}

void LayNewTemplateStripsAgainWhereTheyRunOver(sheet::Worksheet ws, const NewTemplatePositions& at,
                                               int added, double chosenPoints, int shrinksTo) {
    if (paper::LayWrittenStripsAgainWhereTheyRunOver(ws, at.L, at.d + 13 + added, chosenPoints,
                                                     shrinksTo)) {
        paper::SplitCaptionsAtColumnBreaks(ws, at.d + 12 + added, at.d + 12 + added);
    }
}

void KeepNewTemplateCodesOnFirstPage(sheet::Worksheet ws, int lastColumn) {
    const int codes = paper::CodesColumnOnFirstPage(ws, lastColumn, kCodes);
    EndTitleLineBefore(ws, codes);
    MoveCodeBoxLeft(ws, kCodes - codes);
}
