/*
 * Shared steps of the plan-menu printouts: reading what a menu type covers, making a headed sheet
 * per type of eaters, and reducing a template to one layout.
 */
#include "printforms/plan_menu_sheets.h"

#include <QStringList>

#include "printforms/form_sheet.h"
#include "printforms/ration_statement.h"

std::optional<PlanMenuCoverage> ReadPlanMenuCoverage(jet::Database& database,
                                                     std::int32_t menuTypeId) {
    PlanMenuCoverage coverage;
    coverage.days = ReadPlanDays(database, menuTypeId);
    coverage.types = ActiveEaterTypes(database, menuTypeId);
    // Only days and types are required; the dishes are read afterwards and may be empty, so a
    // caller that needs them must check.
    if (coverage.days.empty() || coverage.types.empty()) {
        return std::nullopt;
    }
    coverage.menuType = MenuTypeName(database, menuTypeId);
    coverage.dishes = PlannedDishes(database, menuTypeId);
    return coverage;
}

std::vector<sheet::Worksheet> PlanMenuSheets(jet::Database& database, sheet::Workbook& book,
                                             const QString& menuType,
                                             const std::vector<MenuEaterType>& types) {
    QStringList names;
    for (const MenuEaterType& type : types) {
        names.append(type.shortName);
    }
    std::vector<sheet::Worksheet> sheets = SheetsNamed(book, names);
    // Relies on SheetsNamed giving a sheet for each name in the same order.
    for (std::size_t i = 0; i < types.size(); ++i) {
        WriteFormHeading(database, sheets[i], QString(),
                         QStringLiteral("План-меню «") + menuType +
                             QStringLiteral("», возрастная категория: ") + types[i].name);
    }
    return sheets;
}

sheet::Worksheet KeepOnlySheet(sheet::Workbook& book, int index) {
    // Taken before the deletions, since they can change the kept sheet's number. Going from the
    // last sheet down leaves the numbers still to be visited unchanged: with 3 sheets and index 2,
    // sheet 3 goes, then sheet 1.
    const sheet::Worksheet kept = book.Worksheets(index);
    for (int i = book.sheetCount(); i >= 1; --i) {
        if (i != index) {
            book.Worksheets(i).Delete();
        }
    }
    return kept;
}
