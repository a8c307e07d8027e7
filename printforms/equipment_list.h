#pragma once

#include <QString>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kEquipmentListCaption = QStringLiteral("Перечень тех.оборудования");
inline const QString kEquipmentList = QStringLiteral("Перечень технологического оборудования");

// The rooms and the equipment placed in each, by room name and equipment name: a room's number
// and name merged over its equipment rows. Refused when no equipment is placed.
FormFill FillEquipmentList(jet::Database& database, sheet::Workbook& book);
