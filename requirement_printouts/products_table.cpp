/*
 * Fills the active sheet of a menu requirement with a table of dishes down the side and products
 * across the top, then adds totals, signatures and page layout. ProductsPrintout supplies two
 * callbacks: the first fills the sheet and stores the row positions the second needs for paper
 * layout. In between, TableWriter loads its data and fixes the table's geometry in its
 * constructor, and its Write method runs the drawing steps in order. Those steps address cells by
 * absolute row and column, so the helper column and row are deleted after the table is drawn.
 */
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/sheet_helpers.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_data.h"
#include "requirement_printouts/products_layout.h"
#include "requirement_printouts/signatures.h"

namespace {

// The three rows above, 15 to 17, hold the headings that WriteHeadings and WriteProductPairs fill.
constexpr int kFirstDishRow = 18;
// Each product takes two columns from here: 9 and 10, then 11 and 12. TotalCell tells the halves
// of a pair apart by parity, so this number must stay odd.
constexpr int kFirstProductColumn = 9;
// The dishes' names: the first of the columns (then the portions, the outputs and the
// products') that the template draws for text of the default general size.
constexpr int kDishNameColumn = 6;
// The types' ids, whose column goes before printing.
constexpr int kKeyColumn = 2;
// The share of a page turned beyond which the dish rows' names stand their captions upright.
constexpr double kNamesShareOfAPage = 0.6;
// The portions, then the outputs.
constexpr int kPortionsColumn = 7;

// Draws one table per object. The run and the settings are held by reference and must outlive it;
// the sheet is whichever one is active at construction.
class TableWriter {
public:
    // With 3 dish rows, 2 categories and 2 products, the code row is 21, the category rows are 22
    // and 23, the overall total is row 24, the product ids are in row 25 and the last product
    // column is 12. With no products the last column is 8, so loops that start at column 9 do not
    // run.
    TableWriter(RequirementPrintRun& run, const LayoutSettings& settings, bool printBrut)
        : run_(run),
          settings_(settings),
          ws_(run.workbook.ActiveSheet()),
          byCategory_(run.menuTypeStatus == 1),
          rows_(
              DishRows(run.database, run.target.dayMenuId, run.target.requirementId, byCategory_,
                       settings.dishSubgroups ? DishOrder::DishThenType : DishOrder::TypeThenDish)),
          categories_(CountedCategories(run.database, run.target.dayMenuId)),
          products_(RequirementProducts(run.database, run.target.requirementId, false)),
          quantities_(run.database, run.target.requirementId, byCategory_, printBrut),
          codeRow_(kFirstDishRow + static_cast<int>(rows_.size())),
          totalRow_(codeRow_ + static_cast<int>(categories_.size()) + 1),
          productIdRow_(totalRow_ + 1),
          lastProductColumn_(kFirstProductColumn - 1 + 2 * static_cast<int>(products_.size())) {}

    // Draws the parts in a fixed order: headings measure dish rows already written, and totals
    // refer to quantity and category rows. Call it once, because it ends by deleting a column and
    // a row that the stored positions count on.
    ProductsTableRows Write() {
        MainWindowPort& port = CurrentMainWindowPort();
        port.SetStatusText(RequirementPrintStage(QStringLiteral("10%")));
        paper::NarrowForSmallerText(
            ws_.Columns(kDishNameColumn, std::max(lastProductColumn_, kFirstProductColumn - 1)),
            FontSizePoints(settings_.general), kDefaultGeneralPoints);
        WriteDishRows();
        WriteHeadings();
        port.SetStatusText(RequirementPrintStage(QStringLiteral("15%")));
        WriteCategoryRows();
        WriteProductPairs();
        port.SetStatusText(RequirementPrintStage(QStringLiteral("80%")));
        WriteQuantities();
        WriteCategoryTotals();
        port.SetStatusText(RequirementPrintStage(QStringLiteral("95%")));
        WriteOverallTotals();
        // Portions, outputs, quantities and totals show whole in their columns.
        paper::WidenToContent(ws_.Range(kFirstDishRow, 7, totalRow_, lastProductColumn_));
        // The key cells go: dish ids, type ids and product ids.
        for (int r = kFirstDishRow; r < codeRow_; ++r) {
            ws_.Cells(r, 1).setValue(QString());
        }
        // Everything to the right moves one column left from here, so the first product pair
        // becomes columns 8 and 9. Steps that use the class's column numbers have to come before
        // this.
        ws_.Columns(2).Delete();
        // This row lies below the total, so deleting it leaves the code, category and total rows
        // where they were.
        ws_.Rows(productIdRow_).Delete();
        // The same number as the row just deleted, which puts the signatures directly under the
        // overall total: row 25 when the code row is 21 and there are 2 categories.
        const int signatureTop = codeRow_ + static_cast<int>(categories_.size()) + 2;
        PutSignatures(run_.database, run_.workbook, signatureTop);
        return {codeRow_, signatureTop,
                ChosenTablePoints(FontSizePoints(settings_.general),
                                  FontSizePoints(settings_.allPortions),
                                  FontSizePoints(settings_.totals))};
    }

private:
    void Sized(sheet::Range cell, const QString& size) const { cell.font().setSize(size); }
    void Sized(int row, int column) const { Sized(ws_.Cells(row, column), settings_.general); }

    // SetExcelBorders is given the workbook but no range, so the cells to frame are passed to it
    // through the selection.
    void Border(int top, int left, int bottom, int right) const {
        ws_.Range(top, left, bottom, right).Select();
        SetExcelBorders(run_.workbook, false);
    }

    // The key that decides which neighbouring rows share a merged cell in column 5. It has to
    // agree with the order chosen for the rows in the constructor, where the same setting puts the
    // dish or the type first.
    std::int32_t SubgroupOf(const PrintDishRow& row) const {
        return settings_.dishSubgroups ? row.dishId : row.typeId;
    }

    // Writes one sheet row per dish row, then merges the runs that share a group or subgroup. A
    // run is found by comparing neighbours, so rows with equal keys must already stand together.
    void WriteDishRows() {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const PrintDishRow& row = rows_[k];
            const int r = kFirstDishRow + static_cast<int>(k);
            sheet::Range name = ws_.Cells(r, 6);
            Sized(name, settings_.general);
            // A long name at a large size wraps rather than being cut at its column's edge.
            name.setWrapText(true);
            if (settings_.dishSubgroups) {
                // The text format is set before the value, so that a short name made of digits or
                // shaped like a date is not turned into a number.
                name.setNumberFormat(QStringLiteral("@"));
                name.setValue(row.typeShortName);
            } else {
                name.font().setBold(true);
                name.setValue(row.dishName);
            }
            Sized(r, 1);
            ws_.Cells(r, 1).setValue(row.dishId);
            Put(r, 8, row.output);
            Put(r, 7, row.portions);
            Sized(r, 2);
            ws_.Cells(r, 2).setValue(row.typeId);
        }
        // Groups merge columns 3 and 4, their subgroups column 5; a group or subgroup ends
        // where its key changes.
        std::size_t groupStart = 0;
        std::size_t subgroupStart = 0;
        // Goes one step past the last row so that the final run is closed too. For group ids 1, 1,
        // 2 the group merges come at k = 2 (rows 18 to 19) and k = 3 (row 20). With no rows the
        // loop does not start.
        for (std::size_t k = 1; k <= rows_.size(); ++k) {
            const bool end = k == rows_.size();
            // At the end there is no row k to read; testing for the end first keeps both this
            // comparison and the subgroup one below from indexing past the vector.
            const bool groupChange = end || rows_[k].groupId != rows_[groupStart].groupId;
            // A new group also closes the subgroup, so the same dish or type in two successive
            // groups gets two cells and no merge crosses a group's edge.
            if (groupChange || SubgroupOf(rows_[k]) != SubgroupOf(rows_[subgroupStart])) {
                CloseSubgroup(subgroupStart, k - 1);
                subgroupStart = k;
            }
            if (groupChange) {
                CloseGroup(groupStart, k - 1);
                groupStart = k;
            }
        }
    }

    // A null value leaves the cell blank, though still sized and centred, so missing data does not
    // appear as a zero.
    void Put(int r, int c, const jet::Value& value) const {
        sheet::Range cell = ws_.Cells(r, c);
        Sized(cell, settings_.general);
        cell.setHorizontalAlignment(sheet::HAlign::Center);
        if (!value.isNull()) {
            cell.setFigure(value.toDouble(), 0);
        }
    }

    // Takes inclusive indexes into the dish rows. A merged block shows the value of its top left
    // cell, so the name and id are written to the top row, taken from the run's first dish row.
    void CloseGroup(std::size_t first, std::size_t last) const {
        const int top = kFirstDishRow + static_cast<int>(first);
        const int bottom = kFirstDishRow + static_cast<int>(last);
        sheet::Range name = ws_.Range(top, 4, bottom, 4);
        name.Merge();
        Sized(name, settings_.general);
        name.setOrientation(90);
        name.setHorizontalAlignment(sheet::HAlign::Center);
        ws_.Cells(top, 4).setValue(rows_[first].groupName);
        ws_.Range(top, 3, bottom, 3).Merge();
        ws_.Cells(top, 3).setValue(rows_[first].groupId);
    }

    // Column 5 shows whichever of dish and type column 6 does not: with dish subgroups the dish is
    // here and the types are listed beside it, otherwise the reverse.
    void CloseSubgroup(std::size_t first, std::size_t last) const {
        const int top = kFirstDishRow + static_cast<int>(first);
        sheet::Range name = ws_.Range(top, 5, kFirstDishRow + static_cast<int>(last), 5);
        name.Merge();
        name.setOrientation(90);
        name.setHorizontalAlignment(sheet::HAlign::Center);
        Sized(name, settings_.general);
        if (settings_.dishSubgroups) {
            name.font().setBold(true);
            ws_.Cells(top, 5).setValue(rows_[first].dishName);
        } else {
            name.setNumberFormat(QStringLiteral("@"));
            ws_.Cells(top, 5).setValue(rows_[first].typeShortName);
        }
    }

    void Caption(int row, int column, const QString& text) const {
        sheet::Range cell = ws_.Cells(row, column);
        Sized(cell, settings_.general);
        cell.font().setBold(true);
        cell.setHorizontalAlignment(sheet::HAlign::Center);
        cell.setValue(text);
    }

    // Fills the headings on the left and the labels of the code and total rows. The captions of
    // columns 5 and 6 swap with the subgroup setting, matching what WriteDishRows put beneath
    // them.
    void WriteHeadings() {
        const char* type = "Тип довольствующегося";
        const char* dish = kDishNamesHeading;
        Caption(17, 5, settings_.dishSubgroups ? dish : type);
        Caption(17, 6, settings_.dishSubgroups ? type : dish);
        Caption(17, 4, "Прием пищи");
        Caption(17, 7, "Количество порций");
        Caption(17, 8, "Выход - вес");
        // Each heading wraps between its words, its column as wide as its longest word.
        for (int c = 4; c <= 8; ++c) {
            paper::WrapHeadingWhole(ws_.Cells(17, c));
        }
        // The widths are judged after the captions have been wrapped above, since wrapping sets
        // them. Upright captions occupy rows 15 to 17 in columns 4, 5, 7 and 8, which leaves
        // column 6 as the place for the product headings; otherwise these span columns 4 to 8.
        if (NamesTakeMostOfAPage() && StandCaptionsUpright()) {
            // The products' heading rows are named over the dishes' names alone.
            Caption(15, kDishNameColumn, "Наименование продуктов");
            Caption(16, kDishNameColumn, "Ед. изм.");
            ws_.Range(15, kDishNameColumn, 16, kDishNameColumn).setWrapText(true);
        } else {
            ws_.Range(15, 4, 15, 8).Merge();
            Caption(15, 4, "Наименование продуктов");
            ws_.Range(16, 4, 16, 8).Merge();
            Caption(16, 4, "Ед. изм.");
        }
        Border(15, 3, codeRow_ - 1, 6);
        Border(15, 7, codeRow_ - 1, 8);
        ws_.Range(codeRow_, 4, codeRow_, 8).Merge();
        Sized(codeRow_, 4);
        ws_.Cells(codeRow_, 4).setHorizontalAlignment(sheet::HAlign::Center);
        ws_.Cells(codeRow_, 4).setValue("Шифр продукта");
        // Written to the first row under the code row, which WriteCategoryRows later makes the top
        // of a block merged down to the overall total.
        sheet::Range total = ws_.Cells(codeRow_ + 1, 4);
        Sized(total, settings_.general);
        total.setHorizontalAlignment(sheet::HAlign::Center);
        total.setOrientation(90);
        total.setValue("Итого");
    }

    // Whether the dish rows' names (the columns that stay, to the outputs) take more of a page
    // turned than kNamesShareOfAPage at the scale a sheet may shrink to: at a large size their
    // captions' long words set their widths, and each strip would hold little beside them.
    bool NamesTakeMostOfAPage() const {
        double names = 0.0;
        for (int c = 1; c <= 8; ++c) {
            // The key column counts as nothing because it will be deleted before printing.
            names += c == kKeyColumn ? 0.0 : sheet::ColumnPixels(ws_.Columns(c).columnWidth());
        }
        // A sheet printed smaller fits more of its own pixels on the page, hence the division. For
        // instance, a page 1000 pixels across at a scale of 0.5 has room for 2000, and names wider
        // than 1200 would then be too wide.
        const double room = paper::PagePixelsAcross(ws_.pageSetup(), true) / paper::kReadableScale;
        return names > kNamesShareOfAPage * room;
    }

    // The captions of the columns whose rows hold upright names or figures (the meal, the
    // type or dish turned upright, the portions, the outputs) stand upright over the heading's
    // three rows, each on as many lines as it has words; the columns as narrow as those lines
    // and their rows' texts let them. False, the captions as they were, without a font to
    // measure.
    bool StandCaptionsUpright() const {
        struct Upright {
            int column;
            double pixels;
        };
        // The needs of the four columns are gathered before anything is changed, so a failed
        // measurement returns false with the sheet untouched and the caller can still use the
        // level headings.
        std::vector<Upright> columns;
        for (int c : {4, 5, kPortionsColumn, kPortionsColumn + 1}) {
            const sheet::Range caption = ws_.Cells(17, c);
            const sheet::CellStyle style = caption.style();
            const std::optional<double> word = sheet::LongestWordPixels(caption.text(), style);
            // The text is wrapped at the width of its longest word, and the number of lines this
            // gives becomes the thickness of the caption once it is turned.
            const std::optional<int> lines =
                word ? sheet::WrappedLineCount(caption.text(), style, sheet::CellPixelsFor(*word))
                     : std::nullopt;
            const std::optional<double> across =
                lines ? sheet::UprightLinesPixels(style, *lines) : std::nullopt;
            // The rows' texts: the portions and outputs across, the names upright, a line high.
            const std::optional<double> rows =
                c >= kPortionsColumn ? FiguresPixels(c)
                                     : sheet::UprightLinesPixels(
                                           ws_.Cells(kFirstDishRow, c).style(), 1);
            if (!across || !rows) {
                return false;
            }
            // The column must hold the thicker of the turned caption and the content of its rows;
            // CellPixelsFor turns that text size into a cell size.
            columns.push_back({c, sheet::CellPixelsFor(std::max(*across, *rows))});
        }
        for (const Upright& upright : columns) {
            const int c = upright.column;
            const QString text = ws_.Cells(17, c).text();
            // The text has been read beforehand, as it is emptied here and written again in row
            // 15, the top of the merged block.
            ws_.Cells(17, c).ClearContents();
            sheet::Range caption = ws_.Range(15, c, 17, c);
            caption.Merge();
            Caption(15, c, text);
            caption.setOrientation(90);
            caption.setWrapText(true);
            caption.setVerticalAlignment(sheet::VAlign::Center);
            sheet::Range column = ws_.Columns(c);
            column.setColumnWidth(paper::StepColumnWidth(
                column.columnWidth(), false, [&upright](double characters) {
                    // A width passes if it would still hold the needed pixels when a quarter of a
                    // character narrower, which leaves a little slack.
                    return sheet::ColumnPixels(characters - 0.25) >= upright.pixels;
                }));
        }
        return true;
    }

    // Pixels of text the widest figure of column `c`'s dish rows takes.
    std::optional<double> FiguresPixels(int c) const {
        const std::optional<std::vector<double>> widths =
            paper::ContentWidths(ws_.Range(kFirstDishRow, c, codeRow_ - 1, c));
        if (!widths) {
            return std::nullopt;
        }
        // Reduced from the column's width to the room for text, because StandCaptionsUpright
        // compares it with other text sizes and then passes the larger through CellPixelsFor.
        return sheet::TextRoom(sheet::ColumnPixels(widths->front()));
    }

    // Gives each category a row below the code row, in the order of categories_. Both totals
    // methods work out the same row from the same index, so the three must change together.
    void WriteCategoryRows() {
        for (std::size_t j = 0; j < categories_.size(); ++j) {
            const int r = codeRow_ + 1 + static_cast<int>(j);
            ws_.Range(r, 5, r, 8).Merge();
            sheet::Range name = ws_.Cells(r, 5);
            name.setHorizontalAlignment(sheet::HAlign::Right);
            Sized(name, settings_.general);
            name.setNumberFormat(QStringLiteral("@"));
            name.setValue(categories_[j].shortName);
        }
        // One row more than the categories, so that the upright label written in WriteHeadings
        // also covers the overall total.
        ws_.Range(codeRow_ + 1, 4, totalRow_, 4).Merge();
        ws_.Range(totalRow_, 5, totalRow_, 8).Merge();
        Sized(totalRow_, 5);
        ws_.Cells(totalRow_, 5).setHorizontalAlignment(sheet::HAlign::Right);
        ws_.Cells(totalRow_, 5).setValue("Всего");
        Border(codeRow_, 3, totalRow_, 8);
    }

    // Writes the name, unit, code and id of each product over its two columns. The third product,
    // k = 2, starts at column 13.
    void WriteProductPairs() {
        for (std::size_t k = 0; k < products_.size(); ++k) {
            const PrintProduct& product = products_[k];
            const int c = kFirstProductColumn + 2 * static_cast<int>(k);
            ws_.Range(productIdRow_, c, productIdRow_, c + 1).Merge();
            Sized(productIdRow_, c);
            ws_.Cells(productIdRow_, c).setValue(product.id);
            ws_.Range(15, c, 15, c + 1).Merge();
            Sized(15, c);
            ws_.Cells(15, c).setValue(product.name);
            ws_.Cells(15, c).setHorizontalAlignment(sheet::HAlign::Center);
            // A long name takes the lines it needs over its pair of columns.
            paper::WrapHeadingWhole(ws_.Range(15, c, 15, c + 1));
            ws_.Range(16, c, 17, c + 1).Merge();
            ws_.Cells(16, c).setHorizontalAlignment(sheet::HAlign::Center);
            Sized(16, c);
            ws_.Cells(16, c).setCellValue(sheet::CellValue::Text(product.unit));
            ws_.Range(codeRow_, c, codeRow_, c + 1).Merge();
            Sized(ws_.Cells(codeRow_, c), settings_.totals);
            ws_.Cells(codeRow_, c).setHorizontalAlignment(sheet::HAlign::Center);
            // The leading apostrophe marks the cell as text for Excel, so a code such as 007 keeps
            // its zeros.
            ws_.Cells(codeRow_, c).setValue(QLatin1Char('\'') + product.code);
        }
        // With one quantity per product the two columns act as one cell in the dish rows as well;
        // WriteQuantities then writes to the left column of the pair.
        if (!settings_.portionQuantity) {
            for (int c = kFirstProductColumn; c < lastProductColumn_; c += 2) {
                for (int r = kFirstDishRow; r < codeRow_; ++r) {
                    ws_.Range(r, c, r, c + 1).Merge();
                }
            }
        }
        // Without products the frames below would run from column 9 back to column 8.
        if (products_.empty()) {
            return;
        }
        Border(15, 4, 17, lastProductColumn_);
        Border(kFirstDishRow, kFirstProductColumn, codeRow_ - 1, lastProductColumn_);
        Border(codeRow_, kFirstProductColumn, codeRow_, lastProductColumn_);
        Border(codeRow_ + 1, kFirstProductColumn, totalRow_, lastProductColumn_);
    }

    // Looks up each dish row and product. With portion quantities on, the left column holds the
    // amount per portion and the right one the bold amount for all portions; otherwise the latter
    // stands alone in the merged pair.
    void WriteQuantities() {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const int r = kFirstDishRow + static_cast<int>(k);
            for (std::size_t p = 0; p < products_.size(); ++p) {
                const std::optional<PrintQuantity> quantity =
                    quantities_.Find(rows_[k], products_[p].id);
                // A product the dish does not use leaves its cell blank.
                if (!quantity) {
                    continue;
                }
                const int c = kFirstProductColumn + 2 * static_cast<int>(p);
                sheet::Range first = ws_.Cells(r, c);
                Sized(first, settings_.general);
                if (settings_.portionQuantity) {
                    first.setFigure(quantity->perPortion, 0);
                    sheet::Range all = ws_.Cells(r, c + 1);
                    all.setFigure(quantity->allPortions, 0);
                    all.setHorizontalAlignment(sheet::HAlign::Right);
                    all.font().setBold(true);
                    Sized(all, settings_.allPortions);
                } else {
                    first.setFigure(quantity->allPortions, 0);
                    first.font().setBold(true);
                    Sized(first, settings_.allPortions);
                }
                first.setHorizontalAlignment(sheet::HAlign::Right);
            }
        }
    }

    // A total cell: merged over its pair with one quantity per product, else by its side.
    void TotalCell(int r, int c) const {
        if (!settings_.portionQuantity) {
            ws_.Range(r, c, r, c + 1).Merge();
            Sized(ws_.Cells(r, c), settings_.totals);
        } else {
            // Pairs start at an odd column, so an even one is the right half, which holds the
            // amounts for all portions and takes the totals' size.
            Sized(ws_.Cells(r, c), c % 2 == 0 ? settings_.totals : settings_.general);
        }
    }

    // The distance between total cells: both halves of a pair get a total when they are separate,
    // and one total serves a merged pair.
    int Step() const { return settings_.portionQuantity ? 1 : 2; }

    // Puts a sum for each category under the product columns. A dish row whose type is not among
    // the categories enters none of these sums, and so is absent from the overall total too.
    void WriteCategoryTotals() {
        for (std::size_t j = 0; j < categories_.size(); ++j) {
            const int r = codeRow_ + 1 + static_cast<int>(j);
            // The sum of the category's dish rows in each product's column.
            std::vector<sheet::CellRef> terms;
            // The rows to add are the same for every column, so they are collected once and just
            // the column is replaced below. A category matching the first and third dish rows adds
            // rows 18 and 20.
            for (std::size_t k = 0; k < rows_.size(); ++k) {
                if (rows_[k].typeId == categories_[j].id) {
                    terms.push_back({kFirstDishRow + static_cast<int>(k), 0});
                }
            }
            for (int c = kFirstProductColumn; c <= lastProductColumn_; c += Step()) {
                for (sheet::CellRef& term : terms) {
                    term.column = c;
                }
                TotalCell(r, c);
                sheet::Range cell = ws_.Cells(r, c);
                cell.setSumOf(terms);
                cell.setFigureFormat(kKilogramDecimals);
                cell.setHorizontalAlignment(sheet::HAlign::Right);
            }
        }
    }

    // Adds up the category rows rather than the dish rows, so it has to use the same rows as
    // WriteCategoryTotals.
    void WriteOverallTotals() {
        for (int c = kFirstProductColumn; c <= lastProductColumn_; c += Step()) {
            TotalCell(totalRow_, c);
            QStringList terms;
            for (std::size_t j = 0; j < categories_.size(); ++j) {
                terms.append(
                    QStringLiteral("R%1C%2").arg(codeRow_ + 1 + static_cast<int>(j)).arg(c));
            }
            // The function name is the Russian one, which is why the formula goes in through the
            // local form. With categories in rows 22 and 23, column 9 gets =СУММ(R22C9+R23C9). The
            // column numbers are those before column 2 is deleted.
            ws_.Cells(totalRow_, c)
                .setFormulaLocal(QStringLiteral("=СУММ(") + terms.join(QLatin1Char('+')) +
                                 QLatin1Char(')'));
            ws_.Cells(totalRow_, c).setFigureFormat(kKilogramDecimals);
            ws_.Cells(totalRow_, c).setHorizontalAlignment(sheet::HAlign::Right);
        }
    }

    RequirementPrintRun& run_;
    const LayoutSettings& settings_;
    sheet::Worksheet ws_;
    // Members are initialised in the order declared here: byCategory_ is needed to load rows_ and
    // quantities_, and the row and column numbers below need the sizes of the loaded vectors.
    // Reordering them would read values not yet set.
    bool byCategory_;
    std::vector<PrintDishRow> rows_;
    std::vector<PrintCategory> categories_;
    std::vector<PrintProduct> products_;
    PrintQuantities quantities_;
    int codeRow_;
    int totalRow_;
    int productIdRow_;
    int lastProductColumn_;
};

}  // namespace

// Expects the run's active sheet to be the one to fill. The result gives the code row, the first
// signature row and the text size, with rows counted after the helper row has been deleted.
ProductsTableRows WriteProductsTable(RequirementPrintRun& run, const LayoutSettings& settings,
                                     bool printBrut) {
    return TableWriter(run, settings, printBrut).Write();
}

// Returns the description of the printout without touching a workbook; the work happens when its
// callbacks are run.
RequirementPrintout ProductsPrintout(bool printBrut) {
    RequirementPrintout printout;
    printout.templateName = QStringLiteral("Меню-требованиеПродукты");
    printout.filePrefix = QStringLiteral("Меню-требование на ");
    printout.missingTemplateEnding = QStringLiteral(". Печать невозможна");
    // The table fills before the frame's "100%", the paper layout after it.
    auto rows = std::make_shared<ProductsTableRows>();
    // The callbacks run after this function has returned, so they share ownership of the stored
    // rows. This one must come first, since the other reads what it puts there.
    printout.fill = [printBrut, rows](RequirementPrintRun& run) {
        // Lives until the callback ends, which is long enough for the table writer that keeps a
        // reference to it.
        const LayoutSettings settings = ReadLayoutSettings(QStringLiteral("8"));
        WriteProductsHeader(run, settings);
        *rows = WriteProductsTable(run, settings, printBrut);
    };
    printout.finish = [rows](RequirementPrintRun& run) {
        const sheet::Worksheet ws = run.workbook.ActiveSheet();
        // These are the first product's two columns, numbered after the key column has gone.
        ws.Columns(8, 9).setWrapText(true);
        LayProductsOnPaper(ws, *rows);
        // Drawing the frames selected whole blocks of cells; this leaves a single cell selected
        // instead.
        ws.Cells(4, 13).Select();
    };
    return printout;
}
