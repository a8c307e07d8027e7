#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kPlanMenuProductList = QStringLiteral("План-меню по продуктам");
inline const QString kPlanMenuProductListWithCost =
    QStringLiteral("План-меню по продуктам (с калькуляцией)");

// The products the dishes of a menu type's planned days take per eater, on the template's last
// sheet copied once per active type of eaters (named by its short name): by product name, its
// unit, the brutto quantity in that unit for each day (list order) and for the period ("Итого");
// nested cards are taken apart, a dish without an output for the type counts nowhere. With the
// calculation (the template then has the price and cost columns) the plan price of the unit, the
// period's cost and the total cost; a product without a price leaves both empty. Saved as
// `caption` and the menu type; refused when the menu type has no planned dish or no active type
// of eaters.
FormFill FillPlanMenuProductList(jet::Database& database, sheet::Workbook& book,
                                 std::int32_t menuTypeId, bool withCost, const QString& caption);
