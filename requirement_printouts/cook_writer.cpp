/*
 * Fills the cook's table on "Лист2" from the dishes, categories, products and quantities gathered
 * at construction. The heading is laid out from left to right first, because the dish columns fix
 * where the product codes stand and those fix where the category totals begin. The product rows
 * follow, then the quantities at each crossing of a column and a product, and last the formulas
 * that total them. The column list, the last row and column and the heading areas are kept in
 * members, which the later steps and FinishDocument build on.
 */
#include "requirement_printouts/cook_writer.h"

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "common/figure_text.h"
#include "common/main_window_port.h"

namespace {

// Where the template's table heading begins on "Лист1", and where the document's sheet would
// hold it under its own captions.
constexpr int kTemplateCaptionRow = 15;

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here. The
// settings must therefore be declared before the sizes and products read from them, the run before
// the quantities, and byCategory_ before the rows and quantities that take it.
CookWriter::CookWriter(RequirementPrintRun& run, bool printBrut)
    : run_(run),
      settings_(ReadLayoutSettings(QStringLiteral("11"))),
      general_(sheet::Font::ReadSize(settings_.general)),
      totals_(sheet::Font::ReadSize(settings_.totals)),
      allPortions_(sheet::Font::ReadSize(settings_.allPortions)),
      ws_(run.workbook.Worksheets(QStringLiteral("Лист2"))),
      byCategory_(run.menuTypeStatus == 1),
      rows_(DishRows(run.database, run.target.dayMenuId, run.target.requirementId, byCategory_,
                     byCategory_ ? DishOrder::DishThenType : DishOrder::DishNameThenType)),
      categories_(CountedCategories(run.database, run.target.dayMenuId)),
      products_(
          RequirementProducts(run.database, run.target.requirementId, settings_.productsByCode)),
      quantities_(run.database, run.target.requirementId, byCategory_, printBrut) {}

void CookWriter::Border(int top, int left, int bottom, int right) const {
    // Medium lines around the area and thin ones within, as the template's tables have them.
    ws_.Range(top, left, bottom, right)
        .setTableLines(sheet::BorderLine::Medium, sheet::BorderLine::Thin);
}

void CookWriter::FillTable() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetStatusText(RequirementPrintStage(QStringLiteral("1%")));
    // The table is built where it prints: the document's sheet loses the empty rows over its
    // captions while they are all it holds, and takes the template's heading from "Лист1".
    ws_.Rows(1, kTemplateCaptionRow - kCaptionRow).Delete();
    // The rows copied run from the caption row through the output row, so the template's heading
    // must have as many rows as the document's.
    run_.workbook.Worksheets(QStringLiteral("Лист1"))
        .Rows(kTemplateCaptionRow, kTemplateCaptionRow + kOutputRow - kCaptionRow)
        .CopyTo(ws_.Rows(kCaptionRow));
    // The columns' numbers go on from the template's last caption column.
    const sheet::CellValue before = ws_.Cells(kNumberRow, kFirstDishColumn - 1).value();
    // If that cell holds no number, the count starts from 2.
    number_ = before.type() == sheet::CellValue::Type::Number ? int(before.number()) : 2;
    port.SetStatusText(RequirementPrintStage(QStringLiteral("10%")));
    WriteDishColumns();
    WriteCategoryHeading();
    port.SetStatusText(RequirementPrintStage(QStringLiteral("15%")));
    WriteProductRows();
    port.SetStatusText(RequirementPrintStage(QStringLiteral("80%")));
    WriteQuantities();
    WriteTotals();
}

// Walks the dish rows once and closes a dish or group when the next row belongs to another. Where
// there are several categories, each dish gets a total column after its types: a dish with two
// types starting in column 10 takes 10 and 11, its total 12, and the next dish starts in 13. The
// rows must come sorted so that those of one dish within a group stand together.
void CookWriter::WriteDishColumns() {
    const bool totals = categories_.size() > 1;
    int c = kFirstDishColumn;
    int groupStart = c;
    int dishStart = c;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        if (k > 0) {
            const PrintDishRow& previous = rows_[k - 1];
            const bool groupChange = rows_[k].groupId != previous.groupId;
            // A new group always closes the dish too, even when it goes on in the next group.
            if (groupChange || rows_[k].dishId != previous.dishId) {
                // The total column is added before the names are written, since both names are
                // merged up to column c - 1 and must cover it. The row index k - 1 is the closed
                // dish's last row, from which its ids and names are taken.
                if (totals) {
                    columns_.push_back({c, true, k - 1});
                    WriteTotalColumn(k - 1, c, !groupChange);
                    ++c;
                }
                if (groupChange) {
                    WriteGroupName(k - 1, groupStart, c - 1, false);
                    groupStart = c;
                }
                WriteDishName(k - 1, dishStart, c - 1);
                dishStart = c;
            }
        }
        columns_.push_back({c, false, k});
        WriteTypeColumn(k, c);
        ++c;
    }
    // The last dish and group have no following row to close them, so they are closed here.
    if (!rows_.empty()) {
        if (totals) {
            columns_.push_back({c, true, rows_.size() - 1});
            WriteTotalColumn(rows_.size() - 1, c, true);
            ++c;
        }
        WriteGroupName(rows_.size() - 1, groupStart, c - 1, true);
        WriteDishName(rows_.size() - 1, dishStart, c - 1);
    }
    // The products' codes take the first column after the dishes. The category heading, product
    // rows and totals all count from it.
    codeColumn_ = c;
    Border(kCaptionRow, kFirstDishColumn, kNumberRow, codeColumn_ - 1);
    Border(kPortionsRow, kFirstDishColumn, kOutputRow, codeColumn_ - 1);
    ws_.Range(kCaptionRow, kFirstDishColumn, kCaptionRow, codeColumn_ - 1).Merge();
}

// Writes one type's heading: its column number, its short name turned upright, and its output and
// portions.
void CookWriter::WriteTypeColumn(std::size_t k, int c) {
    const PrintDishRow& row = rows_[k];
    ws_.Range(kTypeRow, c, kLastHeadingRow, c).Merge();
    // Each cell's look is set in one pass over it: a column per dish type makes these many.
    const Points size = general_;
    const auto boldCentred = [size](sheet::CellStyle& style) {
        if (size) {
            style.fontSize = *size;
        }
        style.bold = true;
        style.horizontal = sheet::HAlign::Center;
    };
    sheet::Range number = ws_.Cells(kNumberRow, c);
    number.restyle(boldCentred);
    number.setValue(NextNumber());
    sheet::Range type = ws_.Cells(kTypeRow, c);
    type.restyle([size](sheet::CellStyle& style) {
        style.bold = true;
        if (size) {
            style.fontSize = *size;
        }
        style.rotation = 90;
        style.numberFormat = QStringLiteral("@");
    });
    type.setValue(row.typeShortName);
    for (const auto& [r, value] :
         {std::pair{kOutputRow, row.output}, std::pair{kPortionsRow, row.portions}}) {
        sheet::Range cell = ws_.Cells(r, c);
        // A null output or portion count leaves the cell empty instead of showing 0, but the cell
        // still gets its look.
        if (!value.isNull()) {
            cell.setFigure(value.toDouble(), 0);
        }
        cell.restyle(boldCentred);
    }
}

// The row passed in only identifies the dish and its group. Their portions are asked from
// DishPortions rather than added up from the type columns, and the output cell stays empty because
// nothing is written to it.
void CookWriter::WriteTotalColumn(std::size_t lastRow, int c, bool bold) {
    const PrintDishRow& row = rows_[lastRow];
    ws_.Range(kTypeRow, c, kLastHeadingRow, c).Merge();
    sheet::Range caption = ws_.Cells(kTypeRow, c);
    Sized(caption, general_);
    caption.setOrientation(90);
    caption.setNumberFormat(QStringLiteral("@"));
    caption.setValue("Итого");
    caption.font().setBold(true);
    caption.setHorizontalAlignment(sheet::HAlign::Center);
    sheet::Range number = ws_.Cells(kNumberRow, c);
    number.setValue(NextNumber());
    Sized(number, general_);
    number.setHorizontalAlignment(sheet::HAlign::Center);
    // The total that closes a group keeps its number plain.
    number.font().setBold(bold);
    const jet::Value portions =
        DishPortions(run_.database, run_.target.dayMenuId, row.dishId, row.groupId, byCategory_);
    sheet::Range cell = ws_.Cells(kPortionsRow, c);
    if (!portions.isNull()) {
        cell.setFigure(portions.toDouble(), 0);
    }
    cell.font().setBold(true);
    Sized(cell, general_);
    cell.setHorizontalAlignment(sheet::HAlign::Center);
}

// The merged area is noted in headings_, from which FinishDocument later wraps each heading. The
// callers pass bold only for the last group.
void CookWriter::WriteGroupName(std::size_t row, int first, int last, bool bold) {
    ws_.Range(kGroupRow, first, kGroupRow, last).Merge();
    headings_.push_back(ws_.Range(kGroupRow, first, kGroupRow, last).rect());
    sheet::Range name = ws_.Cells(kGroupRow, first);
    Sized(name, general_);
    name.setValue(rows_[row].groupName);
    name.font().setBold(bold);
}

void CookWriter::WriteDishName(std::size_t row, int first, int last) {
    ws_.Range(kDishRow, first, kTypeRow - 1, last).Merge();
    headings_.push_back(ws_.Range(kDishRow, first, kTypeRow - 1, last).rect());
    // The first column of each dish is kept because FinishDocument lets a printed strip begin
    // there and not in the middle of a dish.
    dishStarts_.push_back(first);
    sheet::Range name = ws_.Cells(kDishRow, first);
    name.font().setBold(true);
    Sized(name, general_);
    name.setValue(rows_[row].dishName);
}

// Lays out the columns right of the dishes. With the code in column 20, one category takes 21 and
// ends the table; three categories take 21 to 23 and are followed by a total over all of them in
// 24. That last column exists only with more than one category, just like the dishes' own total
// columns.
void CookWriter::WriteCategoryHeading() {
    const int c = codeColumn_;
    const int n = static_cast<int>(categories_.size());
    ws_.Range(kCaptionRow, c, kLastHeadingRow, c).Merge();
    sheet::Range code = ws_.Cells(kCaptionRow, c);
    Sized(code, general_);
    code.setHorizontalAlignment(sheet::HAlign::Center);
    code.setValue("Шифр продукта");
    headings_.push_back(ws_.Range(kCaptionRow, c, kLastHeadingRow, c).rect());
    ws_.Range(kPortionsRow, c, kOutputRow, c).Merge();
    // Each call takes the next column number, so the calls must go from left to right: the code,
    // the categories, then the overall total.
    auto numbered = [&](int column) {
        sheet::Range number = ws_.Cells(kNumberRow, column);
        Sized(number, general_);
        number.setHorizontalAlignment(sheet::HAlign::Center);
        number.setValue(NextNumber());
        number.font().setBold(true);
    };
    numbered(c);
    if (n > 1) {
        sheet::Range total = ws_.Cells(kCaptionRow, c + 1);
        Sized(total, general_);
        total.setHorizontalAlignment(sheet::HAlign::Center);
        total.setValue("Итого");
        headings_.push_back(ws_.Range(kCaptionRow, c + 1, kCaptionRow, c + n + 1).rect());
    }
    // Under a total over several categories their names begin a row lower.
    const int top = n > 1 ? kGroupRow : kCaptionRow;
    for (int k = 0; k < n; ++k) {
        const int column = c + 1 + k;
        ws_.Range(top, column, kLastHeadingRow, column).Merge();
        sheet::Range name = ws_.Cells(top, column);
        // The text format is set before the value, so that a short name which looks like a number
        // or a date is meant to be entered as text.
        name.setNumberFormat(QStringLiteral("@"));
        name.setValue(categories_[k].shortName);
        Sized(name, general_);
        headings_.push_back(ws_.Range(top, column, kLastHeadingRow, column).rect());
        numbered(column);
    }
    // Holds for one category or none; the branch below moves it one column on for the overall
    // total.
    lastColumn_ = c + n;
    if (n > 1) {
        ws_.Range(kCaptionRow, c + 1, kCaptionRow, c + n + 1).Merge();
        lastColumn_ = c + n + 1;
        ws_.Range(kGroupRow, lastColumn_, kLastHeadingRow, lastColumn_).Merge();
        sheet::Range all = ws_.Cells(kGroupRow, lastColumn_);
        all.setHorizontalAlignment(sheet::HAlign::Center);
        Sized(all, general_);
        all.setValue("Всего");
        headings_.push_back(ws_.Range(kGroupRow, lastColumn_, kLastHeadingRow, lastColumn_).rect());
        numbered(lastColumn_);
    }
    Border(kCaptionRow, c, kNumberRow, lastColumn_);
    Border(kPortionsRow, c, kOutputRow, lastColumn_);
}

// Gives each product two sheet rows, product p starting at kFirstProductRow + 2p. Names, units and
// codes are merged over the pair. This step needs the last column found by the category heading,
// and it sets the last product row that the totals run to.
void CookWriter::WriteProductRows() {
    const int c = codeColumn_;
    // Each cell's look in one pass over it.
    const Points size = general_;
    const auto centred = [size](sheet::CellStyle& style) {
        if (size) {
            style.fontSize = *size;
        }
        style.horizontal = sheet::HAlign::Center;
    };
    for (std::size_t p = 0; p < products_.size(); ++p) {
        const PrintProduct& product = products_[p];
        const int r = kFirstProductRow + 2 * static_cast<int>(p);
        // The first column stays empty, a pair sized as the rest.
        ws_.Range(r, 1, r + 1, 1).Merge();
        Sized(r, 1);
        ws_.Range(r, 2, r + 1, 7).Merge();
        // A long name takes both rows of its pair.
        ws_.Cells(r, 2).restyle([size](sheet::CellStyle& style) {
            if (size) {
                style.fontSize = *size;
            }
            style.horizontal = sheet::HAlign::Left;
            style.wrapText = true;
        });
        ws_.Cells(r, 2).setValue(product.name);
        ws_.Range(r, 8, r + 1, 9).Merge();
        ws_.Cells(r, 8).restyle(centred);
        ws_.Cells(r, 8).setCellValue(sheet::CellValue::Text(product.unit));
        ws_.Range(r, c, r + 1, c).Merge();
        ws_.Cells(r, c).restyle(centred);
        // The leading apostrophe is the spreadsheet's mark for text, so that a code such as 0012
        // keeps its zeros.
        ws_.Cells(r, c).setValue(QLatin1Char('\'') + product.code);
        // Without quantities per portion a product has one figure per column, so each pair becomes
        // one cell. The code column is passed over because it is merged already.
        if (!settings_.portionQuantity) {
            for (int j = kFirstDishColumn; j <= lastColumn_; ++j) {
                if (j != c) {
                    ws_.Range(r, j, r + 1, j).Merge();
                }
            }
        }
    }
    // Three products end at kFirstProductRow + 5. With none this is the row above the first, so
    // the loops over product rows do nothing.
    lastProductRow_ = kFirstProductRow - 1 + 2 * static_cast<int>(products_.size());
    if (products_.empty()) {
        return;
    }
    Border(kFirstProductRow, 2, lastProductRow_, 9);
    Border(kFirstProductRow, kFirstDishColumn, lastProductRow_, c - 1);
    Border(kFirstProductRow, c, lastProductRow_, c);
    if (categories_.size() > 1) {
        Border(kFirstProductRow, c + 1, lastProductRow_, lastColumn_);
    } else {
        Border(kFirstProductRow, c, lastProductRow_, c + 1);
    }
}

// An empty size leaves the cell's font size as it is. Bold is only ever switched on here: passing
// false does not clear bold that a cell already has.
void CookWriter::Figure(sheet::Range cells, Points size, bool bold) const {
    cells.restyle([size, bold](sheet::CellStyle& style) {
        if (size) {
            style.fontSize = *size;
        }
        if (bold) {
            style.bold = true;
        }
        style.horizontal = sheet::HAlign::Right;
    });
}

// Goes through the columns in the order they were laid out, which puts a dish's total after its
// types. With portions shown, types of 50 and 60 per portion and 500 and 1200 in all give a total
// of 110 above 1700. Without them the upper sum is 1700 and the lower stays 0.
void CookWriter::WriteQuantities() {
    // Each product's sums over the types' columns of the dish so far, which its total column
    // writes and starts again from: each quantity is looked up once.
    std::vector<std::pair<double, double>> sums(products_.size());
    for (const DishColumn& column : columns_) {
        const int i = column.column;
        for (std::size_t p = 0; p < products_.size(); ++p) {
            const int r = kFirstProductRow + 2 * static_cast<int>(p);
            if (column.total) {
                // None prints nothing.
                const auto [upper, lower] = std::exchange(sums[p], {0.0, 0.0});
                if (upper == 0 && lower == 0) {
                    continue;
                }
                sheet::Range top = ws_.Cells(r, i);
                top.setFigure(upper, 0);
                Figure(top, general_, false);
                if (settings_.portionQuantity) {
                    sheet::Range bottom = ws_.Cells(r + 1, i);
                    bottom.setFigure(lower, 0);
                    Figure(bottom, totals_, true);
                }
                continue;
            }
            const auto quantity = quantities_.Find(rows_[column.row], products_[p].id);
            // A product the dish does not use leaves its cell empty and adds nothing to the sums.
            if (!quantity) {
                continue;
            }
            sums[p].first +=
                settings_.portionQuantity ? quantity->perPortion : quantity->allPortions;
            sums[p].second += settings_.portionQuantity ? quantity->allPortions : 0;
            sheet::Range top = ws_.Cells(r, i);
            if (settings_.portionQuantity) {
                top.setFigure(quantity->perPortion, 0);
                Figure(top, general_, false);
                sheet::Range bottom = ws_.Cells(r + 1, i);
                bottom.setFigure(quantity->allPortions, 0);
                Figure(bottom, totals_, true);
                NoteAllPortionsSize(bottom);
            } else {
                top.setFigure(quantity->allPortions, 0);
                // The size for all portions applies if the settings give one, otherwise the
                // general size.
                Figure(top, allPortions_ ? allPortions_ : general_, true);
                NoteAllPortionsSize(top);
            }
        }
    }
}

// Writes the totals as formulas over the cells filled before, so they follow a figure changed by
// hand. With portions shown, both rows of a pair get their own total: the upper per portion, the
// lower for all portions.
void CookWriter::WriteTotals() {
    const int n = static_cast<int>(categories_.size());
    // A merged pair holds its total in its upper row only.
    const int step = settings_.portionQuantity ? 1 : 2;
    for (int k = 0; k < n; ++k) {
        const int column = codeColumn_ + 1 + k;
        // The sum of the category's columns on each row.
        std::vector<sheet::CellRef> terms;
        for (const DishColumn& typeColumn : columns_) {
            // The dishes' total columns are left out, as they would count the same quantities
            // twice.
            if (!typeColumn.total && rows_[typeColumn.row].typeId == categories_[k].id) {
                terms.push_back({0, typeColumn.column});
            }
        }
        for (int i = kFirstProductRow; i <= lastProductRow_; i += step) {
            // The columns of a category are the same on every row, so the list is built once and
            // only its row numbers change.
            for (sheet::CellRef& term : terms) {
                term.row = i;
            }
            ws_.Cells(i, column).setSumOf(terms);
        }
    }
    CurrentMainWindowPort().SetStatusText(RequirementPrintStage(QStringLiteral("95%")));
    if (n > 1) {
        for (int i = kFirstProductRow; i <= lastProductRow_; i += step) {
            QStringList terms;
            for (int k = 0; k < n; ++k) {
                // The terms name cells by row and column: row 12 with the code in column 20 and
                // two categories gives =СУММ(R12C21+R12C22).
                terms.append(QStringLiteral("R%1C%2").arg(i).arg(codeColumn_ + 1 + k));
            }
            ws_.Cells(i, lastColumn_)
                .setFormulaLocal(QStringLiteral("=СУММ(") + terms.join(QLatin1Char('+')) +
                                 QLatin1Char(')'));
        }
    }
    // Without categories there is no column right of the code, and the range below would end
    // before it begins.
    if (n == 0) {
        return;
    }
    // The totals of a row share their look, set in one pass over them: the lower row of a pair
    // in the totals' size.
    for (int i = kFirstProductRow; i <= lastProductRow_; i += step) {
        // An odd distance from the first product row marks the lower row of a pair. With merged
        // pairs the step of 2 meets only upper rows, so all totals take the general size.
        const bool lower = (i - kFirstProductRow) % 2 == 1;
        sheet::Range totals = ws_.Range(i, codeColumn_ + 1, i, lastColumn_);
        Figure(totals, lower ? totals_ : general_, false);
        totals.setFigureFormat(kKilogramDecimals);
    }
}
