#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kDishChemistry = QStringLiteral("Химический состав блюд");

// The listed dishes' protein, fat, carbohydrates, energy and the vitamins shown on cards, per
// 100 g as the cards store them, in the list's order (each card once). Refused without a card.
FormFill FillDishChemistry(jet::Database& database, sheet::Workbook& book,
                           const std::vector<std::int32_t>& cardIds);
