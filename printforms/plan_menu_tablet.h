#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kPlanMenuTablet = QStringLiteral("План-меню (планшет)");

// The plan-menu window's tablet of a menu type for a type of eaters (0: none), cell for cell as
// the window builds it: its texts (numbers as numbers), bold and red marks, centring, captions
// merged over the columns they span, row heights; the rows and columns the tablet hides are left
// out. Each day's caption and output columns take the look of the template's columns B and C.
// Saved as the caption and the menu type; refused when the tablet holds no dish.
FormFill FillPlanMenuTablet(jet::Database& database, sheet::Workbook& book,
                            std::int32_t menuTypeId, std::int32_t eaterTypeId);
