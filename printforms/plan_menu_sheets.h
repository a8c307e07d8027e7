#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "planmenu/plan_menu_list.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/plan_menu_data.h"

// What the plan-menu printouts by dishes and by products cover of a menu type.
struct PlanMenuCoverage {
    std::vector<PlanDayRow> days;
    std::vector<MenuEaterType> types;  // the active ones, a sheet each
    QString menuType;                  // its name
    std::vector<PlannedDish> dishes;   // of its planned days
};

// Nothing when the menu type has no planned day or no active type of eaters: such a printout
// has nothing to show.
std::optional<PlanMenuCoverage> ReadPlanMenuCoverage(jet::Database& database,
                                                     std::int32_t menuTypeId);

// The plan-menu printouts' sheets: a copy of the template's first sheet per type of eaters,
// named by the type's short name and headed with the menu type and the type's name; in the
// types' order.
std::vector<sheet::Worksheet> PlanMenuSheets(jet::Database& database, sheet::Workbook& book,
                                             const QString& menuType,
                                             const std::vector<MenuEaterType>& types);

// Deletes every sheet of the template but sheet `index` (1-based): a template may hold the layouts
// of several variants of a printout, one a sheet. Returns the sheet kept.
sheet::Worksheet KeepOnlySheet(sheet::Workbook& book, int index);
