#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kDayMenu = QStringLiteral("Меню на день");
inline const QString kParentsMenu = QStringLiteral("Меню для родителей");

// The day menu with the nutritive value of each dish and of the day: a block per type of
// eaters that has eaters, by id, its dishes by meal with "Итого за прием" and "Итого за день";
// nutrients are the cards' per-100-g figures × output ÷ 100, a dish without an output for the
// type prints with its output empty and counts nowhere. `withCosts` adds the portion's cost at
// plan prices. Refused for an unknown day menu or one without eaters.
FormFill FillDayMenu(jet::Database& database, sheet::Workbook& book, std::int32_t dayMenuId,
                     bool withCosts);
