#include "requirement_printouts/official_form_sheet.h"

#include <algorithm>
#include <set>

#include "common/figure_text.h"
#include "common/sheet_helpers.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "requirement_printouts/form_cells.h"
#include "requirement_printouts/form_sheet_writer.h"
#include "requirement_printouts/signatures.h"

namespace {

using sheet::HAlign;

class OfficialFormWriter : FormSheetWriter {
public:
    OfficialFormWriter(sheet::Workbook& book, const OfficialFormData& data,
                       const PrintFormOptions& options)
        : FormSheetWriter(book, options),
          data_(data),
          at_(OfficialFormLayout(static_cast<int>(data.categories.size()),
                                 static_cast<int>(data.childColumns.size()),
                                 static_cast<int>(data.staffColumns.size()),
                                 static_cast<int>(data.products.size()), options.repeatHeader)) {
        columns_ = data.childColumns;
        columns_.insert(columns_.end(), data.staffColumns.begin(), data.staffColumns.end());
        productRows_.insert(at_.productRows.begin(), at_.productRows.end());
    }

    OfficialFormPositions Fill() {
        Header();
        ShowPrintProgress(QStringLiteral("1%"));
        Categories();
        ChildColumns();
        StaffColumns();
        QuantityBlock();
        ProductRows();
        ShowPrintProgress(QStringLiteral("80%"));
        Quantities();
        CategorySums();
        ShowPrintProgress(QStringLiteral("95%"));
        StaffZeros();
        Finish();
        return at_;
    }

private:
    sheet::Range SizedArea(int row1, int column1, int row2, int column2) const {
        sheet::Range area = Area(row1, column1, row2, column2);
        area.Merge();
        SetFontSize(area, options_.fontSize);
        return area;
    }
    int B() const { return at_.B; }

    void Header() {
        const RequirementHeader& inf = data_.header;
        Cell(1, 29).setCellValue(CellOf(data_.day.number));
        Sized(5, 21).setValue(data_.day.date);
        Cell(6, 32).setValue(data_.day.date);
        if (!inf.present) {
            return;
        }
        Sized(2, 10).setValue(ShortName(inf.famdir, inf.imdir, inf.otchdir));
        Sized(6, 22).setValue(OneLineName(inf.naim));
        paper::WrapHeadingWhole(Cell(6, 22).MergeArea());
        Cell(7, 24).setCellValue(CellOf(inf.inn));
        Cell(7, 32).setCellValue(CellOf(inf.okpo));
        Cell(8, 24).setCellValue(CellOf(inf.struktur));
        // "Материально ответственное лицо": the responsible executor, or where the organisation
        // card names none, its storekeeper, as every store form's head has it.
        const bool executor = !inf.fammat.toString().trimmed().isEmpty();
        Cell(9, 25).setValue(executor ? ShortName(inf.fammat, inf.immat, inf.otchmat)
                                      : ShortName(inf.famk, inf.imk, inf.otchk));
    }

    void Categories() {
        int row = 9;
        const int count = static_cast<int>(data_.categories.size());
        QString eaters, planned;
        // Without a children's category row 9 stays an empty category row.
        for (int i = 0; i < std::max(count, 1); ++i, ++row) {
            ShowPrintProgress();
            if (row > 10) {
                ws_.Rows(row).Insert();
            }
            for (const auto& [first, last] :
                 {std::pair{3, 4}, {5, 7}, {8, 9}, {10, 12}, {13, 14}, {15, 16}, {17, 18}}) {
                Area(row, first, row, last).Merge();
            }
            if (i < count) {
                const auto at = static_cast<std::size_t>(i);
                sheet::Range name = Sized(row, 3);
                name.setNumberFormat(QStringLiteral("@"));
                name.setHorizontalAlignment(HAlign::Left);
                name.setValue(data_.categories[at].shortName);
                Sized(row, 8).setValue(data_.costs.planned[at]);
                Sized(row, 10).setValue(data_.categories[at].eaters);
                Sized(row, 13).setFormulaLocal(QStringLiteral("=R%1C8*R%1C10").arg(row));
                SetFontSize(Cell(row, 15), options_.fontSize);
                if (data_.costs.actual[at]) {
                    Cell(row, 15).setValue(*data_.costs.actual[at]);
                }
                eaters += QStringLiteral("R%1C10;").arg(row);
                planned += QStringLiteral("R%1C13;").arg(row);
            }
            ShowPrintProgress(QStringLiteral("3%"));
        }
        const int T = at_.T;
        if (T > 10) {
            ws_.Rows(T).Insert();
        }
        for (const auto& [first, last] :
             {std::pair{3, 9}, {10, 12}, {13, 14}, {15, 16}, {17, 18}}) {
            Area(T, first, T, last).Merge();
        }
        sheet::Range total = Sized(T, 3);
        total.setValue(QStringLiteral("Всего"));
        total.setHorizontalAlignment(HAlign::Right);
        total.font().setBold(true);
        if (count > 0) {
            for (const auto& [column, cells] : {std::pair{10, eaters}, {13, planned}}) {
                QString formula = cells;
                formula.chop(1);
                sheet::Range sum = Sized(T, column);
                sum.setFormulaLocal(QStringLiteral("=сумм(") + formula + QLatin1Char(')'));
                sum.font().setBold(true);
            }
            // The actual cost per child over all children: the day's cost over them.
            const DayCost actual =
                DayCostOf(data_.categories, data_.costs.actual, options_.roundingDigits);
            sheet::Range cost = Sized(T, 15);
            cost.font().setBold(true);
            if (actual.perEater) {
                cost.setValue(*actual.perEater);
            }
            DayTotal(actual.total);
        }
        for (int column : {8, 13, 15}) {
            Area(9, column, T, column).setNumberFormat(MoneyFormat(2));
        }
        Sized(T, 17).setValue(data_.staffEaters);
        DrawTableBorders(ws_, 9, 3, T, 18);
    }

    // The day's actual cost under the costs per child, in the row below the table: what the
    // day's eaters cost, where every category's cost could be computed.
    void DayTotal(const std::optional<double>& total) {
        const int row = B();
        sheet::Range label = SizedArea(row, 3, row, 14);
        label.setValue(QStringLiteral("Фактическая стоимость за день"));
        label.setHorizontalAlignment(HAlign::Right);
        sheet::Range figure = SizedArea(row, 15, row, 16);
        figure.setNumberFormat(MoneyFormat(kMoneyDecimals));
        figure.font().setBold(true);
        if (total) {
            figure.setValue(*total);
        }
        DrawTableBorders(ws_, row, 15, row, 16);
    }

    // The number cell of a dish column continues its left neighbour's.
    void Number(int column) {
        sheet::Range cell = Sized(B() + 5, column);
        cell.setHorizontalAlignment(HAlign::Center);
        cell.font().setBold(true);
        cell.setValue(Cell(B() + 5, column - 1).value().number() + 1);
    }

    void Heading(int row, int first, int last, const QString& name, bool asText, bool centred) {
        sheet::Range heading = Area(row, first, row, last);
        heading.Merge();
        heading.font().setBold(true);
        SetFontSize(heading, options_.fontSize);
        if (asText) {
            heading.setNumberFormat(QStringLiteral("@"));
        }
        if (centred) {
            heading.setHorizontalAlignment(HAlign::Center);
        }
        heading.setValue(name);
        paper::WrapHeadingWhole(heading);
    }

    // The cells of one dish column from the dish's name down to the key rows.
    void DishColumnCells(int c, const FormDishColumn& column) {
        sheet::Range name = Sized(B() + 4, c);
        name.font().setBold(true);
        name.setOrientation(90);
        name.setValue(column.cardName);
        ws_.Rows(B() + 4).setRowHeight(75);
        Number(c);
        sheet::Range eaters = Sized(B() + 6, c);
        eaters.setCellValue(CellOf(column.firstEaters));
        eaters.font().setBold(true);
        sheet::Range output = Sized(B() + 7, c);
        output.setFigure(column.output, 0);
        output.font().setBold(true);
        Sized(B() + 8, c).setValue(column.cardId);
        Sized(B() + 9, c).setValue(column.typeId);
    }

    void ChildColumns() {
        const std::vector<FormDishColumn>& columns = data_.childColumns;
        int groupStart = 9;
        int typeStart = 9;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int c = 9 + static_cast<int>(k);
            if (k > 0) {
                const FormDishColumn& previous = columns[k - 1];
                if (columns[k].groupId != previous.groupId) {
                    Heading(B() + 2, groupStart, c - 1, previous.groupName, false, true);
                    Heading(B() + 3, typeStart, c - 1, previous.typeShortName, true, true);
                    groupStart = typeStart = c;
                } else if (columns[k].typeId != previous.typeId) {
                    Heading(B() + 3, typeStart, c - 1, previous.typeShortName, true, true);
                    typeStart = c;
                }
            }
            DishColumnCells(c, columns[k]);
        }
        if (!columns.empty()) {
            const int last = at_.F - 1;
            Heading(B() + 2, groupStart, last, columns.back().groupName, false, false);
            Heading(B() + 3, typeStart, last, columns.back().typeShortName, true, false);
        }
        ShowPrintProgress(QStringLiteral("10%"));
    }

    void StaffColumns() {
        const int F = at_.F;
        const int k = at_.staffDishColumns;
        if (k > 0) {
            sheet::Range heading = Sized(B() + 2, F);
            heading.setHorizontalAlignment(HAlign::Center);
            heading.setValue(QStringLiteral("Для обслуживающего персонала"));
            for (int n = 0; n < k; ++n) {
                DishColumnCells(F + n, data_.staffColumns[static_cast<std::size_t>(n)]);
            }
            sheet::Range staff = Area(B() + 2, F, B() + 3, F + k - 1);
            staff.Merge();
            paper::WrapHeadingWhole(staff);
            Area(B() + 1, 9, B() + 1, F + k - 1).Merge();
        } else if (F > 9) {
            Area(B() + 1, 9, B() + 1, F - 1).Merge();
        }
    }

    // One pair of the quantity block: its caption, key and number.
    void Pair(int c, const QString& caption, const std::optional<std::int32_t>& key,
              double number) {
        sheet::Range title = SizedArea(B() + 4, c, B() + 4, c + 1);
        title.setHorizontalAlignment(HAlign::Center);
        title.setValue(caption);
        if (key) {
            Cell(B() + 9, c).setValue(*key);
        }
        title.font().setBold(true);
        paper::WrapHeadingWhole(title);
        sheet::Range cell = SizedArea(B() + 5, c, B() + 5, c + 1);
        cell.setHorizontalAlignment(HAlign::Center);
        cell.setValue(number);
        cell.font().setBold(true);
        Area(B() + 7, c, B() + 7, c + 1).Merge();
        Area(B() + 6, c, B() + 6, c + 1).Merge();
    }

    void QuantityBlock() {
        const int Q = at_.Q;
        const int L = at_.L;
        for (const auto& [row, text] :
             {std::pair{B() + 1, QStringLiteral("Расход продуктов питания (количество)")},
              {B() + 3, QStringLiteral("операция")}}) {
            sheet::Range cell = Sized(row, Q);
            cell.setHorizontalAlignment(HAlign::Center);
            cell.setValue(text);
            cell.font().setBold(true);
        }
        double number = Cell(B() + 5, Q - 1).value().number();
        for (std::size_t i = 0; i < data_.categories.size(); ++i) {
            Pair(at_.pairColumn(static_cast<int>(i)), data_.categories[i].shortName,
                 data_.categories[i].id, ++number);
        }
        Pair(at_.staffPairColumn(), QStringLiteral("на персонал"), data_.staffPairType, ++number);
        for (sheet::Range area : {Area(B() + 1, Q, B() + 2, L), Area(B() + 3, Q, B() + 3, L)}) {
            area.Merge();
            paper::WrapHeadingWhole(area);
        }
        DrawTableBorders(ws_, B() + 1, 3, B() + 7, 8);
        DrawTableBorders(ws_, B() + 1, 9, B() + 7, at_.D);
        DrawTableBorders(ws_, B() + 1, at_.D + 1, B() + 7, L);
        Cell(B() + 1, 9).setHorizontalAlignment(HAlign::Center);
        ShowPrintProgress(QStringLiteral("15%"));
    }

    void PageBorders(int first, int last, bool lastPage) {
        const int F = at_.F;
        const int D = at_.D;
        DrawTableBorders(ws_, first, 3, last, 8);
        if (!lastPage) {
            DrawTableBorders(ws_, first, 9, last, F - 1);
            DrawTableBorders(ws_, first, F, last, D);
            DrawTableBorders(ws_, first, D + 1, last, at_.L);
        } else if (D == F) {
            DrawTableBorders(ws_, first, 9, last, D - 1);
            DrawTableBorders(ws_, first, D, last, at_.L);
        } else {
            DrawTableBorders(ws_, first, 9, last, D);
            DrawTableBorders(ws_, first, D + 1, last, at_.L);
        }
    }

    void ProductRows() {
        // Every page's product rows as high as the template makes the first page's, so each
        // page's rows fit its paper alike.
        const double rowHeight = ws_.Rows(B() + 10).rowHeight();
        int progress = 10;
        int pageStart = B() + 10;
        std::size_t page = 0;
        for (std::size_t k = 0; k < data_.products.size(); ++k) {
            const int r = at_.productRows[k];
            if (page < at_.pageEnds.size() && r > at_.pageEnds[page]) {
                const int pageEnd = at_.pageEnds[page];
                if (progress + 25 <= 75) {
                    ShowPrintProgress(QString::number(progress + 25) + QLatin1Char('%'));
                }
                progress += 10;
                if (pageEnd >= pageStart) {
                    PageBorders(pageStart, pageEnd, false);
                }
                const int copy = OfficialFormPositions::headerCopyRow(pageEnd);
                ws_.Rows(B() + 1, B() + 7).CopyTo(ws_.Rows(copy, copy + 6));
                pageStart = pageEnd + 10;
                ++page;
            }
            const PrintedProduct& product = data_.products[k];
            ws_.Rows(r, r + 1).setRowHeight(rowHeight);
            SizedArea(r, 1, r + 1, 1).setValue(product.id);
            sheet::Range name = SizedArea(r, 3, r + 1, 6);
            name.setValue(product.name);
            name.font().setBold(false);
            name.setHorizontalAlignment(HAlign::Left);
            paper::WrapHeadingWhole(name);
            sheet::Range unit = SizedArea(r, 8, r + 1, 8);
            unit.setHorizontalAlignment(HAlign::Center);
            unit.setValue(product.unit);
            sheet::Range code = SizedArea(r, 7, r + 1, 7);
            code.setHorizontalAlignment(HAlign::Center);
            code.setValue(QLatin1Char('\'') + product.code);
        }
        if (!options_.perPortion()) {
            for (int c = 9; c <= at_.L; ++c) {
                for (int r : at_.productRows) {
                    Area(r, c, r + 1, c).Merge();
                }
            }
        }
        if (!data_.products.empty() && at_.E >= pageStart) {
            PageBorders(pageStart, at_.E, true);
        }
    }

    void Quantities() {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int c = 9 + static_cast<int>(i);
            for (std::size_t k = 0; k < data_.products.size(); ++k) {
                const auto found = data_.quantities[i].find(data_.products[k].id);
                if (found == data_.quantities[i].end()) {
                    continue;
                }
                const int r = at_.productRows[k];
                sheet::Range first = Sized(r, c);
                first.font().setBold(false);
                first.setHorizontalAlignment(HAlign::Right);
                if (!options_.perPortion()) {
                    first.setFigure(found->second.allPortions, 0);
                    first.font().setBold(true);
                    SetFontSize(first, options_.quantityFontSize);
                    continue;
                }
                first.setFigure(found->second.perPortion, 0);
                sheet::Range second = Cell(r + 1, c);
                second.setFigure(found->second.allPortions, 0);
                second.setHorizontalAlignment(HAlign::Right);
                second.font().setBold(true);
                SetFontSize(second, options_.quantityFontSize);
            }
        }
    }

    bool IsProductRow(int row) const { return productRows_.count(row) != 0; }

    // The per-portion size of a sum's first row: the ordinary size on odd rows, the totals' on
    // even ones, swapped while the parity mark is set (a header copy shifts the rows by one).
    const QString& FirstRowSize(int row, bool mark) const {
        return (row % 2 == 1) != mark ? options_.fontSize : options_.totalFontSize;
    }

    // The pair of a category: a children's category by its id, a staff one only as the staff pair.
    std::optional<int> PairOf(std::int32_t typeId) const {
        for (std::size_t i = 0; i < data_.categories.size(); ++i) {
            if (data_.categories[i].id == typeId) {
                return at_.pairColumn(static_cast<int>(i));
            }
        }
        if (data_.staffPairType == typeId) {
            return at_.staffPairColumn();
        }
        return std::nullopt;
    }

    void CategorySums() {
        bool walked = false;
        for (const EaterCategory& category : data_.summedCategories) {
            const std::optional<int> pair = PairOf(category.id);
            if (!pair) {
                continue;
            }
            walked = true;
            std::vector<std::size_t> dishes;
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                if (columns_[i].typeId == category.id) {
                    dishes.push_back(i);
                }
            }
            for (std::size_t k = 0; k < data_.products.size(); ++k) {
                SumCell(*pair, k, dishes);
            }
        }
        if (walked) {
            mark_ = MarkAt(at_.E);
        }
    }

    // The sums of one product in a category's pair (first column C) over the category's dish
    // columns that hold the product; no such column clears the cell.
    void SumCell(int C, std::size_t product, const std::vector<std::size_t>& dishes) {
        const int r = at_.productRows[product];
        std::vector<int> columns;
        for (std::size_t i : dishes) {
            if (data_.quantities[i].count(data_.products[product].id) != 0) {
                columns.push_back(9 + static_cast<int>(i));
            }
        }
        if (!options_.perPortion()) {
            Area(r, C, r + 1, C + 1).Merge();
            SetFontSize(Cell(r, C), options_.totalFontSize);
        } else {
            SetFontSize(Cell(r, C), FirstRowSize(r, MarkAt(r)));
            Area(r, C, r, C + 1).Merge();
            SetFontSize(Cell(r + 1, C), options_.totalFontSize);
            Area(r + 1, C, r + 1, C + 1).Merge();
        }
        if (options_.portionLayout == 1) {
            Cell(r + 1, C).setSumOf(RowSumTerms(r + 1, columns));
            Cell(r + 1, C).setFigureFormat(kKilogramDecimals);
            Cell(r + 1, C).setHorizontalAlignment(HAlign::Right);
        }
        Cell(r, C).setSumOf(RowSumTerms(r, columns));
        Cell(r, C).setFigureFormat(kKilogramDecimals);
        Cell(r, C).setHorizontalAlignment(HAlign::Right);
    }

    // The parity mark as the walk from the first product row leaves it at `row`: inverted by every
    // row whose id cell and whose upper neighbour's are both empty (nine times, once in effect,
    // per header copy).
    bool MarkAt(int row) const {
        bool mark = false;
        for (int r = B() + 10; r <= row; ++r) {
            if (!IsProductRow(r) && !IsProductRow(r - 1)) {
                mark = !mark;
            }
        }
        return mark;
    }

    void StaffZeros() {
        if (at_.staffDishColumns > 0) {
            return;
        }
        const int C = at_.staffPairColumn();
        bool mark = mark_;
        for (int r = B() + 10; r <= at_.E; ++r) {
            if (!IsProductRow(r) && !IsProductRow(r - 1)) {
                mark = !mark;
                r += 8;
                continue;
            }
            Area(r, C, r, C + 1).Merge();
            SetFontSize(Cell(r, C),
                        !options_.perPortion() ? options_.totalFontSize : FirstRowSize(r, mark));
            Cell(r, C).setFormulaLocal(QStringLiteral("0"));
            Cell(r, C).setHorizontalAlignment(HAlign::Right);
        }
    }

    void Finish() {
        ws_.Rows(B() + 8, B() + 9).Delete();
        ws_.Columns(1).Delete();
        ShowPrintProgress(QStringLiteral("100%"));
        ws_.Columns(8, 9).setWrapText(true);
        // A long dish name at a large size outgrows the tallest row turned upright: it wraps
        // into lines, its column widened where they need it.
        paper::FitUprightTextsToTallestRow(ws_, B() + 4, 8, at_.L - 1);
        // Every figure of the table shows whole, and the sheet prints across as few pages as
        // keep it readable.
        paper::WidenColumnsToFigures(Area(B() + 5, 8, at_.E - 2, at_.L - 1));
        paper::FitPagesAcrossReadably(ws_, at_.L - 1);
        // Each header copy starts a printed page; the rows below the key rows moved up by two.
        sheet::PageSetup page = ws_.pageSetup();
        page.rowBreaks.clear();
        for (int pageEnd : at_.pageEnds) {
            page.rowBreaks.push_back(OfficialFormPositions::headerCopyRow(pageEnd) - 2);
        }
        ws_.setPageSetup(page);
    }

    const OfficialFormData& data_;
    OfficialFormPositions at_;
    std::vector<FormDishColumn> columns_;  // the children's then the staff's dish columns
    std::set<int> productRows_;
    bool mark_ = false;  // the parity mark the last category's walk left
};

}  // namespace

OfficialFormPositions FillOfficialForm(sheet::Workbook& book, const OfficialFormData& data,
                                       const PrintFormOptions& options) {
    return OfficialFormWriter(book, data, options).Fill();
}

int KeepOfficialHeadRightOfRowNames(sheet::Worksheet ws, int categoryBottom) {
    const auto labels = ws.pageSetup().repeatColumns;
    if (!labels) {
        return 0;
    }
    // With the key column gone the approval starts in column 2: "УТВЕРЖДАЮ" over it in row 1,
    // the head's signature in rows 2 and 3, the date line in row 4; the title follows it in row
    // 1 from column 9, the category table stands in columns 2 to 17 from row 7.
    constexpr int kApproval = 2;
    constexpr int kTitle = 9;
    constexpr int kTableTop = 7;
    constexpr int kTableRight = 17;
    const int first = labels->right + 1;
    const sheet::CellRect approved = ws.Cells(1, kApproval).MergeArea().rect();
    const sheet::CellRect title = ws.Cells(1, kTitle).MergeArea().rect();
    // The title keeps its right end and starts after the approval's word.
    const int titleLeft = first + approved.columnCount();
    ws.Cells(1, kTitle).CopyTo(ws.Cells(1, titleLeft));
    paper::MoveBlock(ws, approved, 1, first);
    ws.Range(1, titleLeft, 1, title.right).Merge();
    for (int c = kApproval; c < first; ++c) {
        ws.Range(2, kApproval, 3, kApproval).Insert();
    }
    paper::MoveBlock(ws, ws.Cells(4, kApproval).MergeArea().rect(), 4, first);
    // The day's total under the table goes with it.
    return paper::MoveHeadTableBelowItsSide(
        ws, {kTableTop, kApproval, categoryBottom + 1, kTableRight}, categoryBottom, first);
}

int StackOfficialHeadRightOfRowNames(sheet::Worksheet ws) {
    const auto labels = ws.pageSetup().repeatColumns;
    if (!labels) {
        return 0;
    }
    // As KeepOfficialHeadRightOfRowNames leaves it: the approval from the first column right of
    // the row names, its date line in row 4, the title after it in row 1 with its number in
    // column 28; the side with the date from column 18 in rows 5 to 9, the code box to column 31
    // from row 4; the category table, 16 columns wide, below them from the approval's column.
    constexpr int kSideLeft = 18;
    constexpr int kSideTop = 5;
    constexpr int kSideBottom = 9;
    constexpr int kBoxLeft = 27;
    constexpr int kBoxTop = 4;
    constexpr int kNumber = 28;
    constexpr int kCodes = kOfficialCodesColumn;
    constexpr int kTableColumns = 16;
    const int first = labels->right + 1;
    const int tableRight = first + kTableColumns - 1;
    const double codesWidth = ws.Columns(kCodes).columnWidth();
    // The side and the box go under the approval, the box's head row beside its date line.
    const int shift = kSideLeft - first;
    if (!paper::MoveBlockLeft(ws, {kSideTop, kSideLeft, kSideBottom, kCodes}, shift)) {
        return std::max(tableRight, kCodes);
    }
    paper::MoveBlockLeft(ws, {kBoxTop, kBoxLeft, kBoxTop, kCodes}, shift);
    const int codes = kCodes - shift;
    paper::KeepCodesWidth(ws, codes, codesWidth);
    // The title's number over the codes, the title wrapped left of it.
    paper::MoveBlockLeft(ws, {1, kNumber, 1, kNumber}, kNumber - codes);
    const sheet::CellRect approval = ws.Cells(1, first).MergeArea().rect();
    paper::WrapHeadingWhole(ws.Cells(1, approval.right + 1).MergeArea());
    // The side's values, now in the table's columns, keep room for their words.
    for (int r = kSideTop; r <= kSideBottom; ++r) {
        for (int c = first; c < codes; ++c) {
            const sheet::Range area = ws.Cells(r, c).MergeArea();
            if (area.rect().top == r && area.rect().left == c && !area.text().isEmpty()) {
                paper::WidenToLongestWord(area);
            }
        }
    }
    return std::max(tableRight, codes);
}

int KeepOfficialHeadOnFirstPage(sheet::Worksheet ws, int codes) {
    // With the key column gone: the title's number in column 28, the code box in rows 4 to 8
    // from its labels (column 27) to its codes.
    constexpr int kNumber = 28;
    constexpr int kBoxLeft = 27;
    constexpr int kCodes = kOfficialCodesColumn;
    constexpr int kBoxTop = 4;
    constexpr int kBoxBottom = 8;
    // The farthest the box moves without covering the head's texts.
    for (int shift = kCodes - codes; shift > 0; --shift) {
        if (!paper::MoveBlockLeft(ws, {kBoxTop, kBoxLeft, kBoxBottom, kCodes}, shift)) {
            continue;
        }
        // The number follows the box only where the box could move without covering the head.
        const int end = kCodes - shift;
        paper::MoveBlockLeft(ws, {1, kNumber, 1, kNumber}, kNumber - end);
        // The head's values the box now ends ("Пищеблок" after "Структурное подразделение") keep
        // room for their words.
        for (int r = kBoxTop; r <= kBoxBottom; ++r) {
            const sheet::Range value = ws.Cells(r, kBoxLeft - shift - 1).MergeArea();
            if (!value.text().isEmpty()) {
                paper::WidenToLongestWord(value);
            }
        }
        return end;
    }
    return kCodes;
}

std::optional<StackedHead> StackOfficialHeadOverNarrowTable(sheet::Worksheet ws, int categoryBottom,
                                                            int lastColumn) {
    // With the key column gone: the head's side from column 18 and the code box to column 31 in
    // rows 4 to 9, the title's number in column 28; the approval's date line in row 4 ends in
    // column 8; the category table stands in columns 2 to 17 from row 7.
    constexpr int kSideLeft = 18;
    constexpr int kCodes = 31;
    constexpr int kNumber = 28;
    constexpr int kSideTop = 4;
    constexpr int kSideBottom = 9;
    constexpr int kLanding = 9;
    constexpr int kTableTop = 7;
    constexpr int kApproval = 2;
    constexpr int kTableRight = 17;
    if (lastColumn >= kCodes || paper::PrintsOnePageAcrossReadably(ws, kCodes)) {
        return std::nullopt;
    }
    const double codesWidth = ws.Columns(kCodes).columnWidth();
    const int added = paper::MoveHeadTableBelowItsSide(
        ws, {kTableTop, kApproval, categoryBottom + 1, kTableRight}, categoryBottom, kApproval);
    const int shift = kSideLeft - kLanding;
    if (!paper::MoveBlockLeft(ws, {kSideTop, kSideLeft, kSideBottom, kCodes}, shift)) {
        return StackedHead{added, std::max(lastColumn, kCodes)};
    }
    const int codes = kCodes - shift;
    paper::KeepCodesWidth(ws, codes, codesWidth);
    paper::MoveBlockLeft(ws, {1, kNumber, 1, kNumber}, kNumber - codes);
    // The title keeps to the columns left of its number, on two lines where one is too long.
    paper::WrapHeadingWhole(ws.Cells(1, kLanding).MergeArea());
    return StackedHead{added, std::max(lastColumn, codes)};
}
