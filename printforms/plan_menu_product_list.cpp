/*
 * Builds a sheet per active type of eaters with the brutto quantities of products a planned menu
 * takes, day by day. FillPlanMenuProductList reads the days, dishes, products and prices once;
 * then, for each type, ProductLines turns dish outputs and card products into grams per day and
 * WriteSheet lays the lines out in the template. Quantities stay in grams until a cell is written,
 * where they become product units or money. Both steps address days by position, so they must be
 * given the same list of days.
 */
#include "printforms/plan_menu_product_list.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/figure_text.h"
#include "common/sheet_helpers.h"
#include "planmenu/plan_menu_list.h"
#include "platform/jet/recordset.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/form_sheet.h"
#include "printforms/plan_menu_data.h"
#include "printforms/plan_menu_sheets.h"
#include "printforms/ration_statement.h"

namespace {

constexpr int kProductsHeadingRow = 4;
constexpr int kProductsDataRow = 5;
constexpr int kFirstDayColumn = 4;

struct ListedProduct {
    QString name;
    QString unit;
    double unitGrams = 0;  // 0: the unit has no weight, so no quantity can be given in it
};

// Keyed by product id for the lookups by name, unit and weight. The left join keeps products that
// have no unit row, and a negative weight is raised to 0, so one test, unitGrams > 0, tells
// whether a quantity can be shown.
std::map<std::int32_t, ListedProduct> ReadProducts(jet::Database& database) {
    std::map<std::int32_t, ListedProduct> products;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT p.id, p.pname, e.ename, e.koef FROM products AS p LEFT JOIN "
                       "ed_izmer AS e ON p.id_ed_izmer=e.id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        products[rows.value(QStringLiteral("id")).toInt()] = {
            rows.value(QStringLiteral("pname")).toString(),
            rows.value(QStringLiteral("ename")).toString(),
            std::max(rows.value(QStringLiteral("koef")).toDouble(), 0.0)};
    }
    return products;
}

// One table row before layout; grams has an element for each day, zeros included, and WriteSheet
// indexes it without a bounds check.
struct ProductLine {
    std::int32_t productId = 0;
    std::vector<double> grams;  // brutto by day
};

// The products the type's portions take, by name, each with its grams per day.
std::vector<ProductLine> ProductLines(jet::Database& database, std::int32_t eaterTypeId,
                                      const std::vector<PlanDayRow>& days,
                                      const std::vector<PlannedDish>& dishes, CardProducts& cards,
                                      const std::map<std::int32_t, ListedProduct>& products) {
    const std::map<std::int32_t, double> outputs = DishOutputs(database, eaterTypeId);
    std::map<std::int32_t, std::vector<double>> grams;
    for (std::size_t d = 0; d < days.size(); ++d) {
        for (const PlannedDish& dish : dishes) {
            const std::optional<double> output = OutputOf(outputs, dish.cardId);
            // A dish with no output for this type is skipped here, so it adds neither quantity nor
            // cost to the sheet.
            if (dish.dayId != days[d].id || !output) {
                continue;
            }
            for (const CardProduct& product : cards.Of(dish.cardId)) {
                // Testing before the map access keeps a product with zero brutto from getting an
                // empty row.
                if (product.brutto != 0) {
                    std::vector<double>& line = grams[product.productId];
                    // Takes effect only on the product's first use; later calls find the size
                    // already right and keep the sums.
                    line.resize(days.size(), 0);
                    // Card quantities are per 100 of output: brutto 120 with an output of 150
                    // gives 180 g. Adding lets several dishes, or one dish planned twice in a day,
                    // share a product's line.
                    line[d] += product.brutto * *output / 100.0;
                }
            }
        }
    }
    std::vector<ProductLine> lines;
    for (auto& [id, byDay] : grams) {
        lines.push_back({id, std::move(byDay)});
    }
    const auto nameOf = [&products](std::int32_t id) {
        const auto found = products.find(id);
        return found == products.end() ? QString() : found->second.name;
    };
    // The lines arrive in id order from the map, and the stable sort keeps that order among
    // products of equal name. A product missing from the list has an empty name and so comes
    // first.
    std::stable_sort(lines.begin(), lines.end(),
                     [&nameOf](const ProductLine& a, const ProductLine& b) {
                         return nameOf(a.productId) < nameOf(b.productId);
                     });
    return lines;
}

// Holds references only, so the caller's lists must outlive it; it is the part of the input that
// is the same for all types.
struct SheetInput {
    const std::vector<PlanDayRow>& days;
    const std::map<std::int32_t, ListedProduct>& products;
    const std::map<std::int32_t, double>& pricesPerKg;
    bool withCost;
};

void WriteSheet(sheet::Workbook& book, const sheet::Worksheet& ws, const SheetInput& in,
                const std::vector<ProductLine>& lines) {
    const int dayCount = static_cast<int>(in.days.size());
    // The template has a single day column, so the others are inserted right after it and push the
    // total, price and cost columns along. With 5 days, columns 5 to 8 are inserted, the days take
    // 4 to 8, and the total lands in 9, price in 10 and cost in 11.
    if (dayCount > 1) {
        ws.Columns(kFirstDayColumn + 1, kFirstDayColumn + dayCount - 1).Insert();
        ws.Columns(kFirstDayColumn + 1, kFirstDayColumn + dayCount - 1)
            .setColumnWidth(ws.Columns(kFirstDayColumn).columnWidth());
    }
    for (int d = 0; d < dayCount; ++d) {
        ws.Cells(kProductsHeadingRow, kFirstDayColumn + d)
            .setCellValue(sheet::CellValue::Text(in.days[d].name));
    }
    const int totalColumn = kFirstDayColumn + dayCount;
    const int priceColumn = totalColumn + 1;
    const int costColumn = totalColumn + 2;
    const int lastColumn = in.withCost ? costColumn : totalColumn;
    // One extra row is for the cost total; at least one row is asked for even when there are no
    // lines.
    ExtendDataRows(ws, kProductsDataRow,
                   std::max(static_cast<int>(lines.size()) + (in.withCost ? 1 : 0), 1));
    int row = kProductsDataRow;
    KopeckTotal totalCost;
    for (const ProductLine& line : lines) {
        const auto found = in.products.find(line.productId);
        // An unknown product still gets its numbered row, with empty name and unit and, as its
        // weight is 0, no quantities.
        const ListedProduct product = found == in.products.end() ? ListedProduct{} : found->second;
        ws.Cells(row, 1).setValue(row - kProductsDataRow + 1);
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(product.name));
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(product.unit));
        double grams = 0;
        for (int d = 0; d < dayCount; ++d) {
            grams += line.grams[d];
            // Days without the product stay blank instead of showing a zero.
            if (line.grams[d] != 0 && product.unitGrams > 0) {
                SetRounded(ws.Cells(row, kFirstDayColumn + d), line.grams[d] / product.unitGrams,
                           kKilogramDecimals);
            }
        }
        // The period's quantity is rounded once from the summed grams, so it can differ slightly
        // from the sum of the rounded day cells.
        if (product.unitGrams > 0) {
            SetRounded(ws.Cells(row, totalColumn), grams / product.unitGrams, kKilogramDecimals);
        }
        const auto price = in.pricesPerKg.find(line.productId);
        if (in.withCost && price != in.pricesPerKg.end()) {
            // The price per kilogram is brought to the product's unit: 80 per kg with a 500 g unit
            // gives 40.
            SetRounded(ws.Cells(row, priceColumn), price->second * product.unitGrams / 1000.0,
                       kMoneyDecimals);
            // Cost comes straight from grams and does not depend on the unit: 2500 g at 80 per kg
            // is 200. The cell shows what the running total returns for this line, and the same
            // total supplies the last row.
            const double cost = grams / 1000.0 * price->second;
            ws.Cells(row, costColumn).setFigure(totalCost.Add(cost), kMoneyDecimals);
        }
        ++row;
    }
    if (in.withCost) {
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(QStringLiteral("Итого")));
        ws.Cells(row, costColumn).setFigure(totalCost.value(), kMoneyDecimals);
        ws.Range(row, 1, row, lastColumn).font().setBold(true);
        ++row;
    }
    SpreadHeadingRows(ws, lastColumn);
    // With no lines and no total row, row - 1 would be the heading row; the maximum keeps one
    // empty data row inside the frame.
    FrameTable(book, ws, kProductsHeadingRow, 1, std::max(row - 1, kProductsDataRow), lastColumn);
    // A week's days make the table too wide for an upright page at a readable size.
    paper::LayAcross(ws, {lastColumn, 0, {}});
}

}  // namespace

FormFill FillPlanMenuProductList(jet::Database& database, sheet::Workbook& book,
                                 std::int32_t menuTypeId, bool withCost, const QString& caption) {
    const std::vector<PlanDayRow> days = ReadPlanDays(database, menuTypeId);
    const std::vector<PlannedDish> dishes = PlannedDishes(database, menuTypeId);
    const std::vector<MenuEaterType> types = ActiveEaterTypes(database, menuTypeId);
    if (days.empty() || dishes.empty() || types.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QString menuType = MenuTypeName(database, menuTypeId);
    const std::map<std::int32_t, ListedProduct> products = ReadProducts(database);
    const std::map<std::int32_t, double> prices =
        withCost ? PlanPricesPerKg(database) : std::map<std::int32_t, double>{};
    const SheetInput input{days, products, prices, withCost};
    // Must run before PlanMenuSheets, which copies the template's first sheet: the last sheet has
    // this printout's layout and becomes the first once the others are gone.
    KeepOnlySheet(book, book.sheetCount());
    std::vector<sheet::Worksheet> sheets = PlanMenuSheets(database, book, menuType, types);
    CardProducts cards(database);
    for (std::size_t i = 0; i < types.size(); ++i) {
        WriteSheet(book, sheets[i], input,
                   ProductLines(database, types[i].id, days, dishes, cards, products));
    }
    // There is a first sheet to select because an empty list of types was refused above.
    sheets.front().Select();
    return FormFill::Saved(caption + QLatin1Char(' ') + menuType);
}
