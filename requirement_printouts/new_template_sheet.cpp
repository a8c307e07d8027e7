/*
 * Writes a day's menu-requirement onto the template's sheet: the head, the table of eaters and
 * their costs, and under it the products' table with a column per dish and type of eaters.
 * Positions are worked out once from the sizes of the data, and the steps for the products' table
 * address the sheet through them. The steps lean on each other: rows inserted for categories move
 * what lies below, column numbers continue from left to right, and sums are formulas over cells
 * written by other steps. The working rows are deleted near the end, and only then are columns
 * widened and pages fitted.
 */
#include "requirement_printouts/new_template_sheet.h"

#include <algorithm>

#include "common/figure_text.h"
#include "platform/paper/page_fit.h"
#include "requirement_printouts/form_cells.h"
#include "requirement_printouts/form_sheet_writer.h"
#include "requirement_printouts/new_template_paper.h"
#include "requirement_printouts/signatures.h"

namespace {

using sheet::HAlign;

class NewTemplateWriter : FormSheetWriter {
public:
    // The whole layout follows from four counts: all categories, dish columns, children's
    // categories and products. All four are passed as int, so two of them swapped would still
    // compile and shift the table.
    NewTemplateWriter(sheet::Workbook& book, const NewTemplateData& data,
                      const PrintFormOptions& options)
        : FormSheetWriter(book, options),
          data_(data),
          at_(NewTemplateLayout(static_cast<int>(data.categories.size()),
                                static_cast<int>(data.dishColumns.size()),
                                static_cast<int>(data.childCategories.size()),
                                static_cast<int>(data.products.size()))) {}

    // The order matters. Categories inserts rows above the products' table, DishColumns writes the
    // numbers that ChildrenBlock and StaffBlock continue, SumTotal names its cells by their rows
    // before RemoveWorkingRows moves them, and FitToPages reckons with those rows gone.
    NewTemplatePositions Fill() {
        Header();
        ShowPrintProgress(QStringLiteral("1%"));
        Categories();
        DishColumns();
        ChildrenBlock();
        StaffBlock();
        ProductRows();
        Quantities();
        CategoryTotals();
        SumTotal();
        RemoveWorkingRows();
        FitToPages();
        return at_;
    }

private:
    // The row offset of the products' table. Until RemoveWorkingRows, row d + 12 holds the groups,
    // d + 13 to d + 16 the dishes, d + 17 to d + 19 the types of eaters, d + 20 the column
    // numbers, d + 21 and d + 22 the outputs, d + 23 to d + 25 the working rows, and the products
    // begin at d + 26.
    int d() const { return at_.d; }

    // Where the requirement has no header, just the day's number and date are written, and the
    // template's cells for names and codes stay as they are. It runs before Categories because the
    // value in row 11 has to move down with its row when the category table grows past row 10.
    void Header() {
        // The template's captions of the category table and the header wrap between words.
        for (const auto& [row, column] : {std::pair{5, 3}, {5, 9}, {5, 17}, {7, 22}}) {
            paper::WrapHeadingWhole(Cell(row, column).MergeArea());
        }
        const RequirementHeader& inf = data_.header;
        if (inf.present) {
            Sized(2, 5).setValue(ShortName(inf.famdir, inf.imdir, inf.otchdir));
        }
        Sized(3, 17).setCellValue(CellOf(data_.day.number));
        Sized(3, 19).setValue(data_.day.date);
        Cell(4, 35).setValue(data_.day.date);
        if (inf.present) {
            Cell(5, 35).setCellValue(CellOf(inf.okpo));
            Sized(6, 26).setValue(OneLineName(inf.naim));
            Sized(7, 26).setCellValue(CellOf(inf.struktur));
            // These two are wrapped after their values are set, whereas the captions in the loop
            // above are already in the template.
            paper::WrapHeadingWhole(Cell(6, 26).MergeArea());
            paper::WrapHeadingWhole(Cell(7, 26).MergeArea());
            Sized(10, 29).setValue(ShortName(inf.famk, inf.imk, inf.otchk));
            Cell(11, 26).setCellValue(CellOf(inf.inn));
        }
    }

    void Categories() {
        int row = 7;
        for (std::size_t i = 0; i < data_.categories.size(); ++i, ++row) {
            ShowPrintProgress();
            // Rows 7 to 10 are used as the template has them, and further categories get inserted
            // rows. Six categories fill rows 7 to 12, so rows 11 and 12 are inserted here and row
            // 13 below for the total.
            if (row > 10) {
                ws_.Rows(row).Insert();
            }
            const EaterCategory& category = data_.categories[i];
            // Each figure spans two columns. Column 5 is not in the list: the code stands in it
            // alone, and column 6 stays a cell of its own.
            for (int column : {3, 7, 9, 11, 13, 15, 17, 19}) {
                Area(row, column, row, column + 1).Merge();
            }
            Sized(row, 3).setValue(category.shortName);
            Sized(row, 5).setCellValue(CellOf(category.code));
            SetFontSize(Cell(row, 6), options_.fontSize);
            Sized(row, 9).setValue(category.eaters);
            Sized(row, 13).setValue(data_.costs.planned[i]);
            Sized(row, 15).setValue(OnAll(data_.costs.planned[i], category.eaters));
            ShowPrintProgress(QStringLiteral("3%"));
            SetFontSize(Cell(row, 17), options_.fontSize);
            SetFontSize(Cell(row, 19), options_.fontSize);
            // A category without an actual cost keeps both of its actual cells empty, so it does
            // not read as a cost of zero.
            if (data_.costs.actual[i]) {
                Cell(row, 17).setValue(*data_.costs.actual[i]);
                Cell(row, 19).setValue(OnAll(*data_.costs.actual[i], category.eaters));
            }
        }
        // Here the row is the one under the last category. With three categories it is row 10,
        // which is already there; with four it is row 11 and has to be inserted.
        if (row > 10) {
            ws_.Rows(row).Insert();
        }
        for (int column : {3, 7, 9, 11, 13, 15, 17, 19}) {
            Area(row, column, row, column + 1).Merge();
        }
        Sized(row, 3).setValue(QStringLiteral("Всего"));
        // The eaters are merged over columns 9 and 10, so the range takes in both. Five categories
        // end in row 11 and give =сумм(R7C9:R11C10) in row 12.
        Sized(row, 9).setFormulaLocal(QStringLiteral("=сумм(R7C9:R%1C10)").arg(row - 1));
        // The costs per person over all eaters are the day's costs over them, not their sum.
        const int digits = options_.roundingDigits;
        // For example, 20 eaters at 100 and 10 at 130 cost 3300 together, which is 110 per person
        // over all 30 and not 230.
        const DayCost planned = DayCostOf(data_.categories, data_.costs.planned, digits);
        const DayCost actual = DayCostOf(data_.categories, data_.costs.actual, digits);
        for (const auto& [column, figure] : {std::pair{13, planned.perEater},
                                             {15, planned.total},
                                             {17, actual.perEater},
                                             {19, actual.total}}) {
            sheet::Range cell = Sized(row, column);
            if (figure) {
                cell.setValue(*figure);
            }
        }
        Area(7, 13, row, 20).setNumberFormat(MoneyFormat(kMoneyDecimals));
        DrawTableBorders(ws_, 5, 3, row, 20);
    }

    // A cost per person for all the category's eaters, as the day's total reckons it.
    double OnAll(double perEater, double eaters) const {
        return KopeckAmount(perEater * eaters, options_.roundingDigits);
    }

    // Called once the group's last column is known. The last group's heading keeps the orientation
    // its cells already have; the others are set horizontal.
    void GroupHeading(int first, int last, const QString& name, bool lastOne) {
        sheet::Range heading = Area(d() + 12, first, d() + 12, last);
        heading.Merge();
        SetFontSize(heading, options_.fontSize);
        if (!lastOne) {
            heading.setOrientation(0);
        }
        heading.setHorizontalAlignment(HAlign::Center);
        heading.setValue(name);
        paper::WrapHeadingWhole(heading);
    }

    // The merged area must span exactly the dish's columns: NewTemplateStripStarts later steps
    // along row d + 13 from the end of one merged area to the next to find where a strip of pages
    // may begin.
    void DishHeading(int first, int last, const QString& name, bool lastOne) {
        sheet::Range heading = Area(d() + 13, first, d() + 16, last);
        heading.Merge();
        heading.font().setBold(true);
        SetFontSize(heading, options_.fontSize);
        heading.setHorizontalAlignment(HAlign::Center);
        if (!lastOne) {
            heading.setOrientation(0);
        }
        heading.setValue(name);
        paper::WrapHeadingWhole(heading);
    }

    void DishColumns() {
        const std::vector<FormDishColumn>& columns = data_.dishColumns;
        ShowPrintProgress(QStringLiteral("10%"));
        if (columns.empty()) {
            return;
        }
        // A heading is written when the next one begins, since only then is its last column known.
        // Take columns 9 to 12 with dishes A, A, B of one group and C of another: at column 11 A
        // is merged over 9 to 10, at column 12 the first group over 9 to 11 and B over 11, and the
        // calls after the loop close C and its group. Columns of one group, and of one dish in it,
        // have to stand side by side, or their heading is written more than once.
        int groupStart = 9;
        int dishStart = 9;
        // Numbering goes on from the template's number in column 8: if that is 4, the first dish
        // column gets 5.
        double number = Cell(d() + 20, 8).value().number();
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int c = 9 + static_cast<int>(k);
            const FormDishColumn& column = columns[k];
            if (k > 0) {
                const FormDishColumn& previous = columns[k - 1];
                // The group is compared first and closes the dish too, so a card that ends one
                // group and begins the next gets a heading in each.
                if (column.groupId != previous.groupId) {
                    GroupHeading(groupStart, c - 1, previous.groupName, false);
                    DishHeading(dishStart, c - 1, previous.cardName, false);
                    groupStart = dishStart = c;
                } else if (column.cardId != previous.cardId) {
                    DishHeading(dishStart, c - 1, previous.cardName, false);
                    dishStart = c;
                }
            }
            sheet::Range type = Area(d() + 17, c, d() + 19, c);
            type.Merge();
            type.font().setBold(false);
            SetFontSize(type, options_.fontSize);
            type.setOrientation(90);
            // The text format is set before the value, so that a short name that looks like a
            // number stays text.
            type.setNumberFormat(QStringLiteral("@"));
            type.setHorizontalAlignment(HAlign::Center);
            type.setValue(column.typeShortName);
            Centred(d() + 20, c).setValue(++number);
            Centred(d() + 21, c).setFigure(column.output, 0);
            Centred(d() + 22, c)
                .setFigure(jet::RoundHalfEven(column.output * column.largestEaters, 2), 0);
            // This row and the two after it are working rows that do not print. They may go only
            // after the steps that count the first product from d + 26.
            Centred(d() + 23, c).setValue(column.cardId);
            Cell(d() + 24, c).setHorizontalAlignment(HAlign::Center);
            Cell(d() + 24, c).setCellValue(CellOf(column.firstEaters));
            Centred(d() + 25, c).setValue(column.typeId);
        }
        const int lastColumn = 8 + static_cast<int>(columns.size());
        GroupHeading(groupStart, lastColumn, columns.back().groupName, true);
        DishHeading(dishStart, lastColumn, columns.back().cardName, true);
        DrawTableBorders(ws_, d() + 12, 9, d() + 22, at_.S - 1);
        DrawTableBorders(ws_, d() + 20, 3, d() + 20, at_.S - 1);
    }

    sheet::Range Centred(int row, int column) const {
        sheet::Range cell = Sized(row, column);
        cell.setHorizontalAlignment(HAlign::Center);
        return cell;
    }

    // The number cell of a column continues its left neighbour's number.
    void Number(int column) {
        // The left neighbour's number is read back from the sheet, so callers must number columns
        // from left to right without a gap; the first of them relies on the number DishColumns
        // left in the column before it.
        sheet::Range cell = Centred(d() + 20, column);
        cell.font().setBold(true);
        cell.setValue(Cell(d() + 20, column - 1).value().number() + 1);
    }

    // A heading merged over rows d + 12 to d + 19 of one column.
    void TallHeading(int column, const QString& text, bool horizontal) {
        sheet::Range heading = Area(d() + 12, column, d() + 19, column);
        heading.Merge();
        heading.setHorizontalAlignment(HAlign::Center);
        SetFontSize(heading, options_.fontSize);
        if (horizontal) {
            heading.setOrientation(0);
        }
        heading.setValue(text);
        heading.font().setBold(true);
        paper::WrapHeadingWhole(heading);
        Number(column);
    }

    // A category name turned upwards over rows d + 17 to d + 19.
    void CategoryName(int column, const QString& name, bool bold) {
        sheet::Range cell = Area(d() + 17, column, d() + 19, column);
        cell.Merge();
        cell.setNumberFormat(QStringLiteral("@"));
        cell.setHorizontalAlignment(HAlign::Center);
        cell.setOrientation(90);
        cell.font().setBold(bold);
        SetFontSize(cell, options_.fontSize);
        cell.setValue(name);
        Number(column);
    }

    void ChildrenBlock() {
        const int S = at_.S;
        // The layout may hold more category columns than there are children's categories with
        // eaters; NameOfChildCategory gives such a column an empty name instead of reading past
        // the vector's end.
        const int blocks = at_.blockCategories();
        sheet::Range output = Sized(d() + 12, S);
        output.setHorizontalAlignment(HAlign::Center);
        output.setValue(QStringLiteral("Выход на день (дети)"));
        ShowPrintProgress(QStringLiteral("15%"));
        for (int i = 0; i < blocks; ++i) {
            CategoryName(S + i, NameOfChildCategory(i), false);
        }
        // The text was written to the top left cell, the one whose value a merged area shows, so
        // merging afterwards keeps it. The adjustment's title below is built the same way.
        sheet::Range outputTitle = Area(d() + 12, S, d() + 16, S + blocks - 1);
        outputTitle.Merge();
        paper::WrapHeadingWhole(outputTitle);
        TallHeading(at_.issueColumn(), QStringLiteral("Отпуск продуктов питания со склада (дети)"),
                    false);
        const int adjustment = at_.adjustmentColumn();
        sheet::Range title = Sized(d() + 12, adjustment);
        title.setHorizontalAlignment(HAlign::Center);
        title.setValue(QStringLiteral("Снятие (-) добавление (+)"));
        title.font().setBold(true);
        for (int i = 0; i < blocks; ++i) {
            CategoryName(adjustment + i, NameOfChildCategory(i), true);
        }
        CategoryName(at_.adjustmentTotalColumn(), QStringLiteral("Всего"), true);
        sheet::Range adjustmentTitle =
            Area(d() + 12, adjustment, d() + 16, at_.adjustmentTotalColumn());
        adjustmentTitle.Merge();
        paper::WrapHeadingWhole(adjustmentTitle);
        TallHeading(at_.actualIssueColumn(),
                    QStringLiteral("Фактически выдано продуктов питания на детей с учетом снятия "
                                   "и добавления"),
                    true);
        TallHeading(at_.priceColumn(), QStringLiteral("Цена"), true);
        TallHeading(at_.sumColumn(), QStringLiteral("Сумма"), true);
    }

    QString NameOfChildCategory(int index) const {
        return index < static_cast<int>(data_.childCategories.size())
                   ? data_.childCategories[static_cast<std::size_t>(index)].shortName
                   : QString();
    }

    void StaffHeading(int row1, int column1, int row2, int column2, const QString& text,
                      bool centred) {
        sheet::Range heading = Area(row1, column1, row2, column2);
        heading.Merge();
        SetFontSize(heading, options_.fontSize);
        heading.setValue(text);
        heading.font().setBold(true);
        if (centred) {
            heading.setHorizontalAlignment(HAlign::Center);
        }
        paper::WrapHeadingWhole(heading);
    }

    void StaffBlock() {
        const int T = at_.staffColumn();
        StaffHeading(d() + 12, T, d() + 12, T + 5, QStringLiteral("Меню сотрудников"), false);
        for (int row = d() + 13; row <= d() + 16; ++row) {
            Area(row, T, row, T + 5).Merge();
        }
        // One heading covers two columns, T and T + 1, yet each of them gets its own number.
        StaffHeading(d() + 17, T, d() + 19, T + 1,
                     QStringLiteral("выдано продуктов питания на сотрудников"), false);
        Number(T);
        Number(T + 1);
        StaffHeading(d() + 17, T + 2, d() + 17, T + 3, QStringLiteral("снятие (-) добавление (+)"),
                     true);
        StaffHeading(d() + 18, T + 2, d() + 19, T + 2, QStringLiteral("на 1-го чел."), true);
        Number(T + 2);
        StaffHeading(d() + 18, T + 3, d() + 19, T + 3, QStringLiteral("всего"), true);
        Number(T + 3);
        StaffHeading(d() + 17, T + 4, d() + 19, T + 4,
                     QStringLiteral("фактически выдано продуктов питания на сотрудников с "
                                    "учетом снятия и добавления"),
                     true);
        Number(T + 4);
        StaffHeading(d() + 17, T + 5, d() + 19, T + 5, QStringLiteral("сумма"), true);
        Number(T + 5);
        DrawTableBorders(ws_, d() + 12, at_.S, d() + 20, at_.L);
        DrawTableBorders(ws_, d() + 20, at_.S, d() + 20, at_.L);
    }

    void ProductRows() {
        // Ten characters at least; a heading's longest word has widened its column already.
        for (int column = at_.actualIssueColumn(); column <= at_.sumColumn(); ++column) {
            sheet::Range width = ws_.Columns(column);
            width.setColumnWidth(std::max(width.columnWidth(), 10.0));
        }
        const int P = at_.priceColumn();
        const int I = at_.issueColumn();
        const int sum = at_.sumColumn();
        for (std::size_t k = 0; k < data_.products.size(); ++k) {
            const PrintedProduct& product = data_.products[k];
            const int r = at_.productRow(static_cast<int>(k));
            // The product's id stands in column 1 only while the sheet is filled;
            // RemoveWorkingRows clears it.
            Pair(r, 1).setValue(product.id);
            sheet::Range name = Area(r, 4, r + 1, 7);
            name.Merge();
            SetFontSize(name, options_.fontSize);
            name.setValue(product.name);
            name.setHorizontalAlignment(HAlign::Left);
            paper::WrapHeadingWhole(name);
            sheet::Range unit = Pair(r, 8);
            unit.setHorizontalAlignment(HAlign::Center);
            unit.setValue(product.unit);
            sheet::Range number = Pair(r, 3);
            number.setHorizontalAlignment(HAlign::Center);
            number.setValue(static_cast<int>(k) + 1);
            // Prices and sums are money: kopecks.
            const QString format = MoneyFormat(kMoneyDecimals);
            // Without a price the cell's value is not touched, but format, size and merging are
            // still applied, so the row looks like the others.
            if (data_.prices[k]) {
                Cell(r, P).setValue(*data_.prices[k]);
            }
            Cell(r, P).setNumberFormat(format);
            SetFontSize(Cell(r, P), options_.fontSize);
            SetFontSize(Cell(r, sum), options_.fontSize);
            // With the price merged over both rows its value belongs to row r, which is why the
            // formula for row r + 1 below also takes the price from row r.
            Area(r, P, r + 1, P).Merge();
            // A product's sum is in kopecks as it prints, so that their total adds up.
            if (!options_.perPortion()) {
                Area(r, sum, r + 1, sum).Merge();
                Cell(r, sum).setNumberFormat(format);
                // Price times the issued quantity. With r = 40, P = 25 and I = 20 the formula is
                // =ОКРУГЛ(R40C25*R40C20;2), and 43.27 by 2.35, which is 101.6845, gives 101.68.
                Cell(r, sum).setFormulaLocal(
                    QStringLiteral("=ОКРУГЛ(R%1C%2*R%1C%3;2)").arg(r).arg(P).arg(I));
                continue;
            }
            Cell(r + 1, sum).setNumberFormat(format);
            SetFontSize(Cell(r + 1, sum), options_.fontSize);
            // The lower row holds the quantities for all portions, so this is the product's real
            // sum, the one SumTotal adds up.
            Cell(r + 1, sum)
                .setFormulaLocal(
                    QStringLiteral("=ОКРУГЛ(R%1C%2*R%3C%4;2)").arg(r).arg(P).arg(r + 1).arg(I));
            Cell(r, sum).setNumberFormat(format);
            // The per-portion quantity is in the base unit, the price in the product's own.
            if (product.unitFactor && *product.unitFactor != 0) {
                Cell(r, sum).setFormulaLocal(
                    QStringLiteral("=(R%1C%2*R%1C%3)/").arg(r).arg(P).arg(I) +
                    LocalNumber(*product.unitFactor));
            }
        }
    }

    // Rows r and r + 1 of one column merged, with the ordinary font size.
    sheet::Range Pair(int r, int column) const {
        sheet::Range pair = Area(r, column, r + 1, column);
        pair.Merge();
        SetFontSize(pair, options_.fontSize);
        return pair;
    }

    void Quantities() {
        const int E = at_.lastProductRow();
        const bool totals = !options_.perPortion();
        // In the totals layout a product has one figure per dish, so its two rows become one cell
        // before the figures are written; in the per-portion layout they stay apart.
        if (totals) {
            for (int column = 9; column < at_.S; ++column) {
                for (int k = 0; k < at_.productCount; ++k) {
                    Area(at_.productRow(k), column, at_.productRow(k) + 1, column).Merge();
                }
            }
        }
        // Without products there are no rows from d + 26 on to frame.
        if (at_.productCount > 0) {
            DrawTableBorders(ws_, d() + 26, 3, E, 9);
            DrawTableBorders(ws_, d() + 26, 9, E, at_.S - 1);
        }
        DrawTableBorders(ws_, d() + 21, at_.S, d() + 22, at_.L);
        if (at_.productCount > 0) {
            DrawTableBorders(ws_, d() + 26, at_.S, E, at_.L);
        }
        ShowPrintProgress(QStringLiteral("80%"));
        for (std::size_t i = 0; i < data_.dishColumns.size(); ++i) {
            const int c = 9 + static_cast<int>(i);
            for (std::size_t k = 0; k < data_.products.size(); ++k) {
                const auto found = data_.quantities[i].find(data_.products[k].id);
                // The dish does not use this product: the cell stays empty instead of showing a
                // zero.
                if (found == data_.quantities[i].end()) {
                    continue;
                }
                const int r = at_.productRow(static_cast<int>(k));
                sheet::Range first = Sized(r, c);
                if (totals) {
                    first.setFigure(found->second.allPortions, 0);
                    first.font().setBold(true);
                    SetFontSize(first, options_.quantityFontSize);
                } else {
                    first.setFigure(found->second.perPortion, 0);
                    sheet::Range second = Cell(r + 1, c);
                    second.setFigure(found->second.allPortions, 0);
                    second.setHorizontalAlignment(HAlign::Right);
                    second.font().setBold(true);
                    SetFontSize(second, options_.quantityFontSize);
                }
                first.setHorizontalAlignment(HAlign::Right);
            }
        }
    }

    // A total cell of the children's block: merged over the product's rows in the totals
    // layout; in the per-portion layout odd sheet rows take the totals' size.
    void TotalCell(int r, int column, const std::vector<sheet::CellRef>& terms) {
        if (!options_.perPortion()) {
            Area(r, column, r + 1, column).Merge();
            SetFontSize(Cell(r, column), options_.totalFontSize);
        } else {
            SetFontSize(Cell(r, column), r % 2 == 1 ? options_.totalFontSize : options_.fontSize);
        }
        Cell(r, column).setSumOf(terms);
        Cell(r, column).setFigureFormat(kKilogramDecimals);
        Cell(r, column).setHorizontalAlignment(HAlign::Right);
    }

    void CategoryTotals() {
        const int E = at_.lastProductRow();
        // In the per-portion layout each of a product's two rows gets its own total, per portion
        // above and for all portions below. In the totals layout the two are merged, so only every
        // second row is visited.
        const int step = options_.perPortion() ? 1 : 2;
        std::vector<int> outputColumns;
        for (std::size_t i = 0; i < data_.childCategories.size(); ++i) {
            const int T = at_.S + static_cast<int>(i);
            outputColumns.push_back(T);
            std::vector<int> dishColumns;
            for (std::size_t c = 0; c < data_.dishColumns.size(); ++c) {
                // A category's output adds up the dish columns of its own type: with types 1, 2, 1
                // in columns 9 to 11, category 1 sums columns 9 and 11.
                if (data_.dishColumns[c].typeId == data_.childCategories[i].id) {
                    dishColumns.push_back(9 + static_cast<int>(c));
                }
            }
            for (int r = d() + 26; r <= E; r += step) {
                TotalCell(r, T, RowSumTerms(r, dishColumns));
            }
        }
        ShowPrintProgress(QStringLiteral("95%"));
        for (int r = d() + 26; r <= E; r += step) {
            // The issue adds up the categories' outputs and not the dishes again, so a dish column
            // whose type is not among the children's categories does not enter it.
            TotalCell(r, at_.issueColumn(), RowSumTerms(r, outputColumns));
        }
        // This also merges the columns that get no figures here, such as the adjustments and the
        // staff's, so that each product is one row across the whole table.
        if (!options_.perPortion()) {
            for (int column = at_.S; column <= at_.L; ++column) {
                for (int k = 0; k < at_.productCount; ++k) {
                    Area(at_.productRow(k), column, at_.productRow(k) + 1, column).Merge();
                }
            }
        }
    }

    // "Итого" under the products, the day's sum under the "Сумма" column: the sum of the
    // products' sums for all portions printed above it.
    void SumTotal() {
        // There would be nothing to put between the formula's brackets.
        if (at_.productCount == 0) {
            return;
        }
        const int row = at_.lastProductRow() + 1;
        const int column = at_.sumColumn();
        QString cells;
        for (int k = 0; k < at_.productCount; ++k) {
            // The cells are listed one by one because in the per-portion layout a range would also
            // add the sums per portion. Products in rows 40 and 42 with the sum in column 25 give
            // =СУММ(R40C25;R42C25), or rows 41 and 43 in the per-portion layout.
            const int r = at_.productRow(k) + (options_.perPortion() ? 1 : 0);
            cells += QStringLiteral("R%1C%2;").arg(r).arg(column);
        }
        cells.chop(1);
        sheet::Range label = Sized(row, at_.priceColumn());
        label.setValue(QStringLiteral("Итого"));
        label.setHorizontalAlignment(HAlign::Right);
        label.font().setBold(true);
        sheet::Range total = Sized(row, column);
        total.setFormulaLocal(QStringLiteral("=СУММ(") + cells + QLatin1Char(')'));
        total.setNumberFormat(MoneyFormat(kMoneyDecimals));
        total.font().setBold(true);
        DrawTableBorders(ws_, row, column, row, column);
    }

    // Everything below moves up three rows: the first product to d + 23, the total from
    // lastProductRow() + 1 to lastProductRow() - 2. The formulas were written with the old row
    // numbers and rely on the deletion to carry their references along. Clearing column 1 down to
    // lastProductRow() covers all the ids at their new places.
    void RemoveWorkingRows() {
        ws_.Rows(d() + 23, d() + 25).Delete();
        Area(d() + 23, 1, at_.lastProductRow(), 1).ClearContents();
    }

    // Every figure of the table shows whole, and the sheet prints across as few pages as keep
    // it and the sizes the user chose readable, the table's heading on each page.
    void FitToPages() {
        // The products' numbers print in the general size too: at the largest, two digits need
        // more than the template's column.
        paper::WidenColumnsToFigures(Area(d() + 20, 3, at_.lastProductRow() - 2, 3));
        // The last row here is the total's, as it stands after the deletion. Widening comes before
        // the pages are fitted, since it changes the width that has to fit.
        paper::WidenColumnsToFigures(Area(d() + 20, 9, at_.lastProductRow() - 2, at_.L));
        sheet::PageSetup page = ws_.pageSetup();
        // The heading repeats from the groups down to the column numbers. LayNewTemplateOnPaper
        // also reads the top of this area to tell where the head ends.
        page.repeatRows = sheet::CellRect{d() + 12, 1, d() + 20, sheet::kMaxColumns};
        ws_.setPageSetup(page);
        paper::FitPagesAcrossReadably(ws_, at_.L, NewTemplateChosenPoints(options_));
    }

    // Not owned: the data has to outlive the writer.
    const NewTemplateData& data_;
    // Set once and not adjusted when the working rows go, so after RemoveWorkingRows its product
    // rows are three too high in number.
    NewTemplatePositions at_;
};

}  // namespace

// The positions answered still count the three deleted rows. LayNewTemplateOnPaper takes them off
// itself, so a caller passes the positions on unchanged.
NewTemplatePositions FillNewTemplate(sheet::Workbook& book, const NewTemplateData& data,
                                     const PrintFormOptions& options) {
    return NewTemplateWriter(book, data, options).Fill();
}
