#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kPlanMenuDishes = QStringLiteral("План-меню по блюдам (по СанПиН)");

// The example menu with the nutritive value of its dishes over a menu type's planned days, in
// list order: a sheet per active type of eaters named by its short name, "День N" blocks of
// dishes by meal with meal and day totals, then the period's total, the mean day against the
// type's physiological norms and each meal's share of the day's energy against its norm. With
// the calculation, the portion's cost at plan prices. Refused without a planned day or an
// active type of eaters.
FormFill FillPlanMenuDishes(jet::Database& database, sheet::Workbook& book, std::int32_t menuTypeId,
                            bool withCost);
