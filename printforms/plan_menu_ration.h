#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kPlanMenuRation = QStringLiteral("План-меню по продуктам (по СанПиН)");

// The ration control statement over a menu type's planned days, in list order:
// a sheet per active type of eaters named by its short name, net grams per
// child per day; with the calculation, plan prices and costs. Refused when the
// menu type has no planned day or no active type of eaters.
FormFill FillPlanMenuRation(jet::Database& database, sheet::Workbook& book, std::int32_t menuTypeId,
                            bool withCost);
