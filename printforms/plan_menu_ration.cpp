/*
 * Prints the ration statement for a planned menu, a sheet per active type of eaters. DayColumns
 * turns the planned dishes into netto grams per product for each day, and WriteRationStatement
 * does the layout, getting prices through a callback in its options.
 */
#include "printforms/plan_menu_ration.h"

#include "planmenu/plan_menu_list.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/plan_menu_data.h"
#include "printforms/plan_menu_sheets.h"
#include "printforms/ration_statement.h"

namespace {

// Makes a column for each day in list order, even for a day whose dishes have no output for the
// type. The heading counts positions from 1 and ignores the day's own name.
std::vector<RationColumn> DayColumns(jet::Database& database, std::int32_t eaterTypeId,
                                     const std::vector<PlanDayRow>& days,
                                     const std::vector<PlannedDish>& dishes, CardProducts& cards) {
    const std::map<std::int32_t, double> outputs = DishOutputs(database, eaterTypeId);
    std::vector<RationColumn> columns;
    for (std::size_t i = 0; i < days.size(); ++i) {
        RationColumn column;
        column.heading = QStringLiteral("День %1").arg(i + 1);
        for (const PlannedDish& dish : dishes) {
            const std::optional<double> output = OutputOf(outputs, dish.cardId);
            if (dish.dayId != days[i].id || !output) {
                continue;
            }
            for (const CardProduct& product : cards.Of(dish.cardId)) {
                // Netto is per 100 of output, so netto 80 with an output of 150 adds 120 g; dishes
                // sharing a product add up.
                column.grams[product.productId] += product.netto * *output / 100.0;
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace

FormFill FillPlanMenuRation(jet::Database& database, sheet::Workbook& book, std::int32_t menuTypeId,
                            bool withCost) {
    const std::optional<PlanMenuCoverage> plan = ReadPlanMenuCoverage(database, menuTypeId);
    if (!plan) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const std::map<std::int32_t, double> prices = PlanPricesPerKg(database);
    RationOptions options;
    options.withCost = withCost;
    // The lambda holds prices by reference, so the map must live until the last statement is
    // written. A missing price is returned as no value, which keeps it distinct from a price of 0.
    options.pricePerKg = [&prices](std::int32_t product) -> std::optional<double> {
        const auto found = prices.find(product);
        return found == prices.end() ? std::nullopt : std::optional<double>(found->second);
    };
    // Sheets come back in the order of the types, which lets the loop below pair them by index.
    std::vector<sheet::Worksheet> sheets =
        PlanMenuSheets(database, book, plan->menuType, plan->types);
    CardProducts cards(database);
    for (std::size_t i = 0; i < plan->types.size(); ++i) {
        const std::int32_t typeId = plan->types[i].id;
        WriteRationStatement(database, book, sheets[i], typeId,
                             DayColumns(database, typeId, plan->days, plan->dishes, cards),
                             options);
    }
    sheets.front().Select();
    return FormFill::Saved(kPlanMenuRation + QLatin1Char(' ') + plan->menuType);
}
