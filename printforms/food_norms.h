#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kFoodNorms = QStringLiteral("Нормы питания");

// The daily food sets of a type of eaters: a row per norm group with its products and its net
// grams per child a day. Refused when the type has no norm.
FormFill FillFoodNorms(jet::Database& database, sheet::Workbook& book, std::int32_t eaterTypeId);
